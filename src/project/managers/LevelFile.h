#pragma once
// One parsed level file: the packed form (a `data` root with one `level` element per level) or a
// development-server list (`levelVal` entries, each holding one `level` with `row` children).
//
// Everything read from it is outside input and is held to these limits; a level outside them is
// refused with a message naming the rule, never decoded half:
//   - the file at most MAX_FILE_BYTES, at most MAX_ENTRIES entries;
//   - a grid of 1 to MAX_ROWS rows and 1 to MAX_COLUMNS columns, every row as long as the first;
//   - cell codes MIN_CODE to MAX_CODE (a piece that is not a number reads as 0, a hole);
//   - a three-star time of MIN_SECONDS to MAX_SECONDS whole seconds (the ticks fit an int).
// The newer file is held to one more rule: at least one cell with an under-layer. A server list's
// codes are held to CellCodes' table instead of the code range.
//
// Sections: 1. parsing  2. entries and the position search  3. decoding one entry
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/data/LevelData.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace project::managers {

class LevelFile {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 32u << 20;
    static constexpr std::size_t MAX_ENTRIES = 100000;
    static constexpr int MAX_ROWS = 16;
    static constexpr int MAX_COLUMNS = 16;
    static constexpr int MIN_CODE = 0;
    static constexpr int MAX_CODE = 10;
    static constexpr int MIN_SECONDS = 2;
    static constexpr int MAX_SECONDS = 900;

    enum class Kind { BuiltIn, ServerList };

    // 1. Parsing -------------------------------------------------------------------------------
    // The file, or null with the reason in `error`.
    static std::shared_ptr<LevelFile> parse(std::string_view bytes, std::string* error = nullptr);
    ~LevelFile();

    Kind kind() const { return _kind; }
    // Root attributes of a server list.
    std::string status() const;
    std::int32_t count() const;
    bool rootHasChildren() const;

    // 2. Entries -------------------------------------------------------------------------------
    std::size_t size() const { return _ids.size(); }
    // The level number (built-in) or the server's level id (list) of the entry; nothing past
    // the end or when the attribute is not a whole number.
    std::optional<std::int32_t> idAt(std::size_t position) const;
    // The entry of that id: first the position its number predicts and up to ten steps toward
    // it, kept within the level count, then a scan from the first entry.
    std::optional<std::size_t> findPosition(std::int32_t id, std::int32_t levelCount) const;
    // Whether some entry carries that number.
    bool holdsLevel(std::int32_t num) const;

    // 3. Decoding ------------------------------------------------------------------------------
    struct Decoded {
        std::shared_ptr<data::LevelData> level;
        std::string error;
    };
    // The built-in form: ticks from seconds, codes as whole numbers. `newerFileRules` adds the
    // rule of the newer file (a layered cell).
    Decoded decodeBuiltIn(std::size_t position, bool newerFileRules = false) const;
    // The server form: seconds unconverted, version 0 when absent, every code a whole number
    // that CellCodes knows (kept as its decimal text); any other code refuses the entry. The
    // score the editor wrote comes back (0 when absent or not a whole number from 0 up), so a
    // level edited and saved again keeps it.
    Decoded decodeServer(std::size_t position) const;

    // One `matrix` value as rows of codes: the text between each "[" and its "]" (line feeds,
    // folded or not, do not matter); each piece between commas, trimmed, as a whole number, 0
    // when it is not one. Fails when the brackets do not pair or the limits are passed.
    static std::optional<std::vector<std::vector<std::string>>> parseMatrix(
        std::string_view matrix, std::string* error = nullptr);

private:
    LevelFile();

    Kind _kind = Kind::BuiltIn;
    std::unique_ptr<pugi::xml_document> _doc;
    std::vector<pugi::xml_node> _entries;
    std::vector<std::optional<std::int32_t>> _ids;
};

}  // namespace project::managers
