/*
 * Turns the text of a level file into level records: readFile loads the bytes, parse walks the XML
 * elements, and parseMatrix cuts each grid out of its attribute text. A file that cannot be
 * opened, is not XML or has another root throws LevelFileError. A bad attribute or code instead
 * adds a line to that record's readIssues and reads as a fallback value, so one damaged level does
 * not keep the others from loading.
 */
#include "levels/LevelFileReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tools::levels {

namespace {

// Attribute values keep their line feeds: no whitespace conversion of attributes.
constexpr unsigned PARSE_OPTIONS = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;

bool parseWhole(const std::string& text, long& out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Three refusals: errno is set when the number overflows a long, end still at the start means
    // no digits, and a character left at end means trailing text, as in "12x". Leading blanks
    // pass, because strtol skips them.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    out = v;
    return true;
}

// Keeps empty pieces, so n separators give n + 1 parts and an empty string gives one empty part.
// sep must not be empty: start would never advance and the loop would not end.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

int wholeAttribute(const pugi::xml_node& level, const char* name, LevelRecord& record) {
    const pugi::xml_attribute a = level.attribute(name);
    long v = 0;
    if (!a) {
        record.readIssues.push_back(std::string("attribute '") + name + "' is missing");
        return 0;
    }
    if (!parseWhole(a.value(), v)) {
        // The game's reader takes the whole-number part of a real; anything else is 0.
        char* end = nullptr;
        const double d = std::strtod(a.value(), &end);
        if (end != a.value() && *end == '\0') {
            record.readIssues.push_back(std::string("attribute '") + name +
                                        "' is not whole: " + a.value());
            // The cast drops the fraction towards zero: "90.7" gives 90. The issue is still
            // recorded, so the caller can tell it from a whole value.
            return static_cast<int>(d);
        }
        record.readIssues.push_back(std::string("attribute '") + name +
                                    "' is not a number: " + a.value());
        return 0;
    }
    return static_cast<int>(v);
}

}  // namespace

// Gives one row per line even when a line cannot be read, so row indexes stay in step with the
// lines. "[1, 2],\n[3, x]" gives {1, 2} and {3, 0} plus one issue. Rows may differ in length;
// nothing here evens them out.
Grid LevelFileReader::parseMatrix(const std::string& value, std::vector<std::string>* issues) {
    Grid grid;
    const std::vector<std::string> lines = split(value, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool last = i + 1 == lines.size();
        const std::size_t open = line.find('[');
        if (open == std::string::npos) {
            if (issues)
                issues->push_back("matrix line " + std::to_string(i + 1) + " has no '['");
            grid.emplace_back();
            continue;
        }
        // The search starts after the bracket and takes the first match, so text behind it is
        // ignored. A line before the last that ends in "]" without its comma counts as unclosed
        // and becomes an empty row.
        const std::size_t close = line.find(last ? "]" : "],", open + 1);
        if (close == std::string::npos) {
            if (issues)
                issues->push_back("matrix line " + std::to_string(i + 1) + " has no closing '" +
                                  (last ? "]" : "],") + "'");
            grid.emplace_back();
            continue;
        }
        std::vector<int> row;
        // The separator includes the blank: "[1,2]" is one piece, "1,2", and reads as a single 0.
        // "[]" also gives one 0, from its one empty piece.
        for (const std::string& piece : split(line.substr(open + 1, close - open - 1), ", ")) {
            long v = 0;
            if (parseWhole(piece, v)) {
                row.push_back(static_cast<int>(v));
            } else {
                if (issues)
                    issues->push_back("matrix line " + std::to_string(i + 1) + ": '" + piece +
                                      "' is no number");
                row.push_back(0);
            }
        }
        grid.push_back(std::move(row));
    }
    return grid;
}

std::vector<LevelRecord> LevelFileReader::parse(const std::string& text) {
    pugi::xml_document doc;
    // parse_eol turns CR LF pairs into single line feeds, so grids split alike with either line
    // ending.
    const pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size(), PARSE_OPTIONS);
    if (!ok) {
        throw LevelFileError(std::string("level file is not XML: ") + ok.description() +
                             " at offset " + std::to_string(ok.offset));
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "data") {
        throw LevelFileError("level file root is '" + std::string(root.name()) +
                             "', expected 'data'");
    }
    std::vector<LevelRecord> levels;
    // Elements with other names are skipped. File order and repeated numbers are kept as they are.
    for (const pugi::xml_node& node : root.children("level")) {
        LevelRecord record;
        record.num = wholeAttribute(node, "num", record);
        record.version = wholeAttribute(node, "version", record);
        record.treeStarTime = wholeAttribute(node, "treeStarTime", record);
        const pugi::xml_attribute matrix = node.attribute("matrix");
        if (!matrix) {
            record.readIssues.push_back("attribute 'matrix' is missing");
        } else {
            record.matrix = parseMatrix(matrix.value(), &record.readIssues);
        }
        levels.push_back(std::move(record));
    }
    return levels;
}

std::vector<LevelRecord> LevelFileReader::readFile(const std::string& path) {
    // Binary mode keeps the bytes unchanged, so the offset in a parse error fits the file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LevelFileError("cannot open level file " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str());
}

}  // namespace tools::levels
