#pragma once
// A test whose input file (a generated asset, an installed font) is missing. CI builds every
// asset and installs every package, so there a missing file is a fault and the test fails;
// a partial local build skips the test instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace support {

inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string_view(ci) != "0" && std::string_view(ci) != "false";
}

}  // namespace support

// Ends the test: a failure under CI, a skip elsewhere. Use it where GTEST_SKIP would go.
#define GF_MISSING_ASSET(message)    \
    do {                             \
        if (::support::underCi()) {  \
            FAIL() << message;       \
        } else {                     \
            GTEST_SKIP() << message; \
        }                            \
    } while (0)
