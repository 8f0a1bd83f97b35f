#pragma once
// The VIP offer's builder: serve the VIP customer for a video, or send them away.
//
//   Canvas/VIPOffer                    VIPView, VIPViewController
//     Bg                               dimmed backdrop with the window (bg)
//       Window/Pay/Amount              the VIP's pay per star (priceText)
//       Window/CollectBtn, CancelBtn
struct GameSceneParts;

void BuildVipOfferScreen(GameSceneParts& parts);
