/*
 * Builds request addresses byte by byte: withQuery() splits off the fragment, joins the variables
 * with the right separators and passes each name and value through encode().
 */
#include "platform/net/Url.h"

namespace platform::net {

std::string Url::encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so bytes from 0x80 up give a valid index into HEX: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0f]);
        }
    }
    return out;
}

std::string Url::withQuery(std::string_view url, const HeaderList& query) {
    if (query.empty())
        return std::string(url);
    // "/p?a=1#top" with b=2 becomes "/p?a=1&b=2#top"; without a '#', head is the whole address.
    const auto hash = url.find('#');
    std::string_view head = url.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? "" : url.substr(hash);
    std::string out(head);
    const auto q = head.find('?');
    // An address ending in a bare '?' or in '&' is ready for the next pair and gets no separator.
    if (q == std::string_view::npos) {
        out.push_back('?');
    } else if (q + 1 != head.size() && head.back() != '&') {
        out.push_back('&');
    }
    bool first = true;
    for (const auto& [name, value] : query) {
        if (!first)
            out.push_back('&');
        first = false;
        out += encode(name);
        out.push_back('=');
        out += encode(value);
    }
    out += fragment;
    return out;
}

}  // namespace platform::net
