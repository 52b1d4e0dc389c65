#pragma once
// JSON from outside (documents, replies, settings) read within fixed limits, and short
// excerpts of JSON values for error messages.
//
// The text is read in one streaming pass that builds the value as it goes: the size is checked
// before reading, the depth at each opening bracket, so a hostile document is refused before
// it costs memory or stack (copying, comparing and printing a value recurse once per nesting
// level, which is why the depth matters even though the reader itself does not recurse).
// A reader that needs only part of a large document names the part (a shape) and the rest is
// skipped while reading, never built.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::core {

class BoundedJson {
public:
    BoundedJson() = delete;

    struct Limits {
        std::size_t maxBytes = 16 * 1024 * 1024;
        std::size_t maxDepth = 64;  // nested lists and maps, the outermost one counting 1
    };
    static constexpr std::size_t EXCERPT_CHARS = 80;

    // The value of the text, or none with `error` set to one of
    //   "the text is longer than <maxBytes> bytes"
    //   "values nest deeper than <maxDepth> levels"
    //   "not valid JSON: <the parser's message>"
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error,
                                               const Limits& limits);
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error) {
        return parse(text, error, Limits{});
    }
    // The same, keeping only the parts that `shape` names:
    //   null or a scalar (true)  the whole value
    //   {"k": s, ...}            of a map, only the keys listed, each read with its own shape
    //   [s]                      of a list, every element, read with s
    // A value whose kind differs from its shape's (a list where a map was named) is kept
    // whole. Skipped parts still count for the limits and must be valid JSON.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error,
                                               const Limits& limits, const nlohmann::json& shape);
    // The deepest nesting of lists and maps in a JSON text (strings are skipped); the text need
    // not be valid.
    static std::size_t depthOf(std::string_view text);

    // The value as compact JSON, cut to at most about `maxChars` characters ("…" marks a cut),
    // whatever its size or depth.
    static std::string excerpt(const nlohmann::json& value, std::size_t maxChars = EXCERPT_CHARS);
    // The start of a text, cut the same way.
    static std::string excerpt(std::string_view text, std::size_t maxChars = EXCERPT_CHARS);
};

}  // namespace platform::core
