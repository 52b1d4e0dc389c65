/*
 * Turns a fatal signal into a small text file and reads that file back later. install() fixes the
 * paths in static buffers and registers onFatalSignal(), which writes the temporary file, renames
 * it and then lets the process die of the same signal. takePendingReport() reads and removes the
 * finished file and passes its text to parse(). The handler and parse() share one format: a header
 * line, key=value lines, an empty line, then free text. A change to one side needs the same change
 * on the other.
 */
#include "platform/device/CrashCatcher.h"

// Sections: 1. state prepared at install  2. signal-safe writing  3. the handler
//           4. install / uninstall  5. reading the report

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace platform::device {

namespace {

// ---- 1. state prepared at install ----------------------------------------------------------
constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int SIGNAL_COUNT = sizeof(SIGNALS) / sizeof(SIGNALS[0]);
constexpr std::size_t ALT_STACK_SIZE = 64 * 1024;

// Fixed storage, filled by install(), because building a path string inside the handler could
// allocate.
char gTempPath[PATH_MAX];
char gFinalPath[PATH_MAX];
// sig_atomic_t is the integer type that a handler and the code it interrupts may both access
// without seeing a half-written value.
volatile sig_atomic_t gInstalled = 0;
volatile sig_atomic_t gHandling = 0;
// Runs parallel to SIGNALS: entry i is the action that SIGNALS[i] had before install(), which
// uninstall() puts back.
struct sigaction gPrevious[SIGNAL_COUNT];
alignas(16) char gAltStack[ALT_STACK_SIZE];

// ---- 2. signal-safe writing ----------------------------------------------------------------
void put(int fd, const char* text) {
    std::size_t left = std::strlen(text);  // strlen is async-signal-safe
    while (left > 0) {
        // write() may take only part of the text, so the loop goes on after the bytes it accepted.
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Builds the digits from the end of the buffer backwards, without the formatting library, which is
// not async-signal-safe. With 255 and base 16 it stores f at index 30 and f at 29, then writes
// "ff". The do-while makes zero come out as "0". A 64-bit value needs at most 20 decimal digits,
// so the buffer has room to spare for bases 10 and 16.
void putUnsigned(int fd, unsigned long long v, int base = 10) {
    char buf[32];
    int i = 31;
    buf[i] = '\0';
    do {
        buf[--i] = "0123456789abcdef"[v % static_cast<unsigned>(base)];
        v /= static_cast<unsigned>(base);
    } while (v && i > 0);
    put(fd, buf + i);
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGBUS:
            return "SIGBUS";
    }
    return "SIGNAL";
}

const char* signalText(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "Segmentation fault";
        case SIGABRT:
            return "Aborted";
        case SIGFPE:
            return "Floating-point exception";
        case SIGILL:
            return "Illegal instruction";
        case SIGBUS:
            return "Bus error";
    }
    return "Fatal signal";
}

// Gives the detail added to the reason, or null when there is none to add. The sender codes mean
// the same for every signal and are tested first; the others must be read per signal, because
// their numbers overlap: on Linux, SEGV_MAPERR and FPE_INTDIV are both 1.
const char* codeText(int sig, int code) {
    if (code == SI_USER || code == SI_TKILL)
        return "sent by a process";
    switch (sig) {
        case SIGSEGV:
            if (code == SEGV_MAPERR)
                return "address not mapped";
            if (code == SEGV_ACCERR)
                return "access not allowed";
            break;
        case SIGFPE:
            if (code == FPE_INTDIV)
                return "integer division by zero";
            if (code == FPE_FLTDIV)
                return "division by zero";
            break;
        case SIGBUS:
            if (code == BUS_ADRALN)
                return "misaligned address";
            if (code == BUS_ADRERR)
                return "no such physical address";
            break;
        case SIGILL:
            if (code == ILL_ILLOPC)
                return "illegal opcode";
            break;
    }
    return nullptr;
}

// ---- 3. the handler ------------------------------------------------------------------------
void onFatalSignal(int sig, siginfo_t* info, void*) {
    // The handler's mask is empty, so a different fatal signal raised while the report is being
    // written enters here again. The flag, set before any other work, makes that second entry skip
    // the report and go straight to dying.
    if (!gHandling) {
        gHandling = 1;
        // O_TRUNC clears what an earlier, interrupted write left under this name; mode 0600 limits
        // the file to its owner.
        const int fd = ::open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            // Whole milliseconds since the epoch: 1 second and 500000000 nanoseconds give 1500.
            const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                                          static_cast<unsigned long long>(now.tv_nsec / 1000000);
            const int code = info ? info->si_code : 0;
            const char* detail = codeText(sig, code);
            // Faults reported by the kernel have positive codes and fill in si_addr. For a signal
            // sent by kill() or raise() the code is zero or negative, and on Linux the same
            // storage holds the sender's details, so it must not be printed as an address.
            const bool hasAddress = info && code > 0 && sig != SIGABRT;
            put(fd, "GFCRASH 1\ntimestamp=");
            putUnsigned(fd, ms);
            put(fd, "\nname=");
            put(fd, signalName(sig));
            put(fd, "\nreason=");
            put(fd, signalText(sig));
            if (detail) {
                put(fd, ": ");
                put(fd, detail);
            }
            if (hasAddress) {
                put(fd, " (0x");
                putUnsigned(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16);
                put(fd, ")");
            }
            // The first newline ends the reason line and the second makes the empty line at which
            // parse() stops reading keys. Everything after it is kept as plain text.
            put(fd, "\n\nFatal signal ");
            putUnsigned(fd, static_cast<unsigned>(sig));
            put(fd, " (");
            put(fd, signalName(sig));
            put(fd, "), code ");
            // putUnsigned() has no sign, so a negative code is written as its magnitude: -6
            // appears as 6.
            putUnsigned(fd, static_cast<unsigned>(code < 0 ? -code : code));
            put(fd, ", pid ");
            putUnsigned(fd, static_cast<unsigned>(::getpid()));
            put(fd, "\nBacktrace:\n");
            void* frames[64];
            const int n = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, n, fd);
            ::fsync(fd);
            ::close(fd);
            ::rename(gTempPath, gFinalPath);
        }
    }
    // Die of the same signal, as the system would have made us.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

// ---- 4. install / uninstall ----------------------------------------------------------------
bool CrashCatcher::install(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        core::Log::error("device", "crash reports: cannot make " + folder.string());
        return false;
    }
    const std::string final = (folder / std::string(REPORT_FILE)).string();
    // Placed beside the final file, so the rename stays within one file system and replaces the
    // name in a single step. takePendingReport() spells the same suffix when it clears leftovers.
    const std::string temp = final + ".writing";
    // The added 1 is for the terminating zero. The temporary path is the longer of the two, so
    // this test covers both buffers, and it comes before any state changes: a refused folder
    // leaves an earlier install as it was.
    if (temp.size() + 1 > sizeof gTempPath) {
        core::Log::error("device", "crash reports: folder path too long");
        return false;
    }
    // Loads the unwinder now, outside any handler, so backtrace() does not allocate later.
    void* warm[4];
    ::backtrace(warm, 4);

    const bool wasInstalled = gInstalled;
    gInstalled = 0;  // paths change below; a crash in between writes nothing half-made
    std::memcpy(gTempPath, temp.c_str(), temp.size() + 1);
    std::memcpy(gFinalPath, final.c_str(), final.size() + 1);
    // A repeated install changes only the paths. Registering again would save onFatalSignal()
    // itself in gPrevious, and uninstall() would then put back this handler instead of the one
    // that was there before.
    if (!wasInstalled) {
        stack_t alt{};
        alt.ss_sp = gAltStack;
        alt.ss_size = sizeof gAltStack;
        ::sigaltstack(&alt, nullptr);
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        // SA_SIGINFO selects the three-argument handler, SA_ONSTACK runs it on the alternate
        // stack, and SA_RESETHAND restores the default action as the handler is entered.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < SIGNAL_COUNT; ++i)
            ::sigaction(SIGNALS[i], &action, &gPrevious[i]);
    }
    gInstalled = 1;
    return true;
}

void CrashCatcher::uninstall() {
    if (!gInstalled)
        return;
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        ::sigaction(SIGNALS[i], &gPrevious[i], nullptr);
    gInstalled = 0;
}

bool CrashCatcher::isInstalled() {
    return gInstalled != 0;
}

// ---- 5. reading the report -----------------------------------------------------------------
std::optional<CrashReport> CrashCatcher::parse(std::string_view text) {
    // The newline belongs to the header, so a first line such as "GFCRASH 10" is refused.
    constexpr std::string_view HEADER = "GFCRASH 1\n";
    if (!text.starts_with(HEADER))
        return std::nullopt;
    text.remove_prefix(HEADER.size());
    CrashReport r;
    bool hasTime = false, hasName = false;
    while (true) {
        const auto eol = text.find('\n');
        if (eol == std::string_view::npos)
            return std::nullopt;  // cut off inside the header
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        if (line.empty())
            break;
        // Only the first equals sign splits the line, so "reason=a=b" gives the value "a=b". A
        // line without one rejects the report, while an unknown key is passed over.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        const auto key = line.substr(0, eq);
        const auto value = std::string(line.substr(eq + 1));
        if (key == "timestamp") {
            try {
                // stoll() stops at the first character that is not a digit and reports how many it
                // used: "12x" gives 12 with used at 2 of 3, so hasTime stays false. An empty or
                // overflowing value throws instead.
                std::size_t used = 0;
                r.timestampMs = std::stoll(value, &used);
                hasTime = used == value.size() && r.timestampMs >= 0;
            } catch (const std::exception&) {
                return std::nullopt;
            }
        } else if (key == "name") {
            r.name = value;
            hasName = !value.empty();
        } else if (key == "reason") {
            r.reason = value;
        }
    }
    // The reason may be absent; a report without a valid time or a name is refused.
    if (!hasTime || !hasName)
        return std::nullopt;
    r.report = std::string(text);
    return r;
}

bool CrashCatcher::hasPendingReport(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error_code overload a missing or unreachable folder answers false instead of
    // throwing.
    return std::filesystem::is_regular_file(folder / std::string(REPORT_FILE), ec);
}

std::optional<CrashReport> CrashCatcher::takePendingReport(const std::filesystem::path& folder) {
    const auto path = folder / std::string(REPORT_FILE);
    std::error_code ec;
    std::filesystem::remove(path.string() + ".writing", ec);  // a write the crash itself cut off
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::string text;
    {
        // The inner scope closes the file before it is removed. If it cannot be opened, the text
        // stays empty and parse() refuses it for lack of a header.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // Handed over once, whatever it holds: remove before parsing.
    std::filesystem::remove(path, ec);
    // A failed removal does not hold back the report, but the file stays and a later call can find
    // it again.
    if (ec)
        core::Log::error("device", "cannot remove " + path.string() + ": " + ec.message());
    auto report = parse(text);
    if (!report)
        core::Log::warning("device", "dropped an unreadable crash report");
    return report;
}

}  // namespace platform::device
