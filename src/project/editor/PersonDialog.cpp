/*
 * Shows a fixed list of names as check boxes, lets one be chosen and saves it as personId. build()
 * lays out the panel and sends each box's touches to choose(), which keeps at most one box as
 * _selected. save() either shows a message that fades by itself or stores the name, renews the
 * level browser if that is the current screen, and closes the dialog. The callbacks hold the
 * dialog weakly and check isDisposed, since a touch or a tween may end after it is gone.
 */
#include "project/editor/PersonDialog.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/data/AppData.h"
#include "project/editor/CheckBox.h"
#include "project/editor/DeveloperText.h"
#include "project/preloader/ScreenNames.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/ButtonUtil.h"

namespace project::editor {

using orrinFramework::motion::MainJuggler;

namespace {

// Kept in the service context under its own type, so the screen maker belongs to the current
// context and not to one dialog. It stays empty until setLevelBrowserMaker() is called.
struct Maker {
    PersonDialog::ScreenMaker make;
};

Maker& maker() {
    return platform::core::ServiceContext::current().get<Maker>();
}

constexpr double TITLE_X = 440;
constexpr double TITLE_Y = 60;
constexpr double TITLE_SIZE = 30;
// The left edges of the two columns. With five rows each there is room for ten names; an eleventh
// would index past this array.
constexpr double COLUMN_X[] = {54, 454};
constexpr double FIRST_ROW_Y = 168;
constexpr double ROW_STEP = 100;
constexpr int ROWS = 5;
constexpr int SAVE_WIDTH = 300;
constexpr double SAVE_X = 500;
constexpr double SAVE_Y = 720;
constexpr double INVALID_X = 240;
constexpr double INVALID_Y = 740;
constexpr double INVALID_SIZE = 30;

}  // namespace

void PersonDialog::setLevelBrowserMaker(ScreenMaker make) {
    maker().make = std::move(make);
}

void PersonDialog::build() {
    _dWidth = static_cast<int>(adapt(PANEL_WIDTH));
    _dHeight = static_cast<int>(adapt(PANEL_HEIGHT));
    createBlackBack();
    createPanel();
    if (const auto& atlas = app().commonAtlas) {
        if (auto texture = atlas->getTexture("blackBack")) {
            auto back = platform::display::Image::create(std::move(texture));
            back->setWidth(_dWidth);
            back->setHeight(_dHeight);
            _panel->addChild(back);
        }
    }
    _panel->setX((Main::stageWidth - _dWidth) / 2);
    _panel->setY((Main::stageHeight - _dHeight) / 2);

    auto title = DeveloperText::create(TITLE, TITLE_SIZE, 0xFFFFFF, PANEL_WIDTH - 40);
    title->alignPivot();
    title->setPosition(adapt(TITLE_X), adapt(TITLE_Y));
    _panel->addChild(title);

    const std::weak_ptr<PersonDialog> weak = weakSelf<PersonDialog>();
    for (std::size_t i = 0; i < PERSONS.size(); ++i) {
        // Names fill the first column from top to bottom and then the second: index 7 gives column
        // 1 and row 2, so x = 454 and y = 168 + 2 * 100 = 368.
        const double x = COLUMN_X[i / ROWS];
        const double y = FIRST_ROW_Y + ROW_STEP * static_cast<double>(i % ROWS);
        auto box = CheckBox::create(platform::display::Point{x, y}, PERSONS[i]);
        // The box owns the event that holds this listener, so the box too is captured weakly; a
        // strong pointer would make it own itself.
        const std::weak_ptr<CheckBox> weakBox = box;
        box->touchEvent->addListener([weak, weakBox] {
            auto self = weak.lock();
            auto tapped = weakBox.lock();
            if (self && tapped && !self->isDisposed)
                self->choose(tapped);
        });
        _panel->addChild(box->content);
        _boxes.push_back(std::move(box));
    }

    _saveButton = util::ButtonUtil::createTextButton(
        SAVE_WIDTH, "Save", platform::display::Point{SAVE_X, SAVE_Y}, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->save();
        });
    _panel->addChild(_saveButton);
    _isResponsive = true;  // nothing slides in
}

void PersonDialog::choose(const std::shared_ptr<CheckBox>& box) {
    // A touch on the box already chosen changes nothing here, so a choice can be moved to another
    // box but not taken back.
    if (!box || box == _selected)
        return;
    if (_selected)
        _selected->unSelect();
    _selected = box;
    _selected->select();
}

void PersonDialog::save() {
    if (isDisposed)
        return;
    if (!_selected) {
        showInvalid();
        return;
    }
    if (const auto& data = appData()) {
        data->personId = _selected->name;
        data->write();
    }
    // Only the level browser is rebuilt, and only after personId has been stored, so the fresh
    // screen is made with the new value in place. With no maker set, or when it returns nothing,
    // the current screen stays.
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen &&
        screens->currentScreen->name == preloader::ScreenNames::LEVELS && maker().make)
        if (auto fresh = maker().make())
            app().changeScreen(std::move(fresh));
    // Changing the screen may already have disposed of this dialog, so the flag is checked again
    // before closing.
    if (!isDisposed)
        onRemove();  // at once, without sliding out
}

// The text may be 500 - 240 - 10 = 250 units wide. It stands for INVALID_SHOW_TIME, fades for
// INVALID_FADE_TIME and is then removed; pressing Save meanwhile does not restart the time.
void PersonDialog::showInvalid() {
    if (_error)
        return;  // already showing
    // Squeezed into the room left of Save.
    _error = DeveloperText::create(INVALID, INVALID_SIZE, INVALID_COLOR,
                                   static_cast<int>(SAVE_X - INVALID_X) - 10);
    _error->setPosition(adapt(INVALID_X), adapt(INVALID_Y));
    _panel->addChild(_error);
    const std::weak_ptr<PersonDialog> weak = weakSelf<PersonDialog>();
    MainJuggler::get().tween(_error, INVALID_FADE_TIME, {{"alpha", 0}},
                             {.delay = INVALID_SHOW_TIME, .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->removeInvalid();
                              }});
}

// Reached from the end of the fade and from destroy(). The tween is taken off the juggler before
// the text is released, so it does not go on working on a removed object.
void PersonDialog::removeInvalid() {
    if (!_error)
        return;
    MainJuggler::get().removeTweens(_error);
    _error->removeFromParent(true);
    _error.reset();
}

void PersonDialog::destroy() {
    if (isDisposed)
        return;
    // The message goes first, while the dialog is still whole, which also cancels its pending
    // tween. The boxes and the button follow before the base class takes down the rest.
    removeInvalid();
    for (const auto& box : _boxes)
        box->destroy();
    _boxes.clear();
    _selected.reset();
    if (_saveButton)
        _saveButton->destroy();
    _saveButton.reset();
    Dialog::destroy();
}

}  // namespace project::editor
