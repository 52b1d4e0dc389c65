/*
 * Holds the process-wide generator, built with the default seed on first use.
 */
#include "platform/core/Random.h"

namespace platform::core {

Random& Random::global() {
    static Random r;
    return r;
}

}  // namespace platform::core
