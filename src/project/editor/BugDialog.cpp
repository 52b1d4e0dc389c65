/*
 * Turns an error record into text lines and shows them in a panel that drops in over a darkened
 * stage. create() makes the object and then builds it, because the callbacks need a shared owner
 * to take weak pointers from. OK starts the closing slide, whose end only detaches the content
 * from its parent; destroy() later frees what was detached.
 */
#include "project/editor/BugDialog.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/BugButton.h"
#include "project/util/TextUtil.h"

namespace project::editor {

using orrinFramework::motion::MainJuggler;
using orrinFramework::util::DynamicValue;
using platform::tween::Transitions;

namespace {

constexpr double TITLE_Y = 20;
constexpr double TITLE_SIZE = 90;
constexpr double EXPLANATION_Y = 100;
constexpr double EXPLANATION_SIZE = 60;
constexpr double FIRST_ENTRY_Y = 240;
constexpr double ENTRY_X = 10;
constexpr double ENTRY_GAP = 20;
constexpr double ENTRY_SIZE = 40;
constexpr double ENTRY_MARGIN = 20;  // added to an entry's width when it is scaled to fit
constexpr int OK_WIDTH = 300;
constexpr int OK_HEIGHT = 150;
constexpr double OK_SIZE = 90;
constexpr double OK_BOTTOM = 20;

// Gives an empty string for an absent key or a record that is not an object, so a malformed record
// still produces its labelled lines.
std::string field(const nlohmann::json& record, std::string_view key) {
    if (!record.is_object() || DynamicValue::isAbsent(record, key))
        return "";
    return DynamicValue::toText(DynamicValue::get(record, key));
}

// Pieces between any of the separators.
std::vector<std::string> split(const std::string& text, const char* separators) {
    // Empty pieces are kept: "a=1&&b=2" gives three, the middle one empty, and a text without
    // separators comes back as one piece.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find_first_of(separators, start);
        out.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> BugDialog::entriesOf(const nlohmann::json& record) {
    std::vector<std::string> out;
    out.push_back("version: " + field(record, "version"));
    std::string player = "none";
    // The player is a nested object; if it is missing, of another type or has an empty objectId,
    // the line reads "none".
    if (record.is_object() && record.contains("playerId") && record["playerId"].is_object())
        if (const auto id = field(record["playerId"], "objectId"); !id.empty())
            player = id;
    out.push_back("playerId: " + player);
    out.push_back("errorId: " + field(record, "errorId"));
    out.push_back("name: " + field(record, "name"));
    out.push_back("message: " + field(record, "message"));
    out.push_back("stacktrace: " + field(record, "stacktrace"));
    const std::string description = field(record, "description");
    // Splitting an empty text would still give one piece and so a stray ": " line.
    if (description.empty())
        return out;
    std::size_t count = 0;
    // Pairs joined by "&"; the error context joins its pairs by tabs, so those are cut too.
    for (const auto& pair : split(description, "&\t")) {
        // Counted before the test, so exactly MAX_DESCRIPTION_ENTRIES pieces pass and the next one
        // ends the loop. Empty pieces count too.
        if (++count > MAX_DESCRIPTION_ENTRIES)
            break;
        // Cuts at the first "=" only: "url=a=b" gives key "url" and value "a=b". Without "=", the
        // whole piece becomes the key and the value stays empty.
        const auto eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        out.push_back(key + ": " + value);
    }
    return out;
}

std::shared_ptr<BugDialog> BugDialog::create(const nlohmann::json& record) {
    auto dialog = std::make_shared<BugDialog>(record);
    dialog->build();
    return dialog;
}

BugDialog::BugDialog(nlohmann::json record) : _record(std::move(record)) {}

void BugDialog::build() {
    createContent(app().appRoot);
    const double stageW = Main::stageWidth;
    const double stageH = Main::stageHeight;
    _cover = platform::display::Quad::create(stageW, stageH, 0x000000);
    // Starts fully transparent, so the tween below darkens the stage gradually.
    _cover->setAlpha(0);
    content->addChild(_cover);
    MainJuggler::get().tween(_cover, TIME, {{"alpha", COVER_ALPHA}});

    const double w = adaptSize(PANEL_WIDTH);
    const double h = adaptSize(PANEL_HEIGHT);
    _panel = platform::display::Sprite::create();
    _panel->addChild(platform::display::Quad::create(w, h, PANEL_COLOR));
    content->addChild(_panel);

    using util::TextUtil;
    if (auto title = TextUtil::createTxt(PANEL_WIDTH / 2, static_cast<int>(TITLE_Y), TITLE,
                                         TextUtil::ZA_DOD_MAIN, TITLE_SIZE, "center"))
        _panel->addChild(title);
    if (auto text =
            TextUtil::createTxt(PANEL_WIDTH / 2, static_cast<int>(EXPLANATION_Y), EXPLANATION,
                                TextUtil::ZA_DOD_MAIN, EXPLANATION_SIZE, "center"))
        _panel->addChild(text);

    // The running top edge of the next entry; it moves on only for entries that were really
    // created, so a skipped line leaves no gap.
    double y = adaptSize(FIRST_ENTRY_Y);
    for (const auto& line : entriesOf(_record)) {
        auto entry = TextUtil::createTxt(static_cast<int>(ENTRY_X), 0, line, TextUtil::ZA_DOD_MAIN,
                                         ENTRY_SIZE, "left");
        if (!entry)
            continue;
        if (entry->width() > w)
            entry->setScale(w / (entry->width() + adaptSize(ENTRY_MARGIN)));
        entry->setY(y);
        // Read after the scaling, so a shrunk line takes up only its reduced height.
        y += entry->height() + adaptSize(ENTRY_GAP);
        _panel->addChild(entry);
        _entries.push_back(std::move(entry));
    }

    // The panel keeps the button and the button keeps this callback, so a strong pointer here
    // would tie the dialog's lifetime to its own child.
    const std::weak_ptr<BugDialog> weak = std::static_pointer_cast<BugDialog>(shared_from_this());
    _ok = buttons::BugButton::create(
        platform::display::Point{(w - adaptSize(OK_WIDTH)) / 2,
                                 h - adaptSize(OK_BOTTOM) - adaptSize(OK_HEIGHT)},
        "OK",
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onOk();
        },
        OK_WIDTH, OK_HEIGHT, OK_SIZE);
    _panel->addChild(_ok);

    _panel->setX((stageW - w) / 2);
    // The panel's bottom edge rests on the top of the stage, just out of sight, before it slides
    // to the middle.
    _panel->setY(-h);
    MainJuggler::get().tween(_panel, TIME, {{"y", (stageH - h) / 2}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK)});
}

void BugDialog::onOk() {
    // A second tap during the slide must not restart it.
    if (_closing || isDisposed)
        return;
    _closing = true;
    auto& clock = MainJuggler::get();
    // The opening tweens may still be running and would pull the same alpha and y the other way.
    clock.removeTweens(_cover);
    clock.removeTweens(_panel);
    clock.tween(_cover, TIME, {{"alpha", 0}});
    const std::weak_ptr<BugDialog> weak = std::static_pointer_cast<BugDialog>(shared_from_this());
    // Ends with the panel's top edge at the bottom of the stage, fully out of view.
    clock.tween(_panel, TIME, {{"y", Main::stageHeight}},
                {.transition = std::string(Transitions::EASE_IN_BACK), .onComplete = [weak] {
                     if (auto self = weak.lock(); self && !self->isDisposed)
                         self->onSlidOut();
                 }});
}

void BugDialog::onSlidOut() {
    auto& clock = MainJuggler::get();
    // Detaches the content but does not dispose of the view: the fields and entries stay readable
    // until destroy().
    clock.removeTweens(_cover);
    clock.removeTweens(_panel);
    if (content)
        content->removeFromParent();
}

void BugDialog::destroy() {
    if (isDisposed)
        return;
    auto& clock = MainJuggler::get();
    // Tweens go first, so the clock no longer moves objects that are about to be disposed of.
    if (_cover)
        clock.removeTweens(_cover);
    if (_panel)
        clock.removeTweens(_panel);
    if (_ok)
        _ok->destroy();
    _ok.reset();
    _entries.clear();
    // Noted before View::destroy(), while the content still shows whether the closing slide took
    // it off its parent. The extra reference keeps it alive for the clean-up below.
    const bool detached = content && !content->parent();
    auto keep = content;
    View::destroy();
    if (detached && keep) {
        keep->removeChildren(0, -1, true);
        keep->dispose();
    }
}

}  // namespace project::editor
