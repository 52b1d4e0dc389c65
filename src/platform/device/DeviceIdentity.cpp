/*
 * Gives out three random identifiers, loaded from their files on first request and cached in the
 * object afterwards. A getter passes its file name, a validity check and a maker to readOrMake,
 * which returns the stored text if it passes the check and otherwise makes an id and writes it.
 * Resetting the advertising id skips the reading and replaces both file and cache. The object has
 * no lock, so calls on it must not overlap.
 */
#include "platform/device/DeviceIdentity.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace platform::device {

namespace {
// From the process generator, so a headless run (fixed seed, fresh data folder) makes the same
// ids every time; a player's run seeds it from the device.
std::string randomHex(std::size_t digits) {
    static const char* const HEX = "0123456789abcdef";
    auto& random = core::Random::global();
    std::string out;
    out.reserve(digits);
    while (out.size() < digits) {
        // One draw feeds up to eight digits, lowest four bits first: 0x1a2b gives b, 2, a, 1 and
        // then four zeros. An id of 16 digits takes two draws, one of 32 takes four.
        auto v = static_cast<std::uint64_t>(random.between(0, 0xffffffffLL));
        for (int i = 0; i < 8 && out.size() < digits; ++i, v >>= 4)
            out += HEX[v & 0xF];
    }
    return out;
}

// Dashes are skipped so that one test serves both plain digits and UUIDs. An empty string counts
// as all zero too.
bool allZero(std::string_view id) {
    return id.find_first_not_of("0-") == std::string_view::npos;
}

std::string makeDeviceId() {
    std::string id;
    do
        id = randomHex(16);
    while (allZero(id));
    return id;
}

std::string makeAdvertisingId() {
    std::string h;
    do
        h = randomHex(32);
    while (allZero(h));
    h[12] = '4';                                                           // version 4
    // The digit's value is cut to its low two bits to pick one of four letters: e is 14, 14 & 3 is
    // 2, so it becomes a.
    h[16] = "89ab"[std::string_view("0123456789abcdef").find(h[16]) & 3];  // variant 1
    // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12, which puts the dashes at 8, 13, 18 and
    // 23, where isValidAdvertisingId looks for them.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
           "-" + h.substr(20);
}

// Upper-case digits are refused, in step with randomHex, which makes lower-case ones.
bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
}  // namespace

DeviceIdentity::DeviceIdentity(std::filesystem::path folder) : _folder(std::move(folder)) {}

bool DeviceIdentity::isValidDeviceId(std::string_view id) {
    if (id.size() != 16 || allZero(id))
        return false;
    for (char c : id)
        if (!isHex(c))
            return false;
    return true;
}

// Checks length, dashes and digits only; the version and variant digits may be any hexadecimal
// digit.
bool DeviceIdentity::isValidAdvertisingId(std::string_view id) {
    if (id.size() != 36 || allZero(id))
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !isHex(id[i]))
            return false;
    }
    return true;
}

std::string DeviceIdentity::readOrMake(std::string_view file, bool (*valid)(std::string_view),
                                       std::string (*make)()) {
    const auto path = _folder / file;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        // 64 bytes hold the longest id, 36 characters, with its line end. Reading a shorter file
        // sets the stream's fail state, but gcount still tells how much arrived.
        std::string text(64, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (valid(text))
            return text;
        core::Log::warning("device", path.string() + " holds no valid id; making a new one");
    }
    std::string id = make();
    write(file, id);
    return id;
}

void DeviceIdentity::write(std::string_view file, const std::string& id) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    const auto path = _folder / file;
    // The temporary file lies in the same folder so that the rename can replace the target in one
    // step, and the process id in its name keeps two processes from writing the same one.
    const auto temp = _folder / (std::string(file) + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Flushing before the test brings buffered write errors to light. The end of the block
        // then closes the file before it is renamed.
        out.flush();
        if (!out) {
            core::Log::error("device", "cannot write " + temp.string() + "; the id lasts this run");
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        core::Log::error("device", "cannot keep " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
    }
}

const std::string& DeviceIdentity::deviceId() {
    if (!_deviceId)
        _deviceId = readOrMake(DEVICE_ID_FILE, isValidDeviceId, makeDeviceId);
    return *_deviceId;
}

const std::string& DeviceIdentity::installationId() {
    if (!_installationId)
        _installationId =
            readOrMake(INSTALLATION_ID_FILE, isValidAdvertisingId, makeAdvertisingId);
    return *_installationId;
}

const std::string& DeviceIdentity::advertisingId() {
    if (!_advertisingId)
        _advertisingId = readOrMake(ADVERTISING_ID_FILE, isValidAdvertisingId, makeAdvertisingId);
    return *_advertisingId;
}

const std::string& DeviceIdentity::resetAdvertisingId() {
    std::string id;
    do
        id = makeAdvertisingId();
    while (_advertisingId && id == *_advertisingId);
    write(ADVERTISING_ID_FILE, id);
    _advertisingId = id;
    return *_advertisingId;
}

}  // namespace platform::device
