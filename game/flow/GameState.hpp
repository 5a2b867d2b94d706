/*
 * Four game states with explicit 32-bit values, starting at HomeScreen = 0.
 */
#pragma once

#include <cstdint>

namespace lf {

enum class GameState : int32_t { HomeScreen = 0, Running = 1, LevelComplete = 2, GameOver = 3 };

} // namespace lf
