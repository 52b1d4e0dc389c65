#pragma once
// The table of tip numbers to tip classes: number n makes Tip<n>, 1 to 14.
#include <memory>

namespace project::location::tips {

class Tip;

class TipFactory {
public:
    TipFactory() = delete;
    // Makes a tip (not yet shown).
    using TipClass = std::shared_ptr<Tip> (*)();
    static constexpr int FIRST = 1;
    static constexpr int LAST = 14;

    // The class for a number of the table; none for any other number.
    static TipClass getTipClassByNum(int num);
};

}  // namespace project::location::tips
