/*
 * Builds the box once, then update() adds up frames and their time and rewrites the text when half
 * a second has gathered. Between refreshes only the draw call count moves on, so drawCalls() can
 * be ahead of the text on screen.
 */
#include "platform/app/StatsDisplay.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform::app {

StatsDisplay::StatsDisplay() {
    _view = display::Sprite::create();
    auto back = display::Quad::create(WIDTH, HEIGHT, 0x000000);
    back->setAlpha(0.7);
    _view->addChild(back);
    display::TextFormat format;
    format.size = 14;
    format.color = 0xFFFFFF;
    format.horizontalAlign = display::HAlign::Left;
    format.verticalAlign = display::VAlign::Top;
    _text = display::TextField::create(WIDTH - 8, HEIGHT - 4, "", format);
    _text->setPosition(4, 2);
    _view->addChild(_text);
    _view->setTouchable(false);
    _memory = residentBytes();
    _text->setText(text());
}

void StatsDisplay::update(double passedSeconds, int drawCalls) {
    _drawCalls = drawCalls;
    _sinceRefresh += passedSeconds;
    ++_framesSinceRefresh;
    // A period of exact frames (30 of 1/60 s) ends on its last frame, rounding aside.
    if (_sinceRefresh + 1e-9 < REFRESH_SECONDS)
        return;
    // 30 frames in 0.5 s give 60.0; the check above keeps the divisor at about half a second or
    // more.
    _fps = _framesSinceRefresh / _sinceRefresh;
    _sinceRefresh = 0;
    _framesSinceRefresh = 0;
    _memory = residentBytes();
    _text->setText(text());
}

std::string StatsDisplay::text() const {
    char line[128];
    std::snprintf(line, sizeof line, "FPS: %.1f\nMEM: %.1f MB\nDRW: %d", _fps,
                  static_cast<double>(_memory) / (1024.0 * 1024.0), _drawCalls);
    return line;
}

std::uint64_t StatsDisplay::residentBytes() {
    // The first two numbers are the total and the resident size in pages: 5000 resident pages of
    // 4096 bytes are 20480000 bytes, shown as 19.5 MB.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace platform::app
