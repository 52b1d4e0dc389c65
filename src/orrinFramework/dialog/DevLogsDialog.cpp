/*
 * Builds a developer log panel, slides it in, edits its text through buttons and slides it out
 * again. Creation runs build and then show; hide starts the way out and onHidden, at the end of
 * that slide, detaches the parts. The flags _hiding and _gone guard this one-way course, and the
 * text operations do nothing once _gone is set. Button actions and the end of the slide hold the
 * dialog only weakly, so the caller has to keep the returned pointer for as long as the panel
 * should work.
 */
#include "orrinFramework/dialog/DevLogsDialog.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/Runtime.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/display/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"

namespace orrinFramework::dialog {

using ::platform::display::Event;
using ::platform::display::HAlign;
using ::platform::display::Quad;
using ::platform::display::Sprite;
using ::platform::display::TextField;
using ::platform::display::TextFieldAutoSize;
using ::platform::display::TextFormat;
using ::platform::display::TextOptions;
using ::platform::display::TouchEvent;
using ::platform::display::TouchPhase;
using ::platform::display::VAlign;
using ::platform::tween::Transitions;
using util::DeviceAdapt;

namespace {

constexpr std::uint32_t PANEL_COLOR = 0x1b2633;
constexpr std::uint32_t TEXT_COLOR = 0xe8eef5;
constexpr std::uint32_t BUTTON_COLOR = 0x3d5a78;
// Layout in design units.
constexpr double MARGIN = 40;
constexpr double TITLE_SIZE = 44;
constexpr double TITLE_HEIGHT = 60;
constexpr double LOG_SIZE = 36;
constexpr double BUTTON_WIDTH = 300;
constexpr double BUTTON_HEIGHT = 110;
constexpr double BUTTON_GAP = 40;
constexpr double BUTTON_LABEL_SIZE = 44;
// The log text earns scroll and clear buttons when it is this much short of the panel.
constexpr double SCROLL_MARGIN = 100;

// Text of nothing but white space becomes empty, which is how a blank host name file ends up as
// the fallback name.
std::string trim(std::string s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string formatLocal(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

// 1. Making and showing --------------------------------------------------------------------------

DevLogsDialog::Host DevLogsDialog::Host::ofCurrentRuntime() {
    // With no runtime the three members stay null, and create then refuses the host.
    Host h;
    if (auto* rt = ::platform::app::Runtime::current()) {
        h.nativeStage = rt->nativeOverlay();
        h.stage = rt->stage();
        h.juggler = rt->sharedJuggler();
    }
    return h;
}

std::shared_ptr<DevLogsDialog> DevLogsDialog::create(Data data) {
    return create(std::move(data), Host::ofCurrentRuntime());
}

std::shared_ptr<DevLogsDialog> DevLogsDialog::create(Data data, Host host) {
    // Checked before anything is made, because build, show and hide use all three without testing
    // them.
    if (!host.nativeStage || !host.stage || !host.juggler)
        throw std::logic_error("DevLogsDialog: no native display list to show on");
    auto d = std::make_shared<DevLogsDialog>(std::move(data), std::move(host));
    // Not part of the constructor: build calls weak_from_this, which gives a usable pointer only
    // once a shared_ptr owns the object.
    d->build();
    d->show();
    return d;
}

DevLogsDialog::DevLogsDialog(Data data, Host host)
    : _data(std::move(data)), _host(std::move(host)) {}

// Stops slides that are still running, so the juggler does not go on moving the parts of a
// destroyed dialog. The backdrop is already null after onHidden, hence the separate tests.
DevLogsDialog::~DevLogsDialog() {
    if (_host.juggler) {
        if (_panel)
            _host.juggler->removeTweens(_panel);
        if (_backdrop)
            _host.juggler->removeTweens(_backdrop);
    }
}

std::string DevLogsDialog::buildByLine() {
    std::string name;
    std::ifstream in(::platform::assets::AssetPaths::applicationDirectory() / "assets" /
                     "hostname.txt");
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        name = trim(s.str());
    }
    return "build by " + (name.empty() ? std::string("Anonim") : name);
}

std::string DevLogsDialog::buildDateLine(const std::filesystem::path& file) {
    std::error_code ec;
    auto written = std::filesystem::last_write_time(file, ec);
    // File times count from the file clock's own epoch, so they are converted to system time
    // before formatting. The error code overload keeps a missing file from throwing and selects
    // the device clock instead.
    auto when = ec ? std::chrono::system_clock::time_point(
                         std::chrono::milliseconds(::platform::core::Clock::device().nowMs()))
                   : std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                         std::chrono::file_clock::to_sys(written));
    return "build date: " + formatLocal(when);
}

std::filesystem::path DevLogsDialog::mainFile() {
    std::error_code ec;
    // The link names the running executable on Linux. Where it can't be read the path is empty,
    // and buildDateLine then shows the current time.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

void DevLogsDialog::build() {
    // In the order the panel is made: the build facts, the scale, the backdrop, the panel, the
    // titles, the log text, the buttons.
    std::string by = buildByLine();
    std::string date = buildDateLine(mainFile());
    _width = DeviceAdapt::adaptSize(WIDTH);
    _height = DeviceAdapt::adaptSize(HEIGHT);
    const double stageW = _host.stage->stageWidth(), stageH = _host.stage->stageHeight();

    // The backdrop goes on the stage but the panel on the native list, so the panel is drawn above
    // whatever the stage holds. It starts fully transparent for show to fade in.
    _backdrop = Quad::create(stageW, stageH, 0x000000);
    _backdrop->setAlpha(0);
    _host.stage->addChild(_backdrop);

    _panel = Sprite::create();
    _panel->addChild(Quad::create(_width, _height, PANEL_COLOR));
    // Centred across, with its lower edge exactly at the top of the stage: out of sight until show
    // moves it.
    _panel->setPosition((stageW - _width) / 2, -_height);
    _host.nativeStage->addChild(_panel);

    const double m = DeviceAdapt::adaptSize(MARGIN);
    const double titleH = DeviceAdapt::adaptSize(TITLE_HEIGHT);
    TextFormat title("_sans", DeviceAdapt::adaptSize(TITLE_SIZE), TEXT_COLOR, HAlign::Left,
                     VAlign::Center);
    TextOptions oneLine;
    oneLine.wordWrap = false;
    _buildBy = TextField::create(_width - 2 * m, titleH, by, title, oneLine);
    _buildBy->setPosition(m, m);
    _panel->addChild(_buildBy);
    _buildDate = TextField::create(_width - 2 * m, titleH, date, title, oneLine);
    _buildDate->setPosition(m, m + titleH);
    _panel->addChild(_buildDate);

    // The log grows downwards from under the titles and is cut off above the buttons.
    const double logTop = m + 2 * titleH + m / 2;
    const double buttonsTop = _height - m - DeviceAdapt::adaptSize(BUTTON_HEIGHT);
    auto logArea = Sprite::create();
    logArea->setPosition(m, logTop);
    // In design units the log starts at 40 + 120 + 20 = 180 and the buttons at 1600 - 40 - 110 =
    // 1450, which leaves a clip height of 1450 - 180 - 20 = 1250.
    logArea->setClipRect(
        ::platform::display::Rectangle{0, 0, _width - 2 * m, buttonsTop - logTop - m / 2});
    TextFormat body("_sans", DeviceAdapt::adaptSize(LOG_SIZE), TEXT_COLOR, HAlign::Left,
                    VAlign::Top);
    TextOptions wrapped;
    wrapped.wordWrap = true;
    // The field is created 1 high and grows with its text; the button test below relies on that
    // measured height.
    wrapped.autoSize = TextFieldAutoSize::Vertical;
    _text = TextField::create(_width - 2 * m, 1, _data.description, body, wrapped);
    logArea->addChild(_text);
    _panel->addChild(logArea);

    // The dialog owns the buttons and the buttons own these actions, so a strong pointer here
    // would form a cycle and keep the dialog alive for good.
    std::weak_ptr<DevLogsDialog> weak = weak_from_this();
    auto bind = [weak](void (DevLogsDialog::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock())
                ((*self).*method)();
        };
    };
    addButton("OK", bind(&DevLogsDialog::onOk));
    // Decided once, from the opening text: at 1500 design units or more of 1600 the two buttons
    // appear. Entries logged later don't add them.
    if (_text->height() >= _height - DeviceAdapt::adaptSize(SCROLL_MARGIN)) {
        addButton("scroll", bind(&DevLogsDialog::onScrollPressed));
        addButton("clear", bind(&DevLogsDialog::onClearPressed));
    }
    if (_data.onLog)
        addButton("log", bind(&DevLogsDialog::onLogPressed));
    // Comes after the last addButton, since the position of the row depends on how many buttons
    // there are.
    layoutButtons();
}

void DevLogsDialog::addButton(const std::string& label, std::function<void()> action) {
    const double w = DeviceAdapt::adaptSize(BUTTON_WIDTH),
                 h = DeviceAdapt::adaptSize(BUTTON_HEIGHT);
    auto b = Sprite::create();
    b->setName(label);
    b->addChild(Quad::create(w, h, BUTTON_COLOR));
    TextOptions oneLine;
    oneLine.wordWrap = false;
    b->addChild(TextField::create(
        w, h, label, TextFormat("_sans", DeviceAdapt::adaptSize(BUTTON_LABEL_SIZE), TEXT_COLOR),
        oneLine));
    // A plain pointer, as a sprite whose own listener held it strongly would never be freed. The
    // listener lives no longer than the sprite needs it.
    Sprite* raw = b.get();
    b->addEventListener(Event::TOUCH, [raw, action = std::move(action)](Event& e) {
        auto& t = static_cast<TouchEvent&>(e);
        // Acts when the touch ends, not when it begins.
        if (t.getTouch(raw, TouchPhase::Ended))
            action();
    });
    _buttons.push_back(b);
    _panel->addChild(b);
}

void DevLogsDialog::layoutButtons() {
    const double w = DeviceAdapt::adaptSize(BUTTON_WIDTH), gap = DeviceAdapt::adaptSize(BUTTON_GAP);
    // Four buttons take 4 x 300 + 3 x 40 = 1320 of 1536 design units, so the first stands at 108
    // and the next ones follow every 340. "OK" is always added first, so the count is at least 1
    // and the unsigned subtraction can't wrap.
    const double total = _buttons.size() * w + (_buttons.size() - 1) * gap;
    double x = (_width - total) / 2;
    const double y =
        _height - DeviceAdapt::adaptSize(MARGIN) - DeviceAdapt::adaptSize(BUTTON_HEIGHT);
    for (auto& b : _buttons) {
        b->setPosition(x, y);
        x += w + gap;
    }
}

void DevLogsDialog::show() {
    const double stageH = _host.stage->stageHeight();
    _host.juggler->tween(_backdrop, SLIDE_TIME, {{"alpha", BACKDROP_ALPHA}});
    // Resting at half the difference centres the panel; on a stage lower than the panel this is
    // negative and both ends overhang equally.
    _host.juggler->tween(_panel, SLIDE_TIME, {{"y", (stageH - _height) / 2}},
                         {.transition = std::string(Transitions::EASE_OUT_BACK)});
}

// 2. The log -------------------------------------------------------------------------------------

void DevLogsDialog::log(const std::string& entry) {
    if (_gone || !_text)
        return;
    // The whole text is set anew, and the field grows downwards behind the clip, so the oldest
    // lines stay in view until scrolled away.
    _text->setText(_text->text() + "\n• " + entry);
}

const std::string& DevLogsDialog::logText() const {
    static const std::string empty;
    return _text ? _text->text() : empty;
}

// The first line goes, so the later ones come into view.
void DevLogsDialog::onScrollPressed() {
    if (_gone || !_text)
        return;
    const std::string& t = _text->text();
    auto cut = t.find_first_of("\r\n");
    // "a\nb\nc" becomes "b\nc", and text without a line break becomes empty. A line here ends at a
    // break character, not where the field wraps.
    _text->setText(cut == std::string::npos ? std::string() : t.substr(cut + 1));
    if (_data.onScroll)
        _data.onScroll();
}

void DevLogsDialog::onClearPressed() {
    if (_gone || !_text)
        return;
    _text->setText("");
    // Called after the text is emptied, so the callback may log a fresh entry that stays.
    if (_data.onClear)
        _data.onClear();
}

void DevLogsDialog::onLogPressed() {
    if (_data.onLog)
        _data.onLog();
    // Hides after the callback, so the callback still finds the panel in place.
    hide();
}

void DevLogsDialog::onOk() {
    // The buttons go before the slide starts, so nothing can be pressed on the way out.
    removeButtons();
    hide();
}

void DevLogsDialog::removeButtons() {
    for (auto& b : _buttons)
        b->removeFromParent(true);
    _buttons.clear();
}

// 3. Hiding --------------------------------------------------------------------------------------

void DevLogsDialog::hide() {
    if (_hiding || _gone)
        return;
    _hiding = true;
    // Hiding may begin while the panel is still sliding in; without this the old and new tweens
    // would both drive y and alpha.
    _host.juggler->removeTweens(_panel);
    _host.juggler->removeTweens(_backdrop);
    _host.juggler->tween(_backdrop, SLIDE_TIME, {{"alpha", 0}});
    std::weak_ptr<DevLogsDialog> weak = weak_from_this();
    _host.juggler->tween(
        _panel, SLIDE_TIME, {{"y", _host.stage->stageHeight()}},
        {.transition = std::string(Transitions::EASE_IN_BACK), .onComplete = [weak] {
             if (auto self = weak.lock())
                 self->onHidden();
         }});
}

void DevLogsDialog::onHidden() {
    // Set before the parts are released, so log and the button handlers turn back instead of
    // touching a null field.
    _gone = true;
    _hiding = false;
    _host.juggler->removeTweens(_panel);
    _host.juggler->removeTweens(_backdrop);
    // The panel is only detached and its pointer stays set, whereas backdrop() returns null from
    // here on.
    _panel->removeFromParent();
    _backdrop->removeFromParent(true);
    _backdrop.reset();
    removeButtons();
    _buildBy.reset();
    _buildDate.reset();
    _text.reset();
}

// 4. What tests and tools read -------------------------------------------------------------------

std::shared_ptr<Sprite> DevLogsDialog::button(const std::string& label) const {
    for (const auto& b : _buttons)
        if (b->name() == label && b->parent())
            return b;
    return nullptr;
}

std::vector<std::string> DevLogsDialog::buttonLabels() const {
    std::vector<std::string> out;
    for (const auto& b : _buttons)
        out.push_back(b->name());
    return out;
}

std::vector<std::string> DevLogsDialog::titleLines() const {
    // Empty once onHidden has released the two fields.
    if (!_buildBy || !_buildDate)
        return {};
    return {_buildBy->text(), _buildDate->text()};
}

}  // namespace orrinFramework::dialog
