/*
 * Answers questions about the machine from SDL, uname and small system files, asking the source
 * again on each call instead of caching. A source may be absent, so the methods fall back to a
 * fixed value, a shorter text or an empty list rather than fail. The ids come from DeviceIdentity,
 * which is set up with the data folder at construction. The end of the file keeps one shared
 * DeviceFacts per service context behind a mutex, made on first use unless another was installed.
 */
#include "platform/device/SystemDeviceFacts.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"

namespace platform::device {

namespace {
// Reads up to the limit without asking for the file's size, because files under /proc and /sys do
// not report their true length. gcount() then cuts the buffer to what arrived; a file that cannot
// be opened gives an empty text.
std::string readSmallFile(const std::filesystem::path& file, std::size_t limit = 4096) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Firmware strings are outside input: printable ASCII only, trimmed, at most 64 characters.
std::string cleanLabel(const std::string& raw) {
    std::string out;
    // Only the first line counts, and other control characters are dropped, not replaced by a
    // space: "  Model\tX 1 \n" becomes "ModelX 1".
    for (unsigned char c : raw) {
        if (c == '\n' || c == '\r')
            break;
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    return out.size() > 64 ? out.substr(0, 64) : out;
}

std::filesystem::path dataFolderOf(const SystemDeviceFacts::Options& o) {
    return o.dataFolder.empty() ? DataFolder::get() : o.dataFolder;
}
}  // namespace

SystemDeviceFacts::SystemDeviceFacts() : SystemDeviceFacts(Options{}) {}

// _identity reads _options, not the moved-from parameter, so _options must stay declared before
// _identity in the class.
SystemDeviceFacts::SystemDeviceFacts(Options options)
    : _options(std::move(options)), _identity(dataFolderOf(_options)) {}

ScreenSize SystemDeviceFacts::fullScreenSize() const {
    if (_screenOverride)
        return *_screenOverride;
    // Only looks whether video is running and never starts it, so the call also works before a
    // window exists; the size is that of display 0.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
            return {mode.w, mode.h};
    }
    return _options.fallbackScreen;
}

// Joins SDL's platform name and the kernel release, as in "Linux 6.1.0"; if uname fails, the
// platform name stands alone.
std::string SystemDeviceFacts::osText() const {
    struct utsname u {};
    std::string platform = SDL_GetPlatform();
    if (::uname(&u) == 0)
        return platform + " " + u.release;
    return platform;
}

double SystemDeviceFacts::dpi() const {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        float d = 0;
        if (SDL_GetDisplayDPI(0, &d, nullptr, nullptr) == 0 && d > 0)
            return d;
    }
    return 96.0;  // what desktop systems assume without a measurement
}

std::vector<std::string> SystemDeviceFacts::preferredLanguages() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return out;
    // SDL ends the list with an entry whose language is null, and the whole list is a single
    // allocation, released by one SDL_free.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string language = l->language;
        // Two or three letters pass. The language is lowered but the country is kept as SDL gives
        // it, so "EN" with "US" becomes "en-US".
        bool letters = language.size() >= 2 && language.size() <= 3;
        for (unsigned char c : language)
            letters = letters && std::isalpha(c);
        if (!letters)
            continue;  // "C", "POSIX"
        for (auto& c : language)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l->country && *l->country)
            language += std::string("-") + l->country;
        out.push_back(language);
    }
    SDL_free(locales);
    return out;
}

// Prefixes cover the ARM variants, such as "armv7l", and "i386" to "i686" all give "x86". A name
// not known here, such as "riscv64", is returned unchanged.
std::string SystemDeviceFacts::architectureName(std::string_view machine) {
    if (machine.starts_with("arm") || machine.starts_with("aarch64"))
        return "ARM";
    if (machine == "x86_64" || machine == "amd64")
        return "x64";
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return "x86";
    return std::string(machine);
}

std::string SystemDeviceFacts::cpuArchitecture() const {
    struct utsname u {};
    if (::uname(&u) != 0)
        return "unknown";
    return architectureName(u.machine);
}

bool SystemDeviceFacts::tracedIn(std::string_view status) {
    const auto at = status.find("TracerPid:");
    if (at == std::string_view::npos)
        return false;
    // 10 is the length of "TracerPid:". The kernel writes the id without leading zeros, so the
    // first digit decides: "TracerPid:\t0" is false, "TracerPid:\t4321" is true.
    std::size_t i = at + 10;
    while (i < status.size() && (status[i] == ' ' || status[i] == '\t'))
        ++i;
    const bool digits = i < status.size() && std::isdigit(static_cast<unsigned char>(status[i]));
    return digits && status[i] != '0';
}

bool SystemDeviceFacts::isDebuggerAttached() const {
    return tracedIn(readSmallFile(_options.processStatus, 8192));
}

// A missing file and one with nothing printable both give an empty text, which makes the callers
// use their fixed names.
std::string SystemDeviceFacts::dmiText(const char* file) const {
    return cleanLabel(readSmallFile(_options.dmiFolder / file, 256));
}

std::string SystemDeviceFacts::manufacturer() const {
    auto vendor = dmiText("sys_vendor");
    return vendor.empty() ? "Desktop" : vendor;
}

std::string SystemDeviceFacts::model() const {
    auto product = dmiText("product_name");
    return product.empty() ? "PC" : product;
}

// ---- the shared facts ------------------------------------------------------------------------
namespace {
struct Shared {
    std::mutex mutex;
    std::shared_ptr<DeviceFacts> facts;
};
Shared& sharedFacts() {
    return core::ServiceContext::current().get<Shared>();
}
}  // namespace

std::shared_ptr<DeviceFacts> DeviceFacts::shared() {
    auto& s = sharedFacts();
    // Creation happens under the lock, so two threads asking first at the same time get the same
    // object.
    std::lock_guard lock(s.mutex);
    if (!s.facts)
        s.facts = std::make_shared<SystemDeviceFacts>();
    return s.facts;
}

// A null pointer drops the current facts, and the next shared() makes a new SystemDeviceFacts.
// Callers still holding the old pointer keep the old object alive.
void DeviceFacts::setShared(std::shared_ptr<DeviceFacts> facts) {
    auto& s = sharedFacts();
    std::lock_guard lock(s.mutex);
    s.facts = std::move(facts);
}

}  // namespace platform::device
