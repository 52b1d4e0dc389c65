#pragma once
// A folder of its own for one test, removed at the end; unique across parallel test processes.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace support::app {

class TempDir {
public:
    explicit TempDir(const std::string& tag = "gf_app") {
        static std::atomic<int> counter{0};
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                 std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace support::app
