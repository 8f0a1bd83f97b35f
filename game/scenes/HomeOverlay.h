#pragma once
// The home overlay's builder: the studio screen's interface (cash and star totals, the start
// button, the hint video, the special offer's countdown, the hidden developer switch) under
// the scene's canvas, on top of the other screens, with its controller wired to the studio
// camera's zoom onto the skin patch.
//
//   Canvas/HomeOverlay                 MainOverlayView, MainOverlayController
//     Bg                               the view's root (Show / Hide)
//       TopBar/Cash/Amount             cash total
//       TopBar/Stars/Amount            star total (Stars is the star counter, starsGo)
//       DebugBtn                       invisible, over the cash total
//       SettingsBtn                    top bar between the totals, opens the settings screen
//       HintBtn                        top bar beside settings, hidden until a level shows
//       SpecialOffer/Time              left edge, hidden until an offer runs
//       BottomBtn/StartTatoo           the big start button
struct GameSceneParts;

void BuildHomeOverlay(GameSceneParts& parts);
