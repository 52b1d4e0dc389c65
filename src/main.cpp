// The process entry: flags, the runtime, then the game (or a platform demo).
#include "platform/app/Launcher.h"
#include "platform/app/demo/DisplayDemo.h"

namespace {

// The game's build version, as the game's own configuration states it.
constexpr int BUILD_VERSION = 374;

// The seam where the game starts: it receives the open runtime before the first frame. Until
// the game's Main exists, the display demo stands in for it.
void runGame(platform::app::Runtime& runtime, const platform::app::LaunchOptions& options) {
    platform::app::demo::DisplayDemo::start(runtime, options);
}

}  // namespace

int main(int argc, char** argv) {
    platform::app::Launcher launcher("Glimmerfall 2", BUILD_VERSION);
    launcher.addDemo("display", &platform::app::demo::DisplayDemo::start);
    return launcher.main(argc, argv, runGame);
}
