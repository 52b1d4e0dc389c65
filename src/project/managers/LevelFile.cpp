/*
 * Turns the bytes of a level file into an indexed XML document and, on request, one entry of it
 * into a level record. Parsing settles the kind of file and stores a node and an id for each entry
 * at the same position; the position search and both decoders work from those two lists. Grids are
 * decoded late, so a bad grid costs one entry and not the file. Failures come back as text, and a
 * record is handed out after all its checks have passed.
 */
#include "project/managers/LevelFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <pugixml.hpp>

#include "project/location/CellCodes.h"

namespace project::managers {

namespace {
// Line feeds inside `matrix` are kept (a standard reader turns them into spaces); the rows are
// read between their brackets, so either form reads the same.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default & ~pugi::parse_wconv_attribute;
// Bounds the walk in findPosition, which could otherwise swing for ever between two neighbours
// when the id lies between theirs.
constexpr int SEARCH_STEPS = 10;

// The result is a view into the same text and lives no longer than its source.
std::string_view trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && ws(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && ws(s.back()))
        s.remove_suffix(1);
    return s;
}

// The number must fill the trimmed text: " 12 " gives 12 and "-3" gives -3, while "12a", "5.0",
// "+5", an empty text or a value beyond 64 bits gives nothing.
std::optional<std::int64_t> wholeNumber(std::string_view s) {
    s = trim(s);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// Callers may pass null when they don't want the reason.
void fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// A required whole-number attribute.
std::optional<std::int32_t> requireInt(const pugi::xml_node& node, const char* name,
                                       std::string& error) {
    const auto attribute = node.attribute(name);
    if (!attribute) {
        error = std::string("missing attribute ") + name;
        return std::nullopt;
    }
    const auto value = wholeNumber(attribute.value());
    // The value is read as 64 bits and narrowed after this test, so 3000000000 is refused instead
    // of wrapping to a negative number.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        error = std::string("attribute ") + name + " is not a whole number: \"" +
                attribute.value() + "\"";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// A whole-number attribute from 0 up that a level may leave out; 0 when it is absent or is no
// such number.
std::int32_t optionalCount(const pugi::xml_node& node, const char* name) {
    // An absent attribute reads as empty text, which is no number, so it takes the same way to 0
    // as a malformed one.
    const auto value = wholeNumber(node.attribute(name).value());
    return value && *value >= 0 && *value <= INT32_MAX ? static_cast<std::int32_t>(*value) : 0;
}

// Whole seconds of the three-star time (a fraction is cut), within the limits.
std::optional<std::int32_t> requireSeconds(const pugi::xml_node& node, std::string& error) {
    const auto attribute = node.attribute("treeStarTime");
    if (!attribute) {
        error = "missing attribute treeStarTime";
        return std::nullopt;
    }
    const std::string_view text = trim(attribute.value());
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars accepts "inf" and "nan" as numbers, hence the extra test for a finite value.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(seconds)) {
        error = "treeStarTime is not a number: \"" + std::string(attribute.value()) + "\"";
        return std::nullopt;
    }
    // The fraction goes before the limits are tested: "900.7" becomes 900 and passes, "1.9"
    // becomes 1 and is refused. The limits in turn must hold before the cast below, which is
    // undefined for a double that doesn't fit.
    seconds = std::trunc(seconds);
    if (seconds < LevelFile::MIN_SECONDS || seconds > LevelFile::MAX_SECONDS) {
        error = "treeStarTime " + std::string(text) + " s is outside " +
                std::to_string(LevelFile::MIN_SECONDS) + " to " +
                std::to_string(LevelFile::MAX_SECONDS) + " s";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(seconds);
}

// Checks the number of rows and that they are equally long. The width itself is not tested here:
// both readers stop a row at MAX_COLUMNS while they collect it.
bool checkShape(const std::vector<std::vector<std::string>>& rows, std::string* error) {
    if (rows.empty() || rows.size() > static_cast<std::size_t>(LevelFile::MAX_ROWS)) {
        fail(error, "the grid has " + std::to_string(rows.size()) + " rows (1 to " +
                        std::to_string(LevelFile::MAX_ROWS) + ")");
        return false;
    }
    // There is a first row at this point, because an empty grid has been refused above.
    const std::size_t columns = rows.front().size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != columns) {
            fail(error, "row " + std::to_string(r) + " has " + std::to_string(rows[r].size()) +
                            " codes, the first row " + std::to_string(columns));
            return false;
        }
    }
    return true;
}
}  // namespace

// 1. Parsing -------------------------------------------------------------------------------------
LevelFile::LevelFile() : _doc(std::make_unique<pugi::xml_document>()) {}
// Defined here, where the XML document is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
LevelFile::~LevelFile() = default;

// Builds the object privately and returns it once all entries are indexed, so a caller sees a
// whole file or null. An entry with a bad id doesn't fail the file.
std::shared_ptr<LevelFile> LevelFile::parse(std::string_view bytes, std::string* error) {
    if (bytes.size() > MAX_FILE_BYTES) {
        fail(error, "the level file has " + std::to_string(bytes.size()) + " bytes (at most " +
                        std::to_string(MAX_FILE_BYTES) + ")");
        return nullptr;
    }
    std::shared_ptr<LevelFile> file(new LevelFile());
    // load_buffer works on its own copy, so the caller's bytes may go away after this call. The
    // stored nodes point into the document and stay valid as long as it does.
    const auto result = file->_doc->load_buffer(bytes.data(), bytes.size(), PARSE_OPTIONS);
    if (!result) {
        fail(error, std::string("the level file does not parse: ") + result.description() +
                        " at byte " + std::to_string(result.offset));
        return nullptr;
    }
    const auto root = file->_doc->document_element();
    if (!root) {
        fail(error, "the level file has no root element");
        return nullptr;
    }
    // One levelVal child under the root is enough to make the file a server list. Without one it
    // counts as built-in, even if it has no entries at all.
    const bool list = static_cast<bool>(root.child("levelVal"));
    file->_kind = list ? Kind::ServerList : Kind::BuiltIn;
    for (auto entry : root.children(list ? "levelVal" : "level")) {
        if (file->_entries.size() >= MAX_ENTRIES) {
            fail(error, "the level file has more than " + std::to_string(MAX_ENTRIES) +
                            " entries");
            return nullptr;
        }
        // The two lists grow together. An unreadable id is stored as empty instead of being
        // skipped, so that a position means the same entry in both.
        file->_entries.push_back(entry);
        std::string ignored;
        file->_ids.push_back(requireInt(entry, list ? "levelId" : "num", ignored));
    }
    return file;
}

std::string LevelFile::status() const {
    return _doc->document_element().attribute("status").value();
}

std::int32_t LevelFile::count() const {
    // A missing or malformed count reads as 0, and the reason is dropped.
    std::string ignored;
    return requireInt(_doc->document_element(), "count", ignored).value_or(0);
}

bool LevelFile::rootHasChildren() const {
    return static_cast<bool>(_doc->document_element().first_child());
}

// 2. Entries -------------------------------------------------------------------------------------
std::optional<std::int32_t> LevelFile::idAt(std::size_t position) const {
    return position < _ids.size() ? _ids[position] : std::nullopt;
}

// An empty id differs from an optional that holds a number, so entries without a readable id don't
// match.
bool LevelFile::holdsLevel(std::int32_t num) const {
    return std::find(_ids.begin(), _ids.end(), std::optional<std::int32_t>(num)) != _ids.end();
}

// Guesses that level n sits at position n - 1 and walks from there. With ids 1, 2, 3, 5, 6 and id
// 5, the walk starts at position 4, sees 6, steps back to 3 and finds 5. When ids repeat, the one
// the walk meets first wins over an earlier one.
std::optional<std::size_t> LevelFile::findPosition(std::int32_t id, std::int32_t levelCount) const {
    if (_entries.empty())
        return std::nullopt;
    // Worked in 64 bits so that subtracting 1 from the smallest id or count can't overflow. A
    // count of 0 or less leaves position 0 as the limit.
    const std::int64_t last = std::max<std::int64_t>(0, std::int64_t{levelCount} - 1);
    std::int64_t p = std::int64_t{id} - 1;
    for (int step = 0; step < SEARCH_STEPS; ++step) {
        if (p >= 0 && static_cast<std::size_t>(p) < _ids.size()) {
            const auto here = _ids[static_cast<std::size_t>(p)];
            if (here && *here == id)
                return static_cast<std::size_t>(p);
            // Assumes ids that rise with the position. An entry without an id gives no direction,
            // so the walk stays there until its steps run out.
            if (here)
                p += *here < id ? 1 : -1;
        }
        // The clamp follows the probe, so the first guess is tried even beyond the level count;
        // the later ones stay within it.
        p = std::clamp<std::int64_t>(p, 0, last);
    }
    // Finds ids in files that are unsorted or have wide gaps, where the walk fails.
    for (std::size_t k = 0; k < _ids.size(); ++k)
        if (_ids[k] && *_ids[k] == id)
            return k;
    return std::nullopt;
}

// 3. Decoding ------------------------------------------------------------------------------------
std::optional<std::vector<std::vector<std::string>>> LevelFile::parseMatrix(
    std::string_view matrix, std::string* error) {
    // Text outside the brackets is skipped, so "[1,2] [3,4]" gives two rows of two codes.
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (true) {
        const auto open = matrix.find('[', at);
        if (open == std::string_view::npos)
            break;
        const auto close = matrix.find(']', open + 1);
        if (close == std::string_view::npos) {
            fail(error, "row " + std::to_string(rows.size()) + " has no closing \"]\"");
            return std::nullopt;
        }
        const auto inside = matrix.substr(open + 1, close - open - 1);
        // Catches a row whose closing bracket was lost: in "[1,2[3,4]" the first "]" belongs to
        // the second row, and the two would otherwise merge.
        if (inside.find('[') != std::string_view::npos) {
            fail(error, "row " + std::to_string(rows.size()) + " opens a second \"[\"");
            return std::nullopt;
        }
        if (rows.size() >= static_cast<std::size_t>(MAX_ROWS)) {
            fail(error, "the grid has more than " + std::to_string(MAX_ROWS) + " rows");
            return std::nullopt;
        }
        std::vector<std::string> row;
        std::size_t from = 0;
        // Runs once more than there are commas, so "[]" is a row with one empty piece, read as 0,
        // and "[1,2,]" has three codes. The limit is tested before a code is added, which also
        // bounds the memory a long row can take.
        while (true) {
            if (row.size() >= static_cast<std::size_t>(MAX_COLUMNS)) {
                fail(error, "row " + std::to_string(rows.size()) + " has more than " +
                                std::to_string(MAX_COLUMNS) + " codes");
                return std::nullopt;
            }
            const auto comma = inside.find(',', from);
            const auto piece = inside.substr(
                from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            const auto value = wholeNumber(piece);
            // Text that is no number turns into 0, but a real number outside the range refuses the
            // grid: "x" passes as 0, "-1" and "11" do not.
            const std::int64_t code = value.value_or(0);
            if (code < MIN_CODE || code > MAX_CODE) {
                fail(error, "row " + std::to_string(rows.size()) + " holds the code " +
                                std::to_string(code) + " (" + std::to_string(MIN_CODE) +
                                " to " + std::to_string(MAX_CODE) + ")");
                return std::nullopt;
            }
            // Written back from the number, so " 07 " is stored as "7" and later comparisons can
            // rely on the plain decimal form.
            row.push_back(std::to_string(code));
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(std::move(row));
        at = close + 1;
    }
    if (!checkShape(rows, error))
        return std::nullopt;
    return rows;
}

// Fills in the level as its last step; until then a return carries an error and a null level.
LevelFile::Decoded LevelFile::decodeBuiltIn(std::size_t position, bool newerFileRules) const {
    Decoded out;
    if (position >= _entries.size()) {
        out.error = "no entry at position " + std::to_string(position);
        return out;
    }
    const auto node = _entries[position];
    auto level = std::make_shared<data::LevelData>();
    const auto num = requireInt(node, "num", out.error);
    // A field is read after the one before it has succeeded, so the error names the first fault
    // and isn't overwritten by a later one.
    const auto version = num ? requireInt(node, "version", out.error) : std::nullopt;
    const auto seconds = version ? requireSeconds(node, out.error) : std::nullopt;
    if (!seconds)
        return out;
    const auto matrix = node.attribute("matrix");
    if (!matrix) {
        out.error = "missing attribute matrix";
        return out;
    }
    auto rows = parseMatrix(matrix.value(), &out.error);
    if (!rows)
        return out;
    if (newerFileRules) {
        // Codes 2 to 7 count as layered here. Comparing text works because parseMatrix has
        // normalised the codes.
        const bool layered = std::any_of(rows->begin(), rows->end(), [](const auto& row) {
            return std::any_of(row.begin(), row.end(), [](const std::string& c) {
                return c == "2" || c == "3" || c == "4" || c == "5" || c == "6" || c == "7";
            });
        });
        if (!layered) {
            out.error = "no cell with an under-layer";
            return out;
        }
    }
    level->num = *num;
    level->version = *version;
    // Seconds to ticks, 60 to the second: 90 s becomes 5400, and the upper limit of 900 s becomes
    // 54000.
    level->treeStarTime = *seconds * 60;
    level->tileMatrix = std::move(*rows);
    out.level = std::move(level);
    return out;
}

// Stricter than the built-in form about cell codes, where a piece that is no number refuses the
// entry. The number comes from the inner level, the server id and the author from the entry around
// it.
LevelFile::Decoded LevelFile::decodeServer(std::size_t position) const {
    Decoded out;
    if (position >= _entries.size()) {
        out.error = "no entry at position " + std::to_string(position);
        return out;
    }
    const auto entry = _entries[position];
    const auto node = entry.child("level");
    if (!node) {
        out.error = "levelVal without a level";
        return out;
    }
    const auto num = requireInt(node, "num", out.error);
    // The editor writes no version; older stored levels carry one.
    std::optional<std::int32_t> version = 0;
    // An absent version keeps the 0, but one that is present and malformed refuses the entry.
    if (num && node.attribute("version"))
        version = requireInt(node, "version", out.error);
    // A whole number is required here: "90.5" is refused, where the built-in form would cut it to
    // 90.
    const auto seconds = num && version ? requireInt(node, "treeStarTime", out.error)
                                        : std::nullopt;
    const auto id = seconds ? requireInt(entry, "levelId", out.error) : std::nullopt;
    if (!id)
        return out;
    if (*seconds < 0 || *seconds > MAX_SECONDS) {
        out.error = "treeStarTime " + std::to_string(*seconds) + " s is outside 0 to " +
                    std::to_string(MAX_SECONDS) + " s";
        return out;
    }
    std::vector<std::vector<std::string>> rows;
    for (auto row : node.children("row")) {
        if (rows.size() >= static_cast<std::size_t>(MAX_ROWS)) {
            out.error = "the grid has more than " + std::to_string(MAX_ROWS) + " rows";
            return out;
        }
        std::vector<std::string> codes;
        std::string_view text = row.text().get();
        std::size_t from = 0;
        while (true) {
            if (codes.size() >= static_cast<std::size_t>(MAX_COLUMNS)) {
                out.error = "row " + std::to_string(rows.size()) + " has more than " +
                            std::to_string(MAX_COLUMNS) + " codes";
                return out;
            }
            const auto comma = text.find(',', from);
            const auto piece = text.substr(
                from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            // Only codes some reader knows: a server level is outside input, and the editor,
            // the miniature and the test play would each read an unknown code differently.
            const auto code = wholeNumber(piece);
            // The range is tested before the cast, so a huge code can't wrap into a known one. An
            // empty row element yields one empty piece and fails here too.
            if (!code || *code < 0 || *code > INT32_MAX ||
                !location::CellCodes::isKnown(static_cast<int>(*code))) {
                // At most 16 characters of the piece are quoted, which keeps a long one from
                // filling the message.
                out.error = "row " + std::to_string(rows.size()) + " has the cell code \"" +
                            std::string(piece.substr(0, 16)) + "\"";
                return out;
            }
            codes.push_back(std::to_string(*code));
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(std::move(codes));
    }
    if (!checkShape(rows, &out.error))
        return out;
    auto level = std::make_shared<data::LevelData>();
    level->num = *num;
    level->version = *version;
    // Stays in seconds, unlike the ticks of decodeBuiltIn, so code that takes records from both
    // forms must know which one it has.
    level->treeStarTime = *seconds;
    level->serverID = *id;
    level->score = optionalCount(node, "score");
    level->author = entry.attribute("author").value();
    // Remembers where in the list the record came from.
    level->xmlPosition = static_cast<std::int32_t>(position);
    level->tileMatrix = std::move(rows);
    out.level = std::move(level);
    return out;
}

}  // namespace project::managers
