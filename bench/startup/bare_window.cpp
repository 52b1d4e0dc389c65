// The bare reference for the start-up measurement: the runtime's window and GL context and one
// drawn frame of an empty stage, nothing of the game. Prints FIRST_FRAME_LINE once that frame is
// drawn, then exits. Takes the game's flags that matter here (--headless, --window WxH).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/app/Runtime.h"

int main(int argc, char** argv) {
    platform::app::RuntimeConfig config;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            config.headless = true;
        else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &config.width, &config.height);
    }
    platform::app::Runtime runtime(config);
    if (!runtime.open()) {
        std::fprintf(stderr, "bare window: %s\n", runtime.lastError().c_str());
        return 1;
    }
    runtime.stepFrames(1);
    std::fprintf(stderr, "bare window: first frame drawn\n");
    return 0;
}
