// Installs the crash catcher into the folder given as the first argument, then dies in the way
// the second argument names: segv, abort, fpe, ill, bus, forced (the crash reporter's desktop
// stand-in on the same folder), or exit (no crash).
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/device/CrashCatcher.h"
#include "platform/device/CrashReporter.h"

namespace {
volatile int* volatile nowhere = nullptr;

// A real fault, also in sanitizer builds (which would otherwise stop at the null store).
__attribute__((no_sanitize("undefined", "address"))) void faultOnNull() {
    *nowhere = 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    if (!platform::device::CrashCatcher::install(argv[1]))
        return 3;
    const char* how = argv[2];
    if (std::strcmp(how, "segv") == 0)
        faultOnNull();
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    if (std::strcmp(how, "fpe") == 0)
        ::raise(SIGFPE);
    if (std::strcmp(how, "ill") == 0)
        ::raise(SIGILL);
    if (std::strcmp(how, "bus") == 0)
        ::raise(SIGBUS);
    if (std::strcmp(how, "forced") == 0) {
        platform::device::CrashReporter::setShared(
            std::make_shared<platform::device::DesktopCrashReporter>(argv[1]));
        platform::device::CrashReporter::forceCrash();
    }
    return 0;
}
