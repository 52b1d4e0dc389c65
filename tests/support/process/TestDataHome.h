#pragma once

#include <filesystem>
#include <functional>

namespace support::process {

// Every test process saves into a data home of its own under the temporary folder, never into
// the user's: code under test that saves without a folder of its own (the device store, the data
// folder, the game program a test starts) reaches the system's data folder through
// XDG_DATA_HOME. The test programs' main installs it before any test runs; it goes at exit.
class TestDataHome {
public:
    // Makes <temp>/gf-test-data-<pid>, points XDG_DATA_HOME at it and removes it at exit; first
    // removes what processes that are gone left behind (killed at a time-out, say). Once per
    // process; later calls answer the same folder.
    static std::filesystem::path install();

    // The folder install() made (empty before it).
    static std::filesystem::path path();

    // Removes every gf-test-data-<pid> folder in parent whose process isAlive denies; other
    // entries stay. Answers how many went.
    static int removeStale(const std::filesystem::path& parent,
                           const std::function<bool(long pid)>& isAlive);

    static bool processIsAlive(long pid);

    static constexpr const char* PREFIX = "gf-test-data-";
};

}  // namespace support::process
