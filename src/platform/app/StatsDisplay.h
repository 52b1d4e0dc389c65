#pragma once
// The display framework's statistics display of developer builds: a small box in the top-left
// corner of the native display list with the frame rate (frames over the last half second of
// frame time), the memory the process holds and the draw calls of the last frame.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {
class Sprite;
class TextField;
}  // namespace platform::display

namespace platform::app {

class StatsDisplay {
public:
    // The text is refreshed this often (seconds of frame time).
    static constexpr double REFRESH_SECONDS = 0.5;
    static constexpr double WIDTH = 150;
    static constexpr double HEIGHT = 54;

    StatsDisplay();
    const std::shared_ptr<display::Sprite>& view() const { return _view; }
    // One frame of passedSeconds whose predecessor took drawCalls draw calls.
    void update(double passedSeconds, int drawCalls);

    double fps() const { return _fps; }
    int drawCalls() const { return _drawCalls; }
    std::uint64_t memoryBytes() const { return _memory; }
    std::string text() const;
    // The resident memory of this process; 0 where the system does not say.
    static std::uint64_t residentBytes();

private:
    std::shared_ptr<display::Sprite> _view;
    std::shared_ptr<display::TextField> _text;
    double _sinceRefresh = 0;
    int _framesSinceRefresh = 0;
    double _fps = 0;
    int _drawCalls = 0;
    std::uint64_t _memory = 0;
};

}  // namespace platform::app
