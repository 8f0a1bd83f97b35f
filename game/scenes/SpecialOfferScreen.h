#pragma once
// The special offer's builder: a unique gun skin for a video.
//
//   Canvas/SpecialOffer                SpecialOfferView, SpecialOfferViewController
//     Bg                               dimmed backdrop (bg)
//     Window                           the offer (bg2)
//       Skin/Icon, Name                (tattooSKin, tattooSkinName)
//       CollectBtn, CancelBtn
struct GameSceneParts;

void BuildSpecialOfferScreen(GameSceneParts& parts);
