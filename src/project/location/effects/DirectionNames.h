#pragma once
// The four directions of a flying line.
namespace project::location::effects {

enum class DirectionNames { UP, RIGHT, DOWN, LEFT };

}  // namespace project::location::effects
