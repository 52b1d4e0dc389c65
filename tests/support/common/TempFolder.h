#pragma once
// A folder of its own for one test, removed with everything in it at the end; unique across
// parallel test processes (the process id, a counter and a random number name it).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace support::common {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "gf_test") {
        static std::atomic<int> counter{0};
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                 std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace support::common
