#pragma once
// The store upgrades' builder: the window, its entry button on the home screen and the
// celebration effect over the studio floor.
//
//   Studio/StoreUpgrade                StoreUpgradeController (world space, the effect's origin)
//     UpgradeVFXTemplate               the celebration's template; inactive
//   Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry   opens the window (Show); hidden in a level
//     Notification                     lit when an upgrade can be bought (notificationIcon)
//   Canvas/StoreUpgrade                StoreUpgradeView
//     Bg                               the window's root (bg), a light backdrop over the studio
//       Blocker                        onboarding: dims the studio (blockerPanel)
//       Window                         a sheet along the bottom, so the studio shows above it
//         CloseBtn
//         Available                    while upgrades remain (upgradeAvailable)
//           UpgradeBtn/BuyEnable|BuyDisable, UpgradeBtn/Cost (currentCost)
//           AdUpgrade, AdUpgrade/Timer (adAvailableTimer)
//         Maxed                        once everything is bought (upgradeMaxed)
//         TopBlocker                   onboarding: covers the close and free buttons
//         Hand                         onboarding: points at the buy button (handIcon)
struct GameSceneParts;

void BuildStoreUpgradeScreen(GameSceneParts& parts);
