#pragma once
// The tattoo book's builder: a page of up to 15 tattoos in a grid, the two tabs, paging, and
// the overlay of a closed page with its video button.
//
//   Canvas/TattooBook                  TattooBookView, TattooBookController
//     Bg                               dimmed backdrop (bg), ViewTransitionEvents
//       Panel
//         Tabs/TattooBtn, SeasonBtn    the regular and the seasonal tab
//         CloseBtn
//         Grid                         tattooGrid; the cells come from tattooBtnTemplate
//           Cell                       TattooGridButton: Bg, Active/Tattoo, Active/Stars,
//                                      Disable
//         Blocked                      over a closed page: UnlocksAt, UnlockPageAdBtn
//         Pages                        bottomBtn: PreviousBtn, Current, Of, Maximum, NextBtn
//         RewardVideo                  kept hidden
struct GameSceneParts;

void BuildBookScreen(GameSceneParts& parts);
