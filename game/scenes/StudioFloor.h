#pragma once
// The studio floor's builder: the room the customers walk into, in world space under
// "Studio" at 100 pixels per unit with the background centred at the origin, so the main
// camera (orthographic size 12.18 at 0, 0) frames it exactly. Drawing order, bottom to top:
//
//   Studio/Background          order 0
//   Studio/Upgrades/<name>     orders 1..12, the rug lowest; hidden until bought
//   Studio/Chair               order 20, the chair's Animator (pivot at its foot)
//   Studio/Customers           CharacterManager and the door bell
//     Model                    at the chair's customer anchor; customers walk in under it
//                              (bodies 30, skin areas 31, bubble 40, wanted tattoo 41)
//   Studio/HeartVfx            order 50, hearts for a 3-star result; inactive
//   Studio/OtherVfx            order 50, the mood effect (like, annoyed, mad); inactive
struct GameSceneParts;

void BuildStudioFloor(GameSceneParts& parts);
// After every screen is built: the flow's drawRef is the skin canvas's committed drawing.
void LinkStudioFloor(GameSceneParts& parts);
