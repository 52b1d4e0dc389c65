#include "platform/app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/app/KeyCodes.h"

namespace platform::app {

namespace {

constexpr int MAX_FRAME = 100'000'000;
// Ten years of seconds: a jump of the date in a scripted run, never an overflow of it.
constexpr int MAX_CLOCK_JUMP_S = 10 * 366 * 24 * 3600;

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool toInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

Script Script::parse(std::string_view text, std::string_view sourceName) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (auto hash = raw.find('#'); hash != raw.npos)
            raw = raw.substr(0, hash);
        auto w = words(raw);
        if (w.empty())
            continue;

        auto fail = [&](const std::string& what) -> void {
            throw ScriptError(std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + what);
        };
        ScriptCommand c;
        c.line = lineNo;
        if (w[0] != "frame")
            fail("expected 'frame N <command>', got '" + w[0] + "'");
        if (w.size() < 3)
            fail("expected 'frame N <command>'");
        if (!toInt(w[1], c.frame) || c.frame < 1 || c.frame > MAX_FRAME)
            fail("frame must be a whole number from 1, got '" + w[1] + "'");
        const std::string& cmd = w[2];
        std::vector<std::string> args(w.begin() + 3, w.end());
        auto needArgs = [&](std::size_t n, const char* form) {
            if (args.size() != n)
                fail(cmd + ": expected '" + form + "'");
        };
        auto point = [&](std::size_t i) {
            ScriptPoint p;
            if (!toFloat(args[i], p.x) || !toFloat(args[i + 1], p.y))
                fail(cmd + ": coordinates must be numbers, got '" + args[i] + " " + args[i + 1] +
                     "'");
            return p;
        };
        if (cmd == "tap") {
            needArgs(2, "tap X Y");
            c.kind = ScriptCommand::Kind::Tap;
            c.points.push_back(point(0));
        } else if (cmd == "drag") {
            if (args.size() < 5 || args.size() % 2 == 0)
                fail("drag: expected 'drag X1 Y1 X2 Y2 [X Y ...] FRAMES'");
            c.kind = ScriptCommand::Kind::Drag;
            for (std::size_t i = 0; i + 1 < args.size(); i += 2)
                c.points.push_back(point(i));
            if (!toInt(args.back(), c.frames) || c.frames < 1 || c.frames > MAX_FRAME)
                fail("drag: FRAMES must be a whole number from 1, got '" + args.back() + "'");
        } else if (cmd == "key") {
            needArgs(1, "key NAME");
            c.kind = ScriptCommand::Kind::Key;
            auto code = KeyCodes::fromName(args[0]);
            if (!code)
                fail("key: unknown key '" + args[0] + "'");
            c.keyCode = *code;
        } else if (cmd == "screenshot") {
            needArgs(1, "screenshot FILE");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.file = args[0];
        } else if (cmd == "clock") {
            needArgs(1, "clock +SECONDS");
            c.kind = ScriptCommand::Kind::Clock;
            int seconds = 0;
            if (args[0].size() < 2 || args[0][0] != '+' || !toInt(args[0].substr(1), seconds) ||
                seconds < 1 || seconds > MAX_CLOCK_JUMP_S)
                fail("clock: expected '+SECONDS', a whole number from 1 to " +
                     std::to_string(MAX_CLOCK_JUMP_S) + ", got '" + args[0] + "'");
            c.clockMs = static_cast<std::int64_t>(seconds) * 1000;
        } else {
            static const std::pair<const char*, ScriptCommand::Kind> plain[] = {
                {"focus-lost", ScriptCommand::Kind::FocusLost},
                {"focus-gained", ScriptCommand::Kind::FocusGained},
                {"background", ScriptCommand::Kind::Background},
                {"foreground", ScriptCommand::Kind::Foreground},
                {"quit", ScriptCommand::Kind::Quit},
            };
            auto it = std::find_if(std::begin(plain), std::end(plain),
                                   [&](const auto& p) { return cmd == p.first; });
            if (it == std::end(plain))
                fail("unknown command '" + cmd + "'");
            needArgs(0, it->first);
            c.kind = it->second;
        }
        script._commands.push_back(std::move(c));
    }
    std::stable_sort(
        script._commands.begin(), script._commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return script;
}

Script Script::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(path + ": cannot open the script file");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

int Script::lastFrame() const {
    int last = 0;
    for (const auto& c : _commands) {
        int end = c.frame;
        if (c.kind == ScriptCommand::Kind::Drag)
            end = c.frame + c.frames;
        last = std::max(last, end);
    }
    return last;
}

}  // namespace platform::app
