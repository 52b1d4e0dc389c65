/*
 * Turns response bodies into checked values, with pugixml doing the XML reading. Both ways in test
 * the size before parsing and give back nothing, with a reason, when the body as a whole is
 * unusable. A single reply is read leniently: a bad number in the root is dropped and the reply
 * still stands. The bulk download is strict level by level: one that breaks a rule costs only
 * itself and leaves a line in skipped. A level that passes is printed from the parsed tree, not
 * copied from the body.
 */
#include "project/dataBaseManager/DevLevelReply.h"

#include <array>
#include <charconv>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "project/location/CellCodes.h"
#include "project/managers/LevelFile.h"

namespace project::dataBaseManager {

namespace {

void fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// A text of 1 to `digits` decimal digits and nothing else, as a number.
std::optional<std::int64_t> digitsOnly(std::string_view s, std::size_t digits) {
    if (s.empty() || s.size() > digits)
        return std::nullopt;
    // The callers allow at most 10 digits, so the value cannot overflow 64 bits. Leading zeros
    // pass: "007" gives 7.
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "12a". It also reads a leading minus, which is why the sign is tested separately.
    if (ec != std::errc() || end != s.data() + s.size() || s.front() == '-' || s.front() == '+')
        return std::nullopt;
    return value;
}

// The longest head of `s` of at most `limit` bytes that does not cut a UTF-8 sequence.
std::string cutAtCharacter(std::string_view s, std::size_t limit) {
    if (s.size() <= limit)
        return std::string(s);
    // s[end] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut would
    // split a character, so it moves back. With limit 200 and a two-byte character at bytes 199
    // and 200, end goes to 199 and the whole character is left out.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return std::string(s.substr(0, end));
}

bool parseXml(pugi::xml_document& doc, std::string_view body, std::string* error) {
    // load_buffer copies the body, so the tree outlives it. parse_default makes no nodes for
    // comments or for text of blanks alone, so line feeds between rows do not trip the rows-only
    // test in storedLevelOf.
    const auto result =
        doc.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        fail(error, std::string("the reply is not XML: ") + result.description());
        return false;
    }
    if (!doc.document_element()) {
        fail(error, "the reply has no root element");
        return false;
    }
    return true;
}

// version is accepted here only to be taken off before printing. colorCount, moves and score may
// be absent, but must be digits when present.
constexpr std::array<const char*, 7> LEVEL_ATTRIBUTES = {
    "num", "colorCount", "treeStarTime", "moves", "score", "version", "levelId"};
// Nine digits stop at 999999999, so the cast to 32 bits cannot overflow. A ten-digit levelId is
// therefore refused here, though parse takes one up to INT32_MAX.
constexpr std::size_t ATTRIBUTE_DIGITS = 9;

// One `level` element of the download as the server would store it, or the reason it is not.
std::optional<StoredLevel> storedLevelOf(pugi::xml_node level, std::string& why) {
    std::set<std::string_view> seen;
    for (const auto attribute : level.attributes()) {
        const std::string_view name = attribute.name();
        bool known = false;
        for (const auto* allowed : LEVEL_ATTRIBUTES)
            known = known || name == allowed;
        // pugixml keeps repeated attributes, and a lookup by name finds just the first; insert
        // reports the second, so a level cannot carry two values for one name.
        if (!known || !seen.insert(name).second) {
            why = "attribute \"" + cutAtCharacter(name, 32) + "\" is unknown or repeated";
            return std::nullopt;
        }
        if (!digitsOnly(attribute.value(), ATTRIBUTE_DIGITS)) {
            why = "attribute " + std::string(name) + " is not a whole number";
            return std::nullopt;
        }
    }
    const auto number = [&](const char* name, std::int64_t min,
                            std::int64_t max) -> std::optional<std::int32_t> {
        // A missing attribute reads as an empty text, which digitsOnly refuses, so missing and out
        // of range share one reason.
        const auto value = digitsOnly(level.attribute(name).value(), ATTRIBUTE_DIGITS);
        if (!value || *value < min || *value > max) {
            why = std::string("attribute ") + name + " is missing or outside " +
                  std::to_string(min) + " to " + std::to_string(max);
            return std::nullopt;
        }
        return static_cast<std::int32_t>(*value);
    };
    StoredLevel out;
    const auto levelId = number("levelId", 1, INT32_MAX);
    // Each number is read only if the one before it was good. So why keeps the first failure, and
    // seconds being set means levelId and num are set too.
    const auto num = levelId ? number("num", 1, DevLevelReply::MAX_LEVEL_NUM) : std::nullopt;
    const auto seconds = num ? number("treeStarTime", 0, DevLevelReply::MAX_SECONDS) : std::nullopt;
    if (!seconds)
        return std::nullopt;
    std::size_t rows = 0;
    std::size_t columns = 0;
    for (const auto child : level.children()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "row") {
            why = "the level holds something other than rows";
            return std::nullopt;
        }
        const auto text = child.first_child();
        // The row must hold exactly one text node and no attributes. An empty row has no child
        // node and is refused here.
        if (!text || text.type() != pugi::node_pcdata || text.next_sibling() ||
            child.first_attribute()) {
            why = "row " + std::to_string(rows) + " is not a plain text of codes";
            return std::nullopt;
        }
        std::string_view codes = text.value();
        std::size_t count = 0;
        while (true) {
            const auto comma = codes.find(',');
            // Without a comma, substr takes the rest of the text. An empty piece is refused, so
            // "1,,2" and "1,2," both fail, as does a code with a blank or a third digit.
            const auto code = digitsOnly(codes.substr(0, comma), 2);
            if (!code || !location::CellCodes::isKnown(static_cast<int>(*code))) {
                why = "row " + std::to_string(rows) + " holds a code no reader knows";
                return std::nullopt;
            }
            if (++count > static_cast<std::size_t>(managers::LevelFile::MAX_COLUMNS)) {
                why = "row " + std::to_string(rows) + " is too long";
                return std::nullopt;
            }
            if (comma == std::string_view::npos)
                break;
            codes.remove_prefix(comma + 1);
        }
        // The first row sets the width; later rows must match it, so the grid is rectangular.
        if (rows > 0 && count != columns) {
            why = "row " + std::to_string(rows) + " is not as long as the first";
            return std::nullopt;
        }
        columns = count;
        if (++rows > static_cast<std::size_t>(managers::LevelFile::MAX_ROWS)) {
            why = "the level has too many rows";
            return std::nullopt;
        }
    }
    if (rows == 0) {
        why = "the level has no rows";
        return std::nullopt;
    }
    out.levelId = *levelId;
    out.num = *num;
    out.treeStarTime = *seconds;
    // Done after the checks and on the tree, so it also catches versions that the text pass in
    // parseDownload does not match, such as version="2" or one written last in the tag.
    level.remove_attribute("version");
    std::ostringstream text;
    level.print(text, "\t", pugi::format_indent | pugi::format_no_declaration);
    out.xml = text.str();
    // print ends the element with a line feed; taking it off gives the same ending as
    // DataBaseManager::traceLevel, which has no final line feed.
    while (!out.xml.empty() && out.xml.back() == '\n')
        out.xml.pop_back();
    return out;
}

}  // namespace

// 1. One reply -----------------------------------------------------------------------------------
std::optional<DevLevelReply> DevLevelReply::parse(std::string_view body, std::string* error) {
    if (body.size() > MAX_REPLY_BYTES) {
        fail(error, "the reply has " + std::to_string(body.size()) + " bytes (at most " +
                        std::to_string(MAX_REPLY_BYTES) + ")");
        return std::nullopt;
    }
    pugi::xml_document doc;
    if (!parseXml(doc, body, error))
        return std::nullopt;
    const auto root = doc.document_element();
    DevLevelReply reply;
    // An absent attribute gives an empty text, so a reply without a status does not count as an
    // error in isError.
    reply.status = cutAtCharacter(root.attribute("status").value(), MAX_MESSAGE_BYTES);
    reply.msg = cutAtCharacter(root.attribute("msg").value(), MAX_MESSAGE_BYTES);
    // Ten digits are allowed because INT32_MAX has ten; 9999999999 still fits the 64-bit value and
    // is then refused by the range. Zero, a bad number or no attribute leaves levelId unset.
    if (const auto id = digitsOnly(root.attribute("levelId").value(), 10);
        id && *id > 0 && *id <= INT32_MAX)
        reply.levelId = static_cast<std::int32_t>(*id);
    if (const auto count = digitsOnly(root.attribute("count").value(), 10);
        count && *count <= INT32_MAX)
        reply.count = static_cast<std::int32_t>(*count);
    return reply;
}

// 2. The bulk download ---------------------------------------------------------------------------
std::optional<DevLevelReply::Download> DevLevelReply::parseDownload(std::string_view body,
                                                                    std::string* error) {
    if (body.size() > MAX_DOWNLOAD_BYTES) {
        fail(error, "the download has " + std::to_string(body.size()) + " bytes (at most " +
                        std::to_string(MAX_DOWNLOAD_BYTES) + ")");
        return std::nullopt;
    }
    // The oldest stored levels carry version 1 as their first attribute; it goes before
    // anything reads them.
    static constexpr std::string_view OLD_VERSION = "version=\"1\" ";
    std::string text;
    text.reserve(body.size());
    // Copies the stretches between matches in one pass, so <level version="1" num="5"> becomes
    // <level num="5">. The result is no longer than the body, which the reserve covers.
    for (std::size_t from = 0; from < body.size();) {
        const auto at = body.find(OLD_VERSION, from);
        text.append(
            body.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + OLD_VERSION.size();
    }
    pugi::xml_document doc;
    if (!parseXml(doc, text, error))
        return std::nullopt;
    Download out;
    std::size_t position = 0;
    for (const auto level : doc.document_element().children("level")) {
        // position counts skipped levels as well as good ones, so the limit bounds the levels
        // examined. Exactly 20000 levels add no note; the next one does and ends the loop.
        if (position == MAX_DOWNLOAD_LEVELS) {
            out.skipped.push_back("levels after the first " + std::to_string(MAX_DOWNLOAD_LEVELS) +
                                  " are left out");
            break;
        }
        std::string why;
        if (auto stored = storedLevelOf(level, why))
            out.levels.push_back(std::move(*stored));
        else
            out.skipped.push_back("level " + std::to_string(position) + ": " + why);
        ++position;
    }
    return out;
}

}  // namespace project::dataBaseManager
