#include "DIZeroroRezor.h"

#include "platform/device/DeviceFacts.h"

std::optional<std::string> DIZeroroRezor::getDeviceID() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    std::string id = facts->deviceId();
    if (id.empty() || id == "00000000")
        return std::nullopt;
    return id;
}

std::optional<std::string> DIZeroroRezor::getDeviceModel() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    return facts->manufacturer() + " " + facts->model();
}

std::optional<std::string> DIZeroroRezor::getAdvertisingID() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    std::string id = facts->advertisingId();
    if (id.empty())
        return std::nullopt;
    return id;
}
