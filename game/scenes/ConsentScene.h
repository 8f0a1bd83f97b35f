#pragma once
// The consent scene "GDPR", the build's first scene: the ad SDK's starter and the consent
// flow's four panels over a dimmed studio, inside the device's safe area.
//
//   Canvas/SafeArea/Loading                          while the flow waits for the ad SDK
//   Canvas/SafeArea/MakeBetterPanel/AwesomeButton    accept all
//                                   /ManageButton     to the explanation
//                                   /PrivacyLink
//   Canvas/SafeArea/HowBetterPanel/AwesomeButton     accept all
//                                 /NextButton         to the data settings
//                                 /PrivacyLink
//   Canvas/SafeArea/DataSettingsPanel/AnalyticsRow    flips analytics (Box/Checkmark shows it)
//                                    /AdvertisingRow  flips personalised ads
//                                    /AcceptButton    confirm
//                                    /BackButton      to the explanation
//   Canvas/SafeArea/FinalWarningPanel/FixButton       back to the data settings
//                                    /UnderstandButton continue without consent
#include "engine/core/Scene.h"

void BuildConsentScene(engine::Scene& scene);
