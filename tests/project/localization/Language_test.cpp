// Language: lookups and their fall-backs, parsing (element order, trimming, malformed entries),
// and the choice of the language from the device or the stored choice.
#include "project/localization/Language.h"
#include "platform/core/ServiceContext.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using project::localization::ILanguageStore;
using project::localization::Language;
using project::localization::LanguageData;

// The save store's side of the language choice, as AppData keeps it.
class FakeStore : public ILanguageStore {
public:
    int currLangNum() const override { return lang; }
    // A number past 7 wraps to 0, so stepping on from the last language gives the first. Negative
    // values pass through. Tests that need a number out of range assign lang directly.
    void setCurrLangNum(int value) override { lang = value > 7 ? 0 : value; }
    bool languageUpdated() const override { return updated; }
    void setLanguageUpdated(bool value) override { updated = value; }
    // Only counts the calls, so a test can tell a choice that was saved from one that was merely
    // set.
    void write() override { ++writes; }

    int lang = 0;
    // True means the stored choice counts as made, so a test that wants the device language on a
    // later launch has to clear it first.
    bool updated = true;
    int writes = 0;
};

// Pairs the texts with the element names by index and stops at eight. A shorter list leaves the
// remaining elements out, which is how the tests build incomplete items. Nothing is escaped, so
// ids and texts must already be valid XML.
std::string item(const std::string& id, const std::vector<std::string>& texts) {
    std::string out = "<textItem identifier=\"" + id + "\">";
    for (std::size_t n = 0; n < texts.size() && n < 8; ++n) {
        const std::string name = Language::ELEMENT_NAMES[n];
        out += "<" + name + ">" + texts[n] + "</" + name + ">";
    }
    return out + "</textItem>";
}

std::string doc(const std::string& items) {
    // The leading bytes are a UTF-8 byte order mark, so every test built on this helper also
    // checks that the parser accepts one.
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><LocalisedText>" + items +
           "</LocalisedText>";
}

// One text per language, marked with its language so a wrong column shows.
std::vector<std::string> marked(const std::string& base) {
    // The order must match the language numbers 0 to 7, as the lookups expect "DE" under number 1
    // and "UK" under number 7.
    const char* tags[] = {"EN", "DE", "FR", "ES", "PT", "IT", "NL", "UK"};
    std::vector<std::string> out;
    for (const char* t : tags)
        out.push_back(base + " " + t);
    return out;
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts, the store and the kept language number belong to Language, not to the
        // fixture. Without this reset the test for unparsed texts would depend on what ran before
        // it.
        platform::core::ServiceContext::resetForTests();
        // The handler captures the fixture, so it must not be called once the test object is gone.
        // Messages are kept in order because some tests check them by index.
        Language::setMalformedHandler([this](const std::string& m) { reports.push_back(m); });
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    void load(const std::string& xml) { Language::setLanguageVecData(Language::parseLangXML(xml)); }

    std::vector<std::string> reports;
};

// --- lookups and fall-backs -----------------------------------------------------------------

TEST_F(LanguageTest, BeforeTheFileIsParsedEveryLookupSaysNotInited) {
    EXPECT_FALSE(Language::isInited());
    EXPECT_EQ(Language::languageVecData(), nullptr);
    // Before parsing the id is shown unchanged, with its underscores. The "ER." form for an id
    // missing from parsed texts turns them into dots.
    EXPECT_EQ(Language::getText("some_id"), "NOT INITED some_id");
    EXPECT_EQ(Language::getText(Language::SETTINGS, "1", "2"), "NOT INITED settings");
}

TEST_F(LanguageTest, LookupTable) {
    // No store is set, so the lookups use the kept number, which is English after the reset. That
    // is why "level_num" answers with its first text and not "Niveau".
    load(doc(item("level_num", {"Level", "Level", "Niveau"}) + item("pair", {"[x] of [y]"}) +
             item("twice", {"[x]+[x]"}) + item("empty", {""}) +
             item("spaced", {"  \n  Two\nlines  \t\n"})));
    struct Case {
        const char* id;
        // An absent value and an empty one differ: absent leaves the marker in the text, empty
        // replaces it with nothing.
        std::optional<std::string> x;
        std::optional<std::string> y;
        const char* expected;
    };
    // Both markers have to be filled from the original text. Replacing one after the other would
    // turn "[y]" and "9" into "9 of 9", because the value put in for x would itself be taken for a
    // marker.
    const Case cases[] = {
        {"level_num", {}, {}, "Level"},
        {"some_id", {}, {}, "ER.some.id"},
        {"level_nums", {}, {}, "ER.level.nums"},
        {"_lead_and_trail_", {}, {}, "ER..lead.and.trail."},
        {"pair", "3", "9", "3 of 9"},
        {"pair", "[y]", "9", "[y] of 9"},      // a value's own markers stay as given
        {"pair", "[x]", "[y]", "[x] of [y]"},  // in either direction
        {"pair", "3", {}, "3 of [y]"},         // no replacement leaves the placeholder
        {"pair", "", "", " of "},              // an empty one removes it
        {"pair", "[x]", "[x]", "[x] of [x]"},  // a replacement is not replaced again by itself
        {"twice", "7", {}, "7+7"},
        {"empty", {}, {}, "no text"},
        {"empty", "1", "2", "no text"},
        {"spaced", {}, {}, "Two\nlines"},
    };
    // A missing id answers "ER." plus the id with each underscore as a dot, so "_lead_and_trail_"
    // gives two dots in a row at the start.
    for (const Case& c : cases) {
        EXPECT_EQ(Language::getText(c.id, c.x, c.y), c.expected) << c.id;
    }
}

TEST_F(LanguageTest, RepeatedIdAnswersWithTheFirstItemAndIsReported) {
    load(doc(item("dup", marked("first")) + item("dup", marked("second"))));
    EXPECT_EQ(Language::getText("dup"), "first EN");
    // The size is asserted before the lookup's report is examined: parsing does not merge the two
    // items, only the lookup prefers the first.
    ASSERT_EQ(Language::languageVecData()->size(), 2u);  // the file's list keeps both
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"dup\" repeats"), std::string::npos) << reports[0];
}

TEST_F(LanguageTest, LookupReadsTheLanguageAtEachCall) {
    auto store = std::make_shared<FakeStore>();
    Language::setStore(store);
    load(doc(item("hello", marked("Hello"))));
    const char* expected[] = {"Hello EN", "Hello DE", "Hello FR", "Hello ES",
                              "Hello PT", "Hello IT", "Hello NL", "Hello UK"};
    for (int n = 0; n < 8; ++n) {
        // The number changes with no reload between the lookups, so a text or language remembered
        // from an earlier call would fail here.
        store->lang = n;
        EXPECT_EQ(Language::getText("hello"), expected[n]) << n;
    }
    // The language button steps 7 -> 0 through the store's setter.
    store->setCurrLangNum(store->currLangNum() + 1);
    // The loop left the number at 7, so the setter was given 8 and stored 0.
    EXPECT_EQ(Language::getText("hello"), "Hello EN");
    // A number the store should never hold still reads as English rather than out of bounds.
    store->lang = 12;
    // The 12 was assigned past the setter, which would have turned it into 0, so the range check
    // tested here is the lookup's own.
    EXPECT_EQ(Language::getText("hello"), "Hello EN");
    store->lang = -1;
    EXPECT_EQ(Language::getText("hello"), "Hello EN");
}

TEST_F(LanguageTest, TextsHandedInWithoutAFileServeEveryLanguage) {
    auto store = std::make_shared<FakeStore>();
    // The last language is used on purpose: a single text filed only under number 0 would not be
    // found at 7.
    store->lang = Language::UKRAINIAN;
    Language::setStore(store);
    Language::setTexts({{"lvl", "Level [x]"}, {"empty", ""}});
    EXPECT_EQ(Language::getText("lvl", "4"), "Level 4");
    EXPECT_EQ(Language::getText("empty"), "no text");
    EXPECT_EQ(Language::getText("level_num"), "ER.level.num");
}

// --- parsing ----------------------------------------------------------------------------------

TEST_F(LanguageTest, ElementNamesAreLabelsTheTextsFollowTheirOrder) {
    // The German text sits in <ukr>, the Ukrainian one in <dut>: the numbers follow the texts.
    const std::string xml =
        doc("<textItem identifier=\"settings\"><eng>Settings</eng><ukr>Einstellungen</ukr>"
            "<ger>Paramètres</ger><fra>Ajustes</fra><esp>Configurações</esp>"
            "<por>Impostazioni</por><ita>Instellingen</ita><dut>Налаштування</dut></textItem>");
    auto data = Language::parseLangXML(xml);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].key, "settings");
    ASSERT_EQ(data[0].langVec.size(), 8u);
    // German is number 1 and so reads the second element name, <ukr>; Dutch is number 6 and reads
    // <ita>. Matching tags to languages by their meaning would mix up the columns.
    EXPECT_EQ(data[0].getText(Language::GERMAN), "Einstellungen");
    EXPECT_EQ(data[0].getText(Language::FRENCH), "Paramètres");
    EXPECT_EQ(data[0].getText(Language::DUTCH), "Instellingen");
    EXPECT_EQ(data[0].getText(Language::UKRAINIAN), "Налаштування");

    auto store = std::make_shared<FakeStore>();
    Language::setStore(store);
    // The list is moved away here, so the checks on its contents have to come before this line.
    Language::setLanguageVecData(std::move(data));
    store->lang = Language::GERMAN;
    EXPECT_EQ(Language::getText("settings"), "Einstellungen");
    EXPECT_TRUE(reports.empty());
}

TEST_F(LanguageTest, ChildrenAreReadByNameNotByPosition) {
    // Written in another order and with an unknown extra child: each language still comes from
    // the element of its name.
    const std::string xml =
        doc("<textItem identifier=\"a\"><dut>uk</dut><note>x</note><eng>en</eng><ita>nl</ita>"
            "<por>it</por><esp>pt</esp><fra>es</fra><ger>fr</ger><ukr>de</ukr></textItem>");
    auto data = Language::parseLangXML(xml);
    ASSERT_EQ(data.size(), 1u);
    // The index in the list follows the order of the element names, whatever the order in the
    // document. The unknown <note> takes no slot, so the size stays eight.
    EXPECT_EQ(data[0].langVec,
              (std::vector<std::string>{"en", "de", "fr", "es", "pt", "it", "nl", "uk"}));
}

TEST_F(LanguageTest, TrimmingKeepsInnerLineBreaksAndEntitiesAreDecoded) {
    const std::string xml = doc(
        "<textItem identifier=\"t\"><eng>\n    Your progress will be\n    removed!  \n</eng>"
        "<ukr>a &amp; b &lt;c&gt;</ukr><ger><![CDATA[ raw <b> ]]></ger><fra>\r\nx\r\ny\r\n</fra>"
        "<esp>e</esp><por>p</por><ita>i</ita><dut>d</dut></textItem>");
    auto data = Language::parseLangXML(xml);
    ASSERT_EQ(data.size(), 1u);
    // Only the ends are trimmed. The line break and the four spaces inside the text survive.
    EXPECT_EQ(data[0].langVec[0], "Your progress will be\n    removed!");
    EXPECT_EQ(data[0].langVec[1], "a & b <c>");
    // Inside CDATA the <b> is plain text, not a child element, yet the outer spaces are still
    // trimmed.
    EXPECT_EQ(data[0].langVec[2], "raw <b>");
    // The parser turns each CR LF pair into a single LF before the ends are trimmed.
    EXPECT_EQ(data[0].langVec[3], "x\ny");
}

TEST_F(LanguageTest, MalformedEntriesGetTheirFallBackAndAreReported) {
    // The explicit std::string is needed because two character pointers cannot be added; the
    // additions after it then join strings.
    const std::string xml =
        doc("<textItem><eng>no id</eng></textItem>" +                                  // skipped
            std::string("<textItem identifier=\"\"><eng>empty id</eng></textItem>") +  // skipped
            item("short", {"only English", "nur Deutsch"}) +             // six children missing
            item("blank", {"   ", "x", "x", "x", "x", "x", "x", "x"}) +  // English empty
            item("ok", marked("ok")));
    auto store = std::make_shared<FakeStore>();
    Language::setStore(store);
    load(xml);
    // Five items went in and the two without a usable identifier were dropped. Incomplete or blank
    // items stay, and only their missing languages fall back.
    ASSERT_EQ(Language::languageVecData()->size(), 3u);
    EXPECT_EQ(Language::getText("short"), "only English");
    store->lang = Language::GERMAN;
    EXPECT_EQ(Language::getText("short"), "nur Deutsch");
    store->lang = Language::FRENCH;
    // A language missing from an item gives "no text" rather than borrowing the English text.
    EXPECT_EQ(Language::getText("short"), "no text");
    store->lang = Language::ENGLISH;
    EXPECT_EQ(Language::getText("blank"), "no text");
    EXPECT_EQ(Language::getText("ok"), "ok EN");
    // The item with the empty identifier was not kept, so an empty id counts as missing and the
    // prefix stands alone.
    EXPECT_EQ(Language::getText(""), "ER.");

    // 2 without an id, 6 missing children, 1 empty text.
    ASSERT_EQ(reports.size(), 9u);
    // Item numbers in the messages start at 1. Index 2 is the first of six reports on "short",
    // whose <eng> and <ukr> exist, so <ger> is the first one missing. The report on "blank"
    // follows at index 8.
    EXPECT_NE(reports[0].find("textItem 1 has no identifier"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("textItem 2 has no identifier"), std::string::npos) << reports[1];
    EXPECT_NE(reports[2].find("\"short\" has no <ger>"), std::string::npos) << reports[2];
    EXPECT_NE(reports[8].find("\"blank\" has an empty <eng>"), std::string::npos) << reports[8];
}

TEST_F(LanguageTest, BrokenXmlKeepsWhatCameBeforeTheFault) {
    const std::string xml = doc(item("before", marked("kept")));
    // Cut the document inside the second item.
    const std::string broken = xml.substr(0, xml.size() - std::string("</LocalisedText>").size()) +
                               "<textItem identifier=\"after\"><eng>lost";
    // The text now ends inside an open <eng>, with the item and the root unclosed as well. The
    // complete first item must still be usable.
    load(broken);
    EXPECT_TRUE(Language::isInited());
    EXPECT_EQ(Language::getText("before"), "kept EN");
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports[0].find("not well-formed"), std::string::npos) << reports[0];
}

TEST_F(LanguageTest, DocumentsWithoutTheRootOrWithoutXmlGiveNoTexts) {
    const char* inputs[] = {"", "not xml at all", "<other><textItem identifier=\"a\"/></other>",
                            "\xEF\xBB\xBF", "<LocalisedText"};
    for (const char* input : inputs) {
        // Cleared for each input, so a report from an earlier one cannot satisfy the check below.
        reports.clear();
        auto data = Language::parseLangXML(std::string_view(input));
        EXPECT_TRUE(data.empty()) << input;
        EXPECT_FALSE(reports.empty()) << input;
    }
    // Parsed but empty: lookups give the missing-id form, not "NOT INITED".
    load("<LocalisedText/>");
    // Being initialised depends on a list having been handed over, not on its holding anything.
    EXPECT_EQ(Language::getText("level_num"), "ER.level.num");
}

TEST_F(LanguageTest, ParsesFromADocument) {
    auto d = std::make_shared<pugi::xml_document>();
    // load_string copies its input, so the temporary string may go at the end of this statement
    // while the document stays valid.
    ASSERT_TRUE(d->load_string(doc(item("a", marked("A"))).c_str()));
    auto data = Language::parseLangXML(*d);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].getText(Language::ITALIAN), "A IT");
}

TEST(LanguageData, TextByNumberWithItsFallBack) {
    // Only three texts are given, so 1 tests an empty entry, 3 the first index past the end and -1
    // a negative index. All share the same fall-back.
    LanguageData d("k", {"en", "", "fr"});
    EXPECT_EQ(d.getText(0), "en");
    EXPECT_EQ(d.getText(1), "no text");
    EXPECT_EQ(d.getText(2), "fr");
    EXPECT_EQ(d.getText(3), "no text");
    EXPECT_EQ(d.getText(-1), "no text");
}

// --- language choice ----------------------------------------------------------------------------

TEST(LanguageChoice, DeviceLanguageTable) {
    struct Case {
        std::vector<std::string> preferred;
        int expected;
    };
    // The language part is matched without regard to case and may end at a hyphen, an underscore
    // or the end of the string. Unlisted or too short codes give English, and the search does not
    // move on: "x" followed by "de" is 0.
    const Case cases[] = {
        {{}, 0},           {{""}, 0},         {{"d"}, 0},
        {{"en"}, 0},       {{"en-US"}, 0},    {{"ru-RU"}, 0},
        {{"ja"}, 0},       {{"de"}, 1},       {{"de-DE"}, 1},
        {{"de_AT"}, 1},    {{"DE-CH"}, 1},    {{"fr-CA"}, 2},
        {{"es-419"}, 3},   {{"pt_BR"}, 4},    {{"pt-PT"}, 4},
        {{"it"}, 5},       {{"nl-BE"}, 6},    {{"uk"}, 7},
        {{"uk-UA"}, 7},    {{"ru", "de"}, 0},  // only the first entry counts
        {{"de", "uk"}, 1}, {{"x", "de"}, 0},
    };
    for (const Case& c : cases) {
        // The message tests for an empty list first, because front() on an empty vector is
        // undefined.
        EXPECT_EQ(Language::deviceLanguage(c.preferred), c.expected)
            << (c.preferred.empty() ? std::string("<none>") : c.preferred.front());
    }
}

class LanguageInitTest : public ::testing::Test {
protected:
    void SetUp() override { platform::core::ServiceContext::resetForTests(); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    static std::vector<LanguageData> texts() { return {LanguageData("hello", marked("Hello"))}; }
    // Each test gets its own store but has to install it itself, so that one of them can start
    // without any.
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
};

TEST_F(LanguageInitTest, FirstLaunchTakesTheDeviceLanguageAndWritesTheStore) {
    Language::setStore(store);
    store->updated = false;
    Language::initLanguage(texts(), true, {"de-DE"});
    EXPECT_EQ(store->lang, Language::GERMAN);
    EXPECT_TRUE(store->updated);
    // One write is expected for the language and the flag together, not one for each.
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(Language::getText("hello"), "Hello DE");
}

TEST_F(LanguageInitTest, UkrainianDeviceShowsTheTextsOfTheLastElement) {
    Language::setStore(store);
    Language::initLanguage(Language::parseLangXML(doc(item("hello", marked("Hello")))), true,
                           {"uk"});
    EXPECT_EQ(store->lang, Language::UKRAINIAN);
    EXPECT_EQ(Language::getText("hello"), "Hello UK");
}

TEST_F(LanguageInitTest, LaterLaunchKeepsThePlayersChoice) {
    Language::setStore(store);
    store->lang = Language::ITALIAN;
    store->updated = true;
    // With the launch flag false and the stored flag true, the German device is ignored and
    // nothing is written.
    Language::initLanguage(texts(), false, {"de-DE"});
    EXPECT_EQ(store->lang, Language::ITALIAN);
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(Language::getText("hello"), "Hello IT");
}

TEST_F(LanguageInitTest, LaterLaunchWithLanguageNotUpdatedTakesTheDeviceOnce) {
    Language::setStore(store);
    store->lang = Language::ITALIAN;
    store->updated = false;
    Language::initLanguage(texts(), false, {"pt_BR"});
    EXPECT_EQ(store->lang, Language::PORTUGUESE);
    EXPECT_TRUE(store->updated);
    EXPECT_EQ(store->writes, 1);
    // The next start keeps it, whatever the device says then.
    Language::initLanguage(texts(), false, {"fr"});
    // The first call set the flag, so this one keeps Portuguese although the device now says
    // French. The write count staying at 1 shows that the store was left alone.
    EXPECT_EQ(store->lang, Language::PORTUGUESE);
    EXPECT_EQ(store->writes, 1);
}

TEST_F(LanguageInitTest, FirstLaunchWithAnUnknownOrNoDeviceLanguageIsEnglish) {
    Language::setStore(store);
    // Starting from Dutch makes English a real change; a store left at its initial 0 would pass
    // even if nothing had been done.
    store->lang = Language::DUTCH;
    Language::initLanguage(texts(), true, {"zh-Hans-CN"});
    EXPECT_EQ(store->lang, Language::ENGLISH);
    store->lang = Language::DUTCH;
    // The flag in the store is already true, yet English replaces Dutch again: a first launch
    // overrides the stored flag, and an empty device list counts as English.
    Language::initLanguage(texts(), true, {});
    EXPECT_EQ(store->lang, Language::ENGLISH);
}

TEST_F(LanguageInitTest, WithoutAStoreTheDeviceLanguageIsKeptInMemory) {
    // There is no stored choice to respect, so the device language is taken even though this is
    // not a first launch.
    Language::initLanguage(texts(), false, {"nl-NL"});
    EXPECT_EQ(Language::currLangNum(), Language::DUTCH);
    EXPECT_EQ(Language::getText("hello"), "Hello NL");
    // A store that has gone away is no crash: lookups fall back to the kept number.
    Language::setStore(store);
    store->lang = Language::SPANISH;
    EXPECT_EQ(Language::getText("hello"), "Hello ES");
    store.reset();
    // The test held the only owning reference. Had Language kept the store alive, the answer would
    // still be Spanish; instead it returns to the Dutch number kept from the first call.
    EXPECT_EQ(Language::getText("hello"), "Hello NL");
}

TEST_F(LanguageInitTest, AMissingAssetLeavesTheTextsUnparsed) {
    std::vector<std::string> reports;
    // The handler refers to a local list, so it must not be called after this test returns.
    Language::setMalformedHandler([&](const std::string& m) { reports.push_back(m); });
    Language::setStore(store);
    store->updated = false;
    // The typed null pointer selects the overload that takes a document. It stops before the
    // language choice is saved, so a failed load writes nothing even on a first launch.
    Language::initLanguage(std::shared_ptr<pugi::xml_document>(), true, {"de"});
    EXPECT_FALSE(Language::isInited());
    EXPECT_EQ(Language::getText("hello"), "NOT INITED hello");
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(reports.size(), 1u);
}

// --- the id table -----------------------------------------------------------------------------

TEST(LanguageIds, ConstantsNameTheirIds) {
    EXPECT_STREQ(Language::SETTINGS, "settings");
    EXPECT_STREQ(Language::PRIVACY_SETTINGS, "TXT_privacy_setings");
    EXPECT_STREQ(Language::NO_THANKS, "no_txt");
    // Two constants may share one id. Only the names in the table have to be unique, which the
    // loop below checks through the result of insert.
    EXPECT_STREQ(Language::SantaQuestTitle, Language::NAME_SANTA_QUEST);
    EXPECT_STREQ(Language::TIMER_ENDS_IN, Language::SantaQTimerEnd);
    EXPECT_STREQ(Language::CANCEL, "account_deletion_btn_cancel");
    EXPECT_STREQ(Language::COMPETITION_LEAGUE_6_SHORT, "competition_league_name6_short");
    // Every name in the table is unique, and the table is the constants.
    std::set<std::string> names;
    for (const auto& t : Language::TEXT_IDS) {
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
        EXPECT_STRNE(t.id, "") << t.name;
    }
    EXPECT_EQ(names.size(), std::size(Language::TEXT_IDS));
    EXPECT_TRUE(Language::isPrefixId("pot_state_"));
    EXPECT_TRUE(Language::isPrefixId(Language::PRECOMPLETE_MESSAGE_PREFIX));
    // A prefix id has to match exactly. An id that merely begins with one, such as "pot_state_1",
    // is an ordinary id.
    EXPECT_FALSE(Language::isPrefixId("pot_state_1"));
}

}  // namespace
