#pragma once
// The installation's identifiers, kept in small files of a folder (the data folder):
// - the device id: 16 lower-case hexadecimal digits, made once ("device_id");
// - the advertising id: a random UUID, made once and renewed on request ("advertising_id");
// - the installation id: a random UUID, made once per install ("installation_id"); the cloud
//   back end knows the install by it.
// A file that does not hold a well-formed id (garbage, a cut-off write, the all-zero id that
// phones use for "no id") is replaced by a new id. Writes go through a temporary file and a
// rename, so a crash never leaves half an id.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::device {

class DeviceIdentity {
public:
    static constexpr std::string_view DEVICE_ID_FILE = "device_id";
    static constexpr std::string_view ADVERTISING_ID_FILE = "advertising_id";
    static constexpr std::string_view INSTALLATION_ID_FILE = "installation_id";

    explicit DeviceIdentity(std::filesystem::path folder);

    const std::string& deviceId();
    const std::string& advertisingId();
    const std::string& installationId();
    // A new advertising id, kept from now on.
    const std::string& resetAdvertisingId();

    static bool isValidDeviceId(std::string_view id);
    static bool isValidAdvertisingId(std::string_view id);

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::string readOrMake(std::string_view file, bool (*valid)(std::string_view),
                           std::string (*make)());
    void write(std::string_view file, const std::string& id);

    std::filesystem::path _folder;
    std::optional<std::string> _deviceId, _advertisingId, _installationId;
};

}  // namespace platform::device
