// The generated assets/localization.xml: its form, that it holds every text the code asks for
// in all eight languages, and that translations kept their placeholders.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "project/localization/Language.h"
#include "platform/core/ServiceContext.h"

namespace {

namespace fs = std::filesystem;
using project::localization::Language;
using project::localization::LanguageData;

// GF_BINARY_DIR comes from the build, so the tests read the generated file in the build tree and
// not a copy among the sources.
const fs::path FILE_PATH = fs::path(GF_BINARY_DIR) / "assets" / "localization.xml";

// Binary mode keeps the byte order mark and the line ends as they are on disk. A file that can't
// be opened gives an empty string, not an error, so callers check for it by other means.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file parsed once for all tests, with every report of a malformed entry collected.
struct Parsed {
    // The raw file, kept beside the parsed entries because the form test looks at the byte order
    // mark and parses the XML a second time on its own.
    std::string bytes;
    std::vector<LanguageData> data;
    std::vector<std::string> reports;
    // The pointers lead into the elements of data, so data must not grow or be reordered once this
    // map is filled.
    std::map<std::string, const LanguageData*> byId;
};

// The first call reads and parses the file; later calls get the same object, so a test must not
// count on a fresh read. Returning out from the lambda at most moves the vector, which leaves its
// elements where they are, and the pointers in byId stay valid.
const Parsed& parsed() {
    static const Parsed p = [] {
        Parsed out;
        out.bytes = readAll(FILE_PATH);
        Language::setMalformedHandler([&out](const std::string& m) { out.reports.push_back(m); });
        out.data = Language::parseLangXML(out.bytes);
        // The handler holds a reference to the local out, so it has to be taken away before the
        // lambda returns.
        Language::setMalformedHandler(nullptr);
        // emplace keeps the first entry of a repeated id and drops the later ones. byId is then
        // smaller than data, which is how a repeated id is noticed.
        for (const auto& d : out.data)
            out.byId.emplace(d.key, &d);
        return out;
    }();
    return p;
}

// Gives the marks of a text without their order but with their number, since a translation may
// move them but not lose or double one. "{0} of {1}" equals "{1}: {0}", while "[x] [x]" differs
// from "[x]".
std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex re(R"(\[x\]|\[y\]|\{0\}|\{1\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        out.insert(it->str());
    return out;
}

class LocalizationFile : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // A fatal failure in SetUp keeps the test body from running, so parsed() is not filled,
        // and kept for the whole run, from a file that isn't there.
        ASSERT_TRUE(fs::exists(FILE_PATH))
            << FILE_PATH << " is missing: build the gf_localization (or gf_assets) target";
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    // Fails unless id is in the file with a non-empty text in every language.
    static void expectComplete(const std::string& id, const std::string& where) {
        // The ASSERT checks below leave only this function, so a caller's loop goes on and one run
        // names every incomplete id.
        auto it = parsed().byId.find(id);
        ASSERT_NE(it, parsed().byId.end()) << "no text \"" << id << "\" (" << where << ")";
        // Must hold before the loop, which indexes elements 0 to 7.
        ASSERT_EQ(it->second->langVec.size(), 8u) << id;
        for (int n = 0; n < 8; ++n)
            EXPECT_FALSE(it->second->langVec[static_cast<std::size_t>(n)].empty())
                << id << " is empty in language " << n;
    }
};

TEST_F(LocalizationFile, IsUtf8WithByteOrderMarkAndTheRightRoot) {
    const std::string& b = parsed().bytes;
    ASSERT_GE(b.size(), 3u);
    EXPECT_EQ(b.substr(0, 3), "\xEF\xBB\xBF");
    // This parse does not go through Language, so it judges the file itself and not what
    // parseLangXML makes of it.
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(b.data(), b.size());
    ASSERT_TRUE(r) << r.description() << " at " << r.offset;
    EXPECT_EQ(r.encoding, pugi::encoding_utf8);
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "LocalisedText");
    std::size_t items = 0;
    // children() also yields text nodes, whose name is empty, so stray text between the items
    // fails the name check too.
    for (pugi::xml_node item : root.children()) {
        ++items;
        EXPECT_STREQ(item.name(), "textItem");
        // Exactly the eight children, in the file's order.
        std::vector<std::string> names;
        for (pugi::xml_node child : item.children())
            names.emplace_back(child.name());
        // Comparing whole vectors checks the names, their number and their order at once.
        EXPECT_EQ(names, (std::vector<std::string>{"eng", "ukr", "ger", "fra", "esp", "por", "ita",
                                                   "dut"}))
            << item.attribute("identifier").value();
    }
    // Each element must have become one entry; an item that parseLangXML left out would show here
    // as a difference.
    EXPECT_EQ(items, parsed().data.size());
}

TEST_F(LocalizationFile, ParsesWithoutAnyMalformedEntry) {
    // A floor under the number of texts: a nearly empty file could parse without a single report.
    EXPECT_GT(parsed().data.size(), 250u);
    for (const auto& r : parsed().reports)
        ADD_FAILURE() << r;
    EXPECT_EQ(parsed().byId.size(), parsed().data.size()) << "an id is repeated";
}

TEST_F(LocalizationFile, EveryConstantHasItsTextInAllEightLanguages) {
    // A prefix is only the beginning of an id and has no text of its own, so it is left out here
    // and checked with its numbers in the next test.
    for (const auto& t : Language::TEXT_IDS) {
        if (Language::isPrefixId(t.id))
            continue;
        expectComplete(t.id, std::string("Language::") + t.name);
    }
}

TEST_F(LocalizationFile, EveryPrefixHasItsNumberedTexts) {
    const std::pair<const char*, int> prefixes[] = {
        {Language::POT_DIALOG_DESCRIPTION_PREFIX, 3},
        {Language::POT_TUTORIAL_STEP_PREFIX, 3},
        {Language::COMPETITION_ELEMENT_PREFIX, 6},
        {Language::PRECOMPLETE_MESSAGE_PREFIX, 10},
    };
    for (const auto& [prefix, count] : prefixes) {
        // Numbers start at 1. With a count of 3 the texts 1, 2 and 3 must be complete and 4 must
        // be absent.
        for (int n = 1; n <= count; ++n)
            expectComplete(prefix + std::to_string(n), prefix);
        // Fails when a text is added to the file without raising the count in the table above.
        EXPECT_EQ(parsed().byId.count(prefix + std::to_string(count + 1)), 0u) << prefix;
    }
}

TEST_F(LocalizationFile, TranslationsKeepThePlaceholdersOfTheEnglishText) {
    for (const auto& d : parsed().data) {
        // Element 0 is the English text, the measure for the other seven.
        const auto wanted = placeholders(d.langVec[0]);
        for (int n = 1; n < 8; ++n)
            EXPECT_EQ(placeholders(d.langVec[static_cast<std::size_t>(n)]), wanted)
                << d.key << " in language " << n;
    }
    // The texts whose callers put values in have their placeholders.
    const std::pair<const char*, std::multiset<std::string>> needed[] = {
        {Language::CONNECT_DESCRIPTION_5, {"[x]"}},
        {"pot_state_1", {"[x]"}},
        {Language::POT_TUTORIAL_DESCRIPTION, {"[x]", "[y]"}},
        {Language::COMPETITION_WELCOME_DLG_DESC, {"[x]"}},
        {Language::COMPETITION_LEAGUE_TITLE2, {"{0}"}},
        {Language::COMPETITION_MULTI_TXT2, {"{0}"}},
        {Language::COMPETITION_MULTI_TXT4, {"{0}", "{1}"}},
        {Language::COMPETITION_MULTI_TXT5, {"{0}"}},
    };
    // Only the English text is compared here, because the loop above already ties the seven
    // translations to it.
    for (const auto& [id, marks] : needed) {
        ASSERT_TRUE(parsed().byId.count(id)) << id;
        EXPECT_EQ(placeholders(parsed().byId.at(id)->langVec[0]), marks) << id;
    }
}

TEST_F(LocalizationFile, TextsReadThroughTheLookupInEveryLanguage) {
    Language::setLanguageVecData(parsed().data);
    // The language button shows the language's own name; German sits in the second element.
    const char* names[] = {"English",   "Deutsch",  "Français",   "Español",
                           "Português", "Italiano", "Nederlands", "Українська"};
    // n is the number getText takes, and its order is not that of the element names in the file: 1
    // is Deutsch and 7 is Українська, though ukr is the second child and dut the last.
    for (int n = 0; n < 8; ++n) {
        auto data = parsed().byId.at(Language::LANGUAGE);
        EXPECT_EQ(data->getText(n), names[n]);
    }
    EXPECT_EQ(Language::getText(Language::CLEAR_PROGRESS_DESC),
              "Your progress will be\nremoved FOREVER!\nDo You really want\nto clear progress?");
    // The second argument takes the place of the [x] which the placeholder test requires in this
    // text.
    EXPECT_EQ(Language::getText(Language::CONNECT_DESCRIPTION_5, "7"), "Available from level 7");
    // An id without a text is answered with a visible marker, "ER." and the id with its underscore
    // turned into a point, and not with an empty string.
    EXPECT_EQ(Language::getText("level_nums"), "ER.level.nums");
}

// --- the ids the code asks for ----------------------------------------------------------------

// The source without its comments, so an id named in a comment is not taken for a lookup.
std::string withoutComments(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // One pass over the text with the kind of place the current character is in. Strings and
    // character literals need modes of their own because a comment mark inside them opens nothing,
    // and a quote inside a comment opens no string.
    enum { Code, Line, Block, Str, Chr } mode = Code;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // The zero after the last character matches no comment mark, so the end of the text needs
        // no special case.
        char n = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (mode) {
            case Code:
                if (c == '/' && n == '/') {
                    mode = Line;
                    ++i;
                } else if (c == '/' && n == '*') {
                    mode = Block;
                    ++i;
                } else {
                    if (c == '"')
                        mode = Str;
                    if (c == '\'')
                        mode = Chr;
                    out += c;
                }
                break;
            case Line:
                // The line break is kept, so the code before and after a line comment stays on
                // separate lines.
                if (c == '\n') {
                    mode = Code;
                    out += c;
                }
                break;
            case Block:
                if (c == '*' && n == '/') {
                    mode = Code;
                    ++i;
                }
                break;
            case Str:
            case Chr:
                out += c;
                // A backslash and the character after it are copied as a pair, so an escaped quote
                // does not end the literal: "a\"//b" stays one string.
                if (c == '\\' && i + 1 < s.size()) {
                    out += s[++i];
                } else if ((mode == Str && c == '"') || (mode == Chr && c == '\'')) {
                    mode = Code;
                }
                break;
        }
    }
    return out;
}

// Every Language::NAME constant (prefixes aside) and every getText("literal") under root whose
// id the file lacks, as "file: what".
std::vector<std::string> missingIds(const fs::path& root) {
    std::map<std::string, std::string> idOf;
    for (const auto& t : Language::TEXT_IDS)
        idOf.emplace(t.name, t.id);

    // This also matches functions such as Language::getText; their names are not in idOf and are
    // passed over below.
    static const std::regex constantUse(R"re(\bLanguage::([A-Za-z_][A-Za-z0-9_]*))re");
    // The literal has to be the whole first argument, followed by a comma or the closing bracket.
    // An id put together from a literal and a number is therefore not reported, as its full form
    // can't be read from the source.
    static const std::regex literalLookup(R"re(\bgetText\s*\(\s*"([^"\\]*)"\s*[,)])re");
    std::vector<std::string> missing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp")
            continue;
        const std::string code = withoutComments(readAll(entry.path()));
        const std::string where = fs::relative(entry.path(), root).string();
        for (auto it = std::sregex_iterator(code.begin(), code.end(), constantUse);
             it != std::sregex_iterator(); ++it) {
            auto id = idOf.find((*it)[1].str());
            // Names outside TEXT_IDS are not texts, and a prefix in the code stands for numbered
            // ids that have their own test.
            if (id == idOf.end() || Language::isPrefixId(id->second))
                continue;
            if (!parsed().byId.count(id->second))
                missing.push_back(where + ": Language::" + id->first + " (\"" + id->second + "\")");
        }
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literalLookup);
             it != std::sregex_iterator(); ++it) {
            if (!parsed().byId.count((*it)[1].str()))
                missing.push_back(where + ": getText(\"" + (*it)[1].str() + "\")");
        }
    }
    return missing;
}

TEST_F(LocalizationFile, EveryIdTheSourcesUseIsInTheFile) {
    const fs::path src = fs::path(GF_SOURCE_DIR) / "src";
    // The directory iterator throws on a missing directory; this check gives a plain failure
    // first.
    ASSERT_TRUE(fs::is_directory(src));
    for (const auto& m : missingIds(src))
        ADD_FAILURE() << m << " is not in the file";
}

TEST_F(LocalizationFile, TheSourceScanFindsAnIdTheFileLacks) {
    // missingIds reads everything below its root, so the probe files need a directory of their
    // own. The run's seed and the fixture's address go into its name.
    const fs::path dir =
        fs::temp_directory_path() /
        ("gf_loc_scan_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir / "screen");
    {
        // Of these lines only the second asks for an id the file lacks: SETTINGS and level_num
        // have texts, the prefix is passed over and the last line is a comment. The stream is a
        // temporary that closes at the end of the statement, so the text is written before the
        // scan.
        std::ofstream(dir / "screen" / "Probe.cpp")
            << "auto a = Language::getText(Language::SETTINGS);\n"
               "auto b = getText(\"no_such_text_id\", \"1\");\n"
               "auto c = getText(Language::POT_DIALOG_DESCRIPTION_PREFIX + n);\n"
               "auto d = getText(\"level_num\");\n"
               "// getText(\"only_in_a_comment\")\n";
        // Passed over because of its extension, though its content would otherwise be reported.
        std::ofstream(dir / "notes.txt") << "getText(\"not_a_source_file\")";
    }
    const auto missing = missingIds(dir);
    // Removed before the checks, since a failing ASSERT would leave the test and the directory
    // behind.
    fs::remove_all(dir);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("no_such_text_id"), std::string::npos) << missing[0];
}

// Needs neither the generated file nor the fixture, so it runs even when the assets have not been
// built.
TEST(LocalizationScan, CommentsAreNotTakenForLookups) {
    const std::string src =
        "// getText(\"in_line_comment\")\n"
        "/* Language::SETTINGS getText(\"in_block\") */\n"
        "auto a = getText(\"real_one\"); auto b = \"// not a comment\"; auto c = '\"';\n";
    const std::string out = withoutComments(src);
    EXPECT_EQ(out.find("in_line_comment"), std::string::npos);
    EXPECT_EQ(out.find("in_block"), std::string::npos);
    EXPECT_NE(out.find("getText(\"real_one\")"), std::string::npos);
    // The slashes inside the string must not start a comment, so the literal comes out whole.
    EXPECT_NE(out.find("\"// not a comment\""), std::string::npos);
}

}  // namespace
