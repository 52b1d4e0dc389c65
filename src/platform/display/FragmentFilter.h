#pragma once
// A filter changes the pixels of a display object and its subtree. The painter asks a filter
// for its colour matrix and applies it while drawing the object's meshes.
#include <array>
#include <optional>

namespace platform::display {

class FragmentFilter {
public:
    // 4 x 5 row-major matrix over (r, g, b, a, 1), offsets in 0..1 colour units.
    using ColorMatrix = std::array<float, 20>;

    virtual ~FragmentFilter() = default;
    // The colour transform of this filter, or none for a filter that changes nothing.
    virtual std::optional<ColorMatrix> colorMatrix() const = 0;
    virtual void dispose() { _disposed = true; }
    bool isDisposed() const { return _disposed; }

private:
    bool _disposed = false;
};

}  // namespace platform::display
