#pragma once
// Shared helpers of the store tests: a unique temporary folder and a strict value comparison
// (nlohmann's == treats 1 and 1u as equal and NaN as unequal to itself; the store must keep
// exact types and bit patterns).
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace storetest {

inline bool identical(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
        case nlohmann::json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case nlohmann::json::value_t::array:
            if (a.size() != b.size())
                return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!identical(a[i], b[i]))
                    return false;
            return true;
        case nlohmann::json::value_t::object:
            if (a.size() != b.size())
                return false;
            for (const auto& [k, v] : a.items()) {
                if (!b.contains(k) || !identical(v, b.at(k)))
                    return false;
            }
            return true;
        default:
            return a == b;
    }
}

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("gf-store-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace storetest
