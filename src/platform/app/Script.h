#pragma once
// Timed input for headless runs and scripted play-throughs (--script FILE).
//
// One command a line; '#' starts a comment; blank lines are skipped. Coordinates are window
// pixels (the pixels of a screenshot), frames count from 1.
//   frame N tap X Y                        press and release at (X, Y) in frame N
//   frame N drag X1 Y1 X2 Y2 [X Y ...] F   press at the first point, move along the points
//                                          over F frames, release at the last point
//   frame N key NAME|CODE                  key press (back, enter, ctrl, f1, kp5, s, ... or a code)
//   frame N focus-lost | focus-gained      the window loses or gets the focus
//   frame N background | foreground       the application leaves or comes back to the screen
//   frame N screenshot FILE                write the picture of frame N as PNG
//   frame N clock +SECONDS                 the device date of a headless run jumps forward
//                                          (whole seconds, at most ten years); the frames,
//                                          tweens and timers go on at their pace
//   frame N quit                           stop after frame N
// Commands of one frame run in the order of the file.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

struct ScriptPoint {
    float x = 0;
    float y = 0;
    bool operator==(const ScriptPoint&) const = default;
};

struct ScriptCommand {
    enum class Kind {
        Tap,
        Drag,
        Key,
        FocusLost,
        FocusGained,
        Background,
        Foreground,
        Screenshot,
        Clock,
        Quit
    };
    int frame = 0;
    Kind kind = Kind::Tap;
    std::vector<ScriptPoint> points;  // tap: one point; drag: two or more
    int frames = 1;                   // drag: how many frames the movement takes
    int keyCode = 0;                  // key
    std::string file;                 // screenshot
    std::int64_t clockMs = 0;         // clock: how far the date jumps
    int line = 0;                     // line in the source, for messages
};

// A line that cannot be read; the message is "<source>:<line>: <what is wrong>".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Script {
public:
    // Throws ScriptError naming the source and line of the first bad line.
    static Script parse(std::string_view text, std::string_view sourceName = "script");
    // Reads a file; a missing file is a ScriptError too.
    static Script load(const std::string& path);

    // Sorted by frame, file order kept within a frame.
    const std::vector<ScriptCommand>& commands() const { return _commands; }
    // The last frame any command touches (a drag's release included); 0 when empty.
    int lastFrame() const;

private:
    std::vector<ScriptCommand> _commands;
};

}  // namespace platform::app
