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
//
// Without a format, ready, unready and fail-load apply to both. A command that finds nothing
// to act on (no ad shows, no ad stand-in) fails the run.
namespace engine {

class ScriptRunner;

void AddAdScriptCommands(ScriptRunner& runner);

}  // namespace engine
