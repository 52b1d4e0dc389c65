#pragma once
// A place in a movie: a whole frame number or a frame label. Anything else (a real with a
// fraction) fails with "Movie position must be an int frame or String label" when used.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentrope::display {

class MoviePosition {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    MoviePosition(T frame) : _kind(Kind::Frame), _frame(static_cast<std::int64_t>(frame)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    MoviePosition(T value) {
        if (std::isfinite(value) && std::trunc(value) == value) {
            _kind = Kind::Frame;
            _frame = static_cast<std::int64_t>(value);
        }
    }
    MoviePosition(const char* label) : _kind(Kind::Label), _label(label ? label : "") {}
    MoviePosition(std::string label) : _kind(Kind::Label), _label(std::move(label)) {}
    MoviePosition(std::string_view label) : _kind(Kind::Label), _label(label) {}

    bool isFrame() const { return _kind == Kind::Frame; }
    bool isLabel() const { return _kind == Kind::Label; }
    bool isValid() const { return _kind != Kind::Invalid; }
    std::int64_t frame() const { return _frame; }
    const std::string& label() const { return _label; }

private:
    enum class Kind { Invalid, Frame, Label };
    Kind _kind = Kind::Invalid;
    std::int64_t _frame = 0;
    std::string _label;
};

}  // namespace zentrope::display
