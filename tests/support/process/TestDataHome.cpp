/*
 * Gives the process a private data folder named after its pid. The path lives in a single
 * function-local static, which install() fills, path() reads and the exit handler deletes. An
 * empty path there means install() has not run yet, and that test also makes later calls return
 * early.
 */
#include "support/process/TestDataHome.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace support::process {

namespace {
std::filesystem::path& installed() {
    static std::filesystem::path folder;
    return folder;
}

void removeAtExit() {
    std::error_code ec;
    std::filesystem::remove_all(installed(), ec);
}
}  // namespace

std::filesystem::path TestDataHome::install() {
    auto& folder = installed();
    if (!folder.empty())
        return folder;
    std::error_code ec;
    const auto parent = std::filesystem::temp_directory_path(ec);
    removeStale(parent, processIsAlive);
    folder = parent / (PREFIX + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // Registered after installed() has built its static, so at exit the handler runs before that
    // path is destroyed.
    std::atexit(removeAtExit);
    return folder;
}

std::filesystem::path TestDataHome::path() {
    return installed();
}

int TestDataHome::removeStale(const std::filesystem::path& parent,
                              const std::function<bool(long pid)>& isAlive) {
    const std::string prefix = PREFIX;
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const auto digits = name.substr(prefix.size());
        // The nine-digit limit keeps std::stol in range even for a 32-bit long: "gf-test-data-123"
        // yields 123, "gf-test-data-12a" is passed over.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        if (isAlive(std::stol(digits)))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove_all(it->path(), removeError) > 0 && !removeError)
            ++removed;
    }
    return removed;
}

bool TestDataHome::processIsAlive(long pid) {
    // For kill(), zero and negative values address process groups rather than one process.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and just checks the target; EPERM means the process exists but may
    // not be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace support::process
