#pragma once
// The process's time zone for one test: set from a zone name or a POSIX rule ("CET-1CEST,...",
// which needs no zone files) and put back as it was, unset or not, at the end.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace support::common {

class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            _old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> _old;
};

}  // namespace support::common
