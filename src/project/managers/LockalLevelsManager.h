#pragma once
// A developer level tool; nothing in play uses it.
namespace project::managers {

class LockalLevelsManager {};

}  // namespace project::managers
