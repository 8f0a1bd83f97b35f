#pragma once
// The day-end screen's builder: over the home screen, hidden until a day ends.
//
//   Canvas/DayCompleted                DayCompletedView, DayCompletedViewController
//     Bg                               dimmed backdrop (bg)
//     Window                           the panel (bg2)
//       Ribbon/Title                   "DAY 3 DONE" (dayText)
//       Cash/Amount                    the player's cash (moneyTxt)
//       TipJar                         the jar in its sunburst
//       CollectBtn/Amount              watch a video for the tip jar (collectText)
//       CancelBtn                      "No thanks", a second after the screen opens
struct GameSceneParts;

void BuildDayEndScreen(GameSceneParts& parts);
