#pragma once
// Building request addresses: percent-encoding and URL variables.
#include <string>
#include <string_view>

#include "platform/net/Http.h"

namespace platform::net {

class Url {
public:
    Url() = delete;
    // Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~), so the text
    // survives as one query name or value whatever it holds ("&", "=", "+", "#", UTF-8, ...).
    static std::string encode(std::string_view text);
    // The address with the variables appended as name=value pairs, after any it already
    // has and before any fragment.
    static std::string withQuery(std::string_view url, const HeaderList& query);
};

}  // namespace platform::net
