// The remote configuration reply as it comes over the network: read within its limits and
// handed to the sections' owners, or refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "project/externalConfig/ExternalConfigParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::externalConfig::ExternalConfigParser;
    std::string error;
    auto reply = ExternalConfigParser::readReply(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (reply)
        ExternalConfigParser::ParseConfig(*reply);
    return 0;
}
