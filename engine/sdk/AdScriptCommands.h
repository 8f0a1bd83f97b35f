#pragma once
// The scenario-script commands that steer the ad stand-in:
//
//   ads ready [interstitial|rewarded]         loads succeed; loads in flight finish now
//   ads unready [interstitial|rewarded]       ready ads are dropped and loads hang
//   ads fail-load [interstitial|rewarded]     loads fail; loads in flight fail now
//   ads fail-display [interstitial|rewarded]  the next show of that format fails to display
//   ads finish                                ends the showing ad (a rewarded one pays first)
//   ads close-early                           closes the showing rewarded ad before its reward
//   ads init                                  the ad SDK reports itself initialised now
//   ads close                                 taps the showing card's close button
//   until ad shows [interstitial|rewarded] [S]  runs frames until a card of that format shows
//   until ad closable [S]                     ... until the showing card offers its close button
//   until ad gone [S]                         ... until no card shows
//
// Without a format, ready, unready and fail-load apply to both. A command that finds nothing
// to act on (no ad shows, no ad stand-in) fails the run; an `until` fails after S seconds of
// real time (default 30).
//
// `ads close` plays as a finger: a press and a release at the button's place through the
// runner's pointer, which the overlays' tap filter (installed here as the runner's input
// filter) turns into a press of the button, exactly as in the window. It fails while the
// button is not shown (an interstitial's countdown still runs) and when the tap leaves the
// card up. `ads finish` and `ads close-early` instead steer the stand-in's outcome directly.
namespace engine {

class ScriptRunner;

void AddAdScriptCommands(ScriptRunner& runner);

}  // namespace engine
