/*
 * Checks that the caps of the booster types add up to exactly one full pot.
 */
#include "project/specialEvents/pot/PotConfig.h"

#include <stdexcept>
#include <string>

namespace project::specialEvents::pot {

void PotConfig::checkIfCorrect() {
    checkIfCorrect(MAX_WIN_QUANTITY);
}

void PotConfig::checkIfCorrect(std::span<const std::int32_t> caps) {
    std::int64_t sum = 0;
    // The built-in caps give 5 + 7 + 7 + 7 + 9 = 35 and pass; an empty span sums to 0 and throws.
    for (std::size_t i = 1; i < caps.size(); ++i)
        sum += caps[i];
    if (sum != MAX_BOOSTERS_IN_POT)
        throw std::runtime_error("Pot Config sum does not match " +
                                 std::to_string(MAX_BOOSTERS_IN_POT) + " " + std::to_string(sum));
}

}  // namespace project::specialEvents::pot
