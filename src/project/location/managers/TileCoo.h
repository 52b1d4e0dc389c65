#pragma once
// A board cell by row i (0 at the top) and column j (0 at the left).
namespace project::location::managers {

struct TileCoo {
    int i = 0;
    int j = 0;
    bool operator==(const TileCoo&) const = default;
};

}  // namespace project::location::managers
