#include "platform/core/BoundedJson.h"

#include <algorithm>

namespace platform::core {

namespace {

constexpr const char* CUT = "\xE2\x80\xA6";  // "…"
// Below this many levels the excerpt writes "[…]" / "{…}" instead of descending.
constexpr int EXCERPT_DEPTH = 8;

// Writes into `out` until it holds `limit` characters; `full` turns false at the first cut.
class ExcerptWriter {
public:
    ExcerptWriter(std::string& out, std::size_t limit) : _out(out), _limit(limit) {}

    bool room() const { return _out.size() < _limit; }
    bool cut() const { return _cut; }

    void put(std::string_view s) {
        if (!room()) {
            _cut = true;
            return;
        }
        std::size_t n = std::min(s.size(), _limit - _out.size());
        // Never split a UTF-8 sequence.
        while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        _out.append(s.substr(0, n));
        if (n < s.size())
            _cut = true;
    }

    void value(const nlohmann::json& v, int depth) {
        if (!room()) {
            _cut = true;
            return;
        }
        if (v.is_array() || v.is_object()) {
            const bool isList = v.is_array();
            if (v.empty()) {
                put(isList ? "[]" : "{}");
                return;
            }
            if (depth >= EXCERPT_DEPTH) {
                _cut = true;
                put(isList ? "[" : "{");
                put(CUT);
                put(isList ? "]" : "}");
                return;
            }
            put(isList ? "[" : "{");
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!room()) {
                    _cut = true;
                    return;
                }
                if (!first)
                    put(",");
                first = false;
                if (!isList) {
                    text(it.key());
                    put(":");
                }
                value(*it, depth + 1);
            }
            put(isList ? "]" : "}");
            return;
        }
        if (v.is_string()) {
            text(v.get_ref<const std::string&>());
            return;
        }
        put(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    // A text as JSON; a long one is cut before it is escaped, so the work stays small.
    void text(const std::string& s) {
        nlohmann::json shortText = s.size() > _limit ? s.substr(0, _limit) : s;
        put(shortText.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (s.size() > _limit)
            _cut = true;
    }

private:
    std::string& _out;
    std::size_t _limit;
    bool _cut = false;
};

}  // namespace

std::size_t BoundedJson::depthOf(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> BoundedJson::parse(std::string_view text, std::string& error,
                                                 const Limits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "the text is longer than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (depthOf(text) > limits.maxDepth) {
        error = "values nest deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = "not valid JSON: " + excerpt(std::string_view(e.what()), 2 * EXCERPT_CHARS);
        return std::nullopt;
    }
}

std::string BoundedJson::excerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    ExcerptWriter w(out, maxChars);
    w.value(value, 0);
    if (w.cut())
        out += CUT;
    return out;
}

std::string BoundedJson::excerpt(std::string_view text, std::size_t maxChars) {
    std::string out;
    ExcerptWriter w(out, maxChars);
    w.put(text);
    if (w.cut())
        out += CUT;
    return out;
}

}  // namespace platform::core
