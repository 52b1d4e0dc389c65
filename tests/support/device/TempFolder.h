#pragma once
// A folder of its own for one device test, removed at the end; unique across parallel processes.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace support::device {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("gf_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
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

private:
    std::filesystem::path _path;
};

}  // namespace support::device
