#pragma once
// The gift box's builder: a present to open with a video, and the skin it held.
//
//   Canvas/GiftBox                     GiftBoxView, GiftBoxViewController
//     Bg                               dimmed backdrop (bg)
//     Offer                            the present and its buttons (bg2)
//       Present, CollectBtn, CancelBtn
//     Reward                           the skin revealed (rewardBg)
//       Skin/Icon, Name, CloseBtn      (tattooSKin, tattooSkinName)
struct GameSceneParts;

void BuildGiftBoxScreen(GameSceneParts& parts);
