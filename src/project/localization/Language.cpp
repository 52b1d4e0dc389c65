/*
 * Answers a text id with its text in the current language, filling in up to two values, from a
 * table read out of an XML document. parseLangXML turns the document into LanguageData and reports
 * faults as it goes; setLanguageVecData stores that list with an index by id, and getText reads
 * both. The list, the index, the store and the handler share one State held by the service
 * context. setStore has to come before initLanguage if the device's language is to reach the
 * store; otherwise it is kept in State.
 */
#include "project/localization/Language.h"

#include <map>
#include <pugixml.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace project::localization {

namespace {

constexpr std::string_view LOG_TAG = "Language";

struct State {
    // Replaced as a whole and never changed in place, so a caller holding the pointer from
    // languageVecData keeps a complete older list.
    std::shared_ptr<const std::vector<LanguageData>> data;
    // First item of each id, so a repeated id answers with its first item as a search from the
    // start would.
    std::map<std::string, std::size_t, std::less<>> firstById;
    std::weak_ptr<ILanguageStore> store;
    int ownLangNum = Language::ENGLISH;
    Language::MalformedHandler onMalformed;
};

struct StateSlot {
    State s;
};
// Registered during static initialisation, so that ServiceContext::reset<Language>() drops the
// whole slot at once: texts, index, store, handler and number.
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset<Language>(
    [] { platform::core::ServiceContext::current().drop<StateSlot>(); });

State& state() {
    return platform::core::ServiceContext::current().get<StateSlot>().s;
}

void reportMalformed(const std::string& message) {
    platform::core::Log::warning(LOG_TAG, message);
    if (state().onMalformed)
        state().onMalformed(message);
}

// Puts x and y in place of the "[x]" and "[y]" markers of the text itself, in one pass: a
// value that holds a marker stays as given.
std::string fillIn(std::string_view text, const std::optional<std::string>& x,
                   const std::optional<std::string>& y) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[' && i + 2 < text.size() && text[i + 2] == ']') {
            const char m = text[i + 1];
            const std::optional<std::string>* with = m == 'x' ? &x : m == 'y' ? &y : nullptr;
            // An absent value falls through and its marker is copied character by character; a
            // given empty string adds nothing but still skips the three characters.
            if (with && with->has_value()) {
                out += **with;
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// ASCII whitespace only, whatever the locale. The bytes of multi-byte UTF-8 characters do not
// match, so trimming cannot cut into one.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// The element's own text: its text and CDATA children joined (markup inside a text is not part
// of the format and is skipped).
std::string ownText(const pugi::xml_node& element) {
    std::string out;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        }
    }
    return out;
}

// An id as the error reports quote it: cut short, since a damaged file may hold anything.
std::string quoted(const std::string& id) {
    constexpr std::size_t MAX = 60;
    return "\"" + (id.size() <= MAX ? id : id.substr(0, MAX) + "...") + "\"";
}

}  // namespace

// --- 1. languages ---------------------------------------------------------------------------

int Language::languageNumberOf(std::string_view code) {
    static constexpr std::pair<std::string_view, int> CODES[] = {
        {"de", GERMAN},  {"fr", FRENCH}, {"es", SPANISH},  {"pt", PORTUGUESE},
        {"it", ITALIAN}, {"nl", DUTCH},  {"uk", UKRAINIAN}};
    if (code.size() != 2)
        return ENGLISH;
    // The table holds lower-case codes, so "DE" has to become "de" before it can match and give 1.
    // "en" is not listed and reaches the final ENGLISH.
    std::string lower(code);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [name, number] : CODES)
        if (lower == name)
            return number;
    return ENGLISH;
}

int Language::deviceLanguage(const std::vector<std::string>& preferredLanguages) {
    if (preferredLanguages.empty())
        return ENGLISH;
    const std::string& first = preferredLanguages.front();
    if (first.size() < 2)
        return ENGLISH;
    return languageNumberOf(std::string_view(first).substr(0, 2));
}

// --- 2. text ids ----------------------------------------------------------------------------

bool Language::isPrefixId(std::string_view id) {
    for (const char* p : PREFIX_IDS)
        if (id == p)
            return true;
    return false;
}

// --- 3. lookup ------------------------------------------------------------------------------

std::string Language::getText(std::string_view id, const std::optional<std::string>& x,
                              const std::optional<std::string>& y) {
    const State& s = state();
    if (!s.data)
        return NOT_INITED_PREFIX + std::string(id);
    auto it = s.firstById.find(id);
    if (it == s.firstById.end()) {
        std::string out = MISSING_PREFIX + std::string(id);
        // The prefix holds no underscore, so running over the whole string changes just the id:
        // "level_num" reads "ER.level.num".
        for (char& c : out)
            if (c == '_')
                c = '.';
        return out;
    }
    // currLangNum answers 0 to 7, which matches the eight texts that parseLangXML and setTexts
    // give an item.
    return fillIn((*s.data)[it->second].getText(currLangNum()), x, y);
}

// --- 4. the parsed file ---------------------------------------------------------------------

std::vector<LanguageData> Language::parseLangXML(const pugi::xml_document& doc) {
    std::vector<LanguageData> out;
    pugi::xml_node root = doc.child("LocalisedText");
    if (!root) {
        reportMalformed("localization: no LocalisedText root element; no texts read");
        return out;
    }
    std::map<std::string, std::size_t, std::less<>> seen;
    std::size_t position = 0;
    for (pugi::xml_node item : root.children("textItem")) {
        // Skipped items count too, so the reports name an item's place in the document, counted
        // from 1, which may differ from its index in out.
        ++position;
        if (position > MAX_TEXT_ITEMS) {
            reportMalformed("localization: more than " + std::to_string(MAX_TEXT_ITEMS) +
                            " textItems; the rest are not read");
            break;
        }
        pugi::xml_attribute identifier = item.attribute("identifier");
        std::string key = identifier ? std::string(identifier.value()) : std::string();
        if (key.empty()) {
            reportMalformed("localization: textItem " + std::to_string(position) +
                            " has no identifier; it is skipped");
            continue;
        }
        std::vector<std::string> texts;
        texts.reserve(LANGUAGE_COUNT);
        for (int n = 0; n < LANGUAGE_COUNT; ++n) {
            const char* name = ELEMENT_NAMES[static_cast<std::size_t>(n)];
            pugi::xml_node element = item.child(name);
            if (!element) {
                reportMalformed("localization: " + quoted(key) + " has no <" + name +
                                "> text; it shows \"no text\"");
                // The empty text holds this language's place; without it the later texts would
                // move down one language number.
                texts.emplace_back();
                continue;
            }
            texts.push_back(trimmed(ownText(element)));
            if (texts.back().empty()) {
                reportMalformed("localization: " + quoted(key) + " has an empty <" + name +
                                "> text; it shows \"no text\"");
            }
        }
        // emplace leaves the first position in the map, which the report quotes. A repeated item
        // is still added to out; the index built by setLanguageVecData is what makes the first one
        // answer.
        auto [at, inserted] = seen.emplace(key, position);
        if (!inserted) {
            reportMalformed("localization: " + quoted(key) + " repeats textItem " +
                            std::to_string(at->second) + " at textItem " +
                            std::to_string(position) + "; the first one answers");
        }
        out.emplace_back(std::move(key), std::move(texts));
    }
    return out;
}

std::vector<LanguageData> Language::parseLangXML(std::string_view xmlText) {
    // Checked before parsing, so that an oversized text costs no tree.
    if (xmlText.size() > MAX_FILE_BYTES) {
        reportMalformed("localization: the file is longer than " + std::to_string(MAX_FILE_BYTES) +
                        " bytes; no texts read");
        return {};
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!result) {
        // What was read before the fault is still a usable tree: keep those texts, so the
        // player sees most of the game in words rather than every text as an id.
        reportMalformed("localization: the file is not well-formed XML (" +
                        std::string(result.description()) + " at byte " +
                        std::to_string(result.offset) + "); texts after it are missing");
    }
    // Reached after a failed parse as well. When the fault came before the root element, this call
    // adds a report of its own and gives an empty list.
    return parseLangXML(doc);
}

void Language::setLanguageVecData(std::vector<LanguageData> data) {
    State& s = state();
    // The index holds positions in this very list, so the two are stored together, and it is built
    // before data is moved away. emplace keeps an existing entry: for an id at 3 and again at 9 it
    // holds 3.
    std::map<std::string, std::size_t, std::less<>> firstById;
    for (std::size_t i = 0; i < data.size(); ++i)
        firstById.emplace(data[i].key, i);
    s.firstById = std::move(firstById);
    // Even an empty list makes data non-null, so lookups then answer with "ER." instead of "NOT
    // INITED ".
    s.data = std::make_shared<const std::vector<LanguageData>>(std::move(data));
}

void Language::initLanguage(std::vector<LanguageData> data, bool isFirstLaunch,
                            const std::vector<std::string>& preferredLanguages) {
    setLanguageVecData(std::move(data));
    State& s = state();
    std::shared_ptr<ILanguageStore> store = s.store.lock();
    if (store) {
        // The stored choice stands once languageUpdated is true; clearing that flag makes the next
        // start take the device's language again. The number and the flag are both set before
        // write, so that one write covers them.
        if (isFirstLaunch || !store->languageUpdated()) {
            store->setCurrLangNum(deviceLanguage(preferredLanguages));
            store->setLanguageUpdated(true);
            store->write();
        }
    } else {
        // Nowhere to keep a choice: every start is a first one.
        s.ownLangNum = deviceLanguage(preferredLanguages);
    }
}

void Language::initLanguage(const std::shared_ptr<pugi::xml_document>& doc, bool isFirstLaunch,
                            const std::vector<std::string>& preferredLanguages) {
    if (!doc) {
        reportMalformed(
            "localization: the asset \"localization\" is missing; texts show as "
            "\"NOT INITED\" ids");
        // Leaves the language number untouched as well, and texts kept from an earlier call stay.
        return;
    }
    initLanguage(parseLangXML(*doc), isFirstLaunch, preferredLanguages);
}

std::shared_ptr<const std::vector<LanguageData>> Language::languageVecData() {
    return state().data;
}

void Language::setTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<LanguageData> data;
    data.reserve(texts.size());
    // The text is repeated for all eight language numbers, so the current language makes no
    // difference to the answer.
    for (const auto& [id, text] : texts)
        data.emplace_back(id, std::vector<std::string>(LANGUAGE_COUNT, text));
    setLanguageVecData(std::move(data));
}

bool Language::isInited() {
    return state().data != nullptr;
}

// --- 5. language number and reports ---------------------------------------------------------

void Language::setStore(std::weak_ptr<ILanguageStore> store) {
    state().store = std::move(store);
}

int Language::currLangNum() {
    const State& s = state();
    // A living store wins over the number kept here. The kept one is set only when initLanguage
    // runs without a store, so it is still ENGLISH if the store was there then and goes away
    // later.
    int n = s.ownLangNum;
    if (std::shared_ptr<ILanguageStore> store = s.store.lock())
        n = store->currLangNum();
    // The result selects one of an item's eight texts, so a stored 8 or -1 answers 0 here; the
    // store itself is not corrected.
    return (n >= 0 && n < LANGUAGE_COUNT) ? n : ENGLISH;
}

void Language::setMalformedHandler(MalformedHandler handler) {
    state().onMalformed = std::move(handler);
}

}  // namespace project::localization
