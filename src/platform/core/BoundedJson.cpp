/*
 * Parses JSON under a size and a depth limit, can leave out map entries that a shape does not
 * name, and writes short excerpts of values or texts. parse() checks the byte count first, then
 * lets nlohmann's SAX parser drive ShapedBuilder, whose callbacks build the value or return false
 * to stop the reading. Excerpts go through ExcerptWriter, which fills a caller's string up to a
 * limit and records whether something was left out. depthOf() stands apart and counts brackets
 * without parsing.
 */
#include "platform/core/BoundedJson.h"

#include <algorithm>
#include <vector>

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
        // The limit is in bytes. If 2 bytes of room meet "aé" (61 C3 A9), n starts at 2, where A9
        // is a continuation byte, so n drops to 1 and only "a" is written.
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
            // The outermost value has depth 0, so eight nested containers are opened and a
            // non-empty ninth is abbreviated.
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
                    // The closing bracket is left out as well, so a cut excerpt need not be valid
                    // JSON: [1,2,3] with a limit of 4 ends as "[1,2" plus the mark.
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
        // This byte cut may split a UTF-8 sequence; the replace handler then writes a replacement
        // character where the default strict one would throw.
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

// Builds the value while the text is read, keeping what the shape names (the shape's
// meaning is in the header) and refusing at the first bracket beyond the depth limit.
class ShapedBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    using json = nlohmann::json;

    // The frames keep pointers into the shape, so it has to outlive the builder.
    ShapedBuilder(std::size_t maxDepth, const json& shape)
        : _maxDepth(maxDepth), _next(container(&shape)) {}

    bool tooDeep() const { return _tooDeep; }
    const std::string& message() const { return _message; }
    json value() && { return std::move(_root); }

    bool null() override { return scalar(nullptr); }
    bool boolean(bool v) override { return scalar(v); }
    bool number_integer(number_integer_t v) override { return scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
    bool string(string_t& v) override { return scalar(v); }
    bool binary(binary_t&) override { return scalar(nullptr); }  // not in JSON texts

    bool start_object(std::size_t) override { return open(json::value_t::object); }
    bool start_array(std::size_t) override { return open(json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    // Settles what happens to the value that follows. With the shape {"a": null}, key a leaves
    // _next null, which keeps the value whole, and key b sets _skipNext. Keys inside a left-out
    // value are ignored, as no frame was pushed for it.
    bool key(string_t& k) override {
        if (_skipping > 0)
            return true;
        const json* shape = _frames.back().shape;
        if (shape && shape->is_object()) {
            auto it = shape->find(k);
            if (it == shape->end()) {
                _skipNext = true;
                return true;
            }
            _next = container(&*it);
        } else {
            _next = nullptr;
        }
        _key = k;
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        _message = e.what();
        return false;
    }

private:
    // value points into the tree under _root. It stays valid because only the innermost open
    // container grows; its parents get no new elements until it is closed.
    struct Frame {
        json* value;
        const json* shape;  // a map or list shape; null keeps all
    };

    // Only map and list shapes select; anything else keeps the whole value.
    static const json* container(const json* shape) {
        return shape && (shape->is_object() || shape->is_array()) ? shape : nullptr;
    }

    // The shape of the next element of the innermost open list.
    void nextElement() {
        if (_frames.empty() || !_frames.back().value->is_array())
            return;
        const json* shape = _frames.back().shape;
        // The single element of a list shape serves every element of the list: [{"id": null}]
        // keeps just id in each map. A list shape of another size keeps the elements whole.
        _next =
            shape && shape->is_array() && shape->size() == 1 ? container(&(*shape)[0]) : nullptr;
    }

    json* place(json&& v) {
        if (_frames.empty()) {
            _root = std::move(v);
            return &_root;
        }
        json& parent = *_frames.back().value;
        if (parent.is_array()) {
            parent.get_ref<json::array_t&>().push_back(std::move(v));
            return &parent.get_ref<json::array_t&>().back();
        }
        // A repeated key overwrites the earlier value, so the last one wins.
        json& slot = parent[_key];
        slot = std::move(v);
        return &slot;
    }

    // A scalar is kept even where the shape has a map or list.
    template <class T>
    bool scalar(T&& v) {
        if (_skipping > 0)
            return true;
        if (_skipNext) {
            _skipNext = false;
            return true;
        }
        nextElement();
        place(json(std::forward<T>(v)));
        return true;
    }

    bool open(json::value_t kind) {
        // Brackets in left-out parts count too, so skipping does not lift the limit. With
        // _maxDepth 2, [[1]] passes and [[[1]]] stops at its third bracket.
        if (++_depth > _maxDepth) {
            _tooDeep = true;
            return false;
        }
        // A left-out value gets no frame; _skipping counts its open brackets instead. For
        // {"b":[[1]]} with b left out it rises to 2 and is back at 0 when the value ends.
        if (_skipping > 0 || _skipNext) {
            _skipNext = false;
            ++_skipping;
            return true;
        }
        nextElement();
        const json* shape = _next;
        // A shape of the other kind keeps the value whole.
        if (shape && (shape->is_object() != (kind == json::value_t::object)))
            shape = nullptr;
        _frames.push_back({place(json(kind)), shape});
        return true;
    }

    bool close() {
        --_depth;
        // Mirrors open(): a bracket inside a left-out value pushed no frame, so none is popped.
        if (_skipping > 0) {
            --_skipping;
            return true;
        }
        _frames.pop_back();
        return true;
    }

    std::size_t _maxDepth;
    std::size_t _depth = 0;
    bool _tooDeep = false;
    std::string _message;
    json _root;
    std::vector<Frame> _frames;
    const json* _next;       // the shape of the value about to be read
    std::string _key;        // the key of the map value about to be read
    bool _skipNext = false;  // the value about to be read is left out
    int _skipping = 0;       // open brackets inside a left-out value
};
}  // namespace

// Brackets inside strings must not count, so the scan follows quotes and backslashes: {"a":"[\"["}
// has depth 1. The text need not be valid; a surplus closing bracket leaves the depth at 0.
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
    // The null shape keeps the whole value; the temporary made from it lives until the call
    // returns.
    return parse(text, error, limits, nullptr);
}

std::optional<nlohmann::json> BoundedJson::parse(std::string_view text, std::string& error,
                                                 const Limits& limits,
                                                 const nlohmann::json& shape) {
    if (text.size() > limits.maxBytes) {
        error = "the text is longer than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    ShapedBuilder builder(limits.maxDepth, shape);
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        return std::move(builder).value();
    // A depth stop does not go through parse_error(), so message() is filled only for the other
    // case.
    if (builder.tooDeep())
        error = "values nest deeper than " + std::to_string(limits.maxDepth) + " levels";
    else
        error =
            "not valid JSON: " + excerpt(std::string_view(builder.message()), 2 * EXCERPT_CHARS);
    return std::nullopt;
}

std::string BoundedJson::excerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    ExcerptWriter w(out, maxChars);
    w.value(value, 0);
    // The mark goes on after the limit, so a cut excerpt can be three bytes longer than maxChars.
    if (w.cut())
        out += CUT;
    return out;
}

// The text is written as it stands, without the quotes and escapes a JSON string gets in the other
// overload.
std::string BoundedJson::excerpt(std::string_view text, std::size_t maxChars) {
    std::string out;
    ExcerptWriter w(out, maxChars);
    w.put(text);
    if (w.cut())
        out += CUT;
    return out;
}

}  // namespace platform::core
