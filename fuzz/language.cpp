// The localization file: whatever it holds, every text it gives can be looked up, with "[x]"
// and "[y]" filled from values that themselves hold the markers.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ServiceContext.h"
#include "project/localization/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::localization::Language;
    static const bool quiet = [] {
        Language::setMalformedHandler([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    auto texts =
        Language::parseLangXML(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> keys;
    for (const auto& t : texts)
        keys.push_back(t.key);
    Language::setLanguageVecData(std::move(texts));
    for (const auto& key : keys)
        Language::getText(key, std::string("[y][x]"), std::string("[x]"));
    platform::core::ServiceContext::reset<Language>();
    return 0;
}
