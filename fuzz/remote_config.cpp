// The remote configuration reply as it comes over the network: read by the REST client's
// reply reader (within its size and depth limits) and handed to the sections' owners, or
// refused.
#include <cstdint>
#include <string>

#include "project/cloud/Parse.h"
#include "project/externalConfig/ExternalConfigParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::cloud::Parse;
    using project::externalConfig::ExternalConfigParser;
    const nlohmann::json reply =
        Parse::parseReply(std::string(reinterpret_cast<const char*>(data), size));
    if (reply.is_object())
        ExternalConfigParser::ParseConfig(reply);
    return 0;
}
