#pragma once
// The gun-skin window's builder, and its button on the home screen.
//
//   Canvas/HomeOverlay/Bg/BottomBtn/GunSkins    publishes TattooGunSkin (MainOverlayView.gunSkins)
//   Canvas/GunSkins                             TattooGunSkinView
//     Bg                                        the window's root (bg), a dim backdrop
//       Window                                  the panel
//         CloseBtn                              Hide
//         Carousel                              clips the entries to the window
//           Scroll                              the ScrollRect the player drags
//             Viewport/Content/Entry            one SkinEntryView per skin, 600 apart
//         Name                                  the skin's name (skinName)
//         PurchaseBtn/Price, WatchAdBtn/Text, SelectBtn, Equipped, Locked
struct GameSceneParts;

void BuildGunSkinScreen(GameSceneParts& parts);
