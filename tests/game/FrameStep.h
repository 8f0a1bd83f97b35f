#pragma once
// One frame at the game's sixty frames a second: the step the game's tests advance by.
namespace gametest {

inline constexpr double kStep = 1.0 / 60.0;

}  // namespace gametest
