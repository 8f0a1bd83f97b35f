#pragma once
// The settings screen and the consent reminder of the "Game" scene, above the home overlay.
//
//   Canvas/WarningPanel/TapButton            the reminder; opens the consent data settings
//   Canvas/Settings                          SettingsView, SettingsViewController
//     Bg                                     the screen root, hidden until opened; its dim
//                                            backdrop takes every tap the card does not
//       SafeArea/Panel/CloseBtn
//       SafeArea/Panel/Options/Vibration/Btn first child "Off": the off marker
//       SafeArea/Panel/Options/Music/Btn
//       SafeArea/Panel/Options/Sound/Btn
//       SafeArea/Panel/LeftHand/Toggle       left-handed drawing controls
//       SafeArea/Panel/InkSymbols/Toggle     a symbol on every ink
//       SafeArea/Panel/GdprBtn               shown only where consent applies
//       SafeArea/Panel/FollowBtn             the studio's social page
//       SafeArea/Panel/DebugPanel/DebugBtn   revealed by DebugMode
// The home overlay's settings button (Canvas/HomeOverlay/Bg/SettingsBtn) opens it.
struct GameSceneParts;

void BuildWarningOverlay(GameSceneParts& parts);
void BuildSettingsScreen(GameSceneParts& parts);
