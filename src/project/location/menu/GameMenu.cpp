/*
 * Lays out and runs the in-level menu: side strips, pause button, star bar, booster column, and
 * either the level number or the gift quest's decorations. init() makes the pieces once, then
 * refresh() computes a Layout from the screen and the timer's side and applies it, so a later
 * refresh can move the menu to the other side. Pieces live under `content` or its child
 * `rightPanel`, and the pause button and bar change parent with the side. The icons and the bar
 * are held by the level, so the code reads them from there each time. `selectedBonusIcon` records
 * which booster is armed and drives the shades and the sign.
 */
#include "project/location/menu/GameMenu.h"

#include <cmath>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/LevelLayers.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/menu/Bomb1Icon.h"
#include "project/location/menu/Bomb2Icon.h"
#include "project/location/menu/Bomb3Icon.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/menu/MittenIcon.h"
#include "project/location/menu/TimeIcon.h"
#include "project/location/menu/StarProgress.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/StaticMovie.h"

namespace project::location::menu {

using platform::display::DisplayObject;
using platform::display::Sprite;

namespace {
// Lengths are in design units and become stage units when multiplied by the screen's unit; the
// values named SCALE are plain factors.
constexpr double SIDE_SHIFT = 40;
constexpr double RIGHT_STRIP_X = 38;
constexpr double LEVEL_NUMBER_MARGIN = 8;
constexpr double LEVEL_NUMBER_Y = 28;
constexpr double COLUMN_X = 18;
constexpr double COLUMN_FROM_RIGHT = 188;
// Bar and pause x are measured from the panel that holds them. The right panel starts near the
// right edge of the stage, so its values are negative to reach back into view.
constexpr double BAR_X_RIGHT = -92;
constexpr double BAR_X_LEFT = 10;
constexpr double PAUSE_X_RIGHT = -60;
constexpr double PAUSE_X_LEFT = 58;
constexpr double BAR_END = 1344;
constexpr double BAR_END_WITH_BANNER = 1244;
constexpr double DECOR_SCALE = 1.26;
constexpr double FIGURE_SCALE = 0.94;
// The time icon's construction y; the layout moves it at once.
constexpr double TIME_ICON_Y = 1058;
// The strip pictures are drawn at three quarters of their width, so that the strips stay in the
// margins the board leaves (the board stands at 0.6 of the free width, or 0.4 with the timer
// left): 180 units wide, less what lies beyond the stage edge.
constexpr double STRIP_ACROSS = 0.75;

std::shared_ptr<platform::display::Image> picture(const char* name) {
    const auto& atlas = app::Application::instance().commonAtlas;
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    return texture ? platform::display::Image::create(std::move(texture)) : nullptr;
}
}  // namespace

// 1. Layout --------------------------------------------------------------------------------------
GameMenu::Layout GameMenu::layoutFor(const GameLocation::Screen& screen, bool isTimeRight,
                                     double levelNumberWidth) {
    // Works from its arguments alone, so a layout can be computed without a menu or a level.
    const double u = screen.unit;
    const double banner = screen.bannerHeight;
    const double inset = screen.bottomInset;
    Layout l;
    // With the timer on the left both strips move 40 design units leftwards: at unit 0.5 and stage
    // width 1000 the left one starts at -20, partly off the stage, and the right panel at 980.
    l.leftStripX = isTimeRight ? 0 : -SIDE_SHIFT * u;
    l.rightPanelX = screen.stageWidth - (isTimeRight ? 0 : SIDE_SHIFT * u);
    l.usableBottom = screen.stageHeight - banner - inset;
    // On the right the number's own width is taken off to keep its margin: stage 1000, width 100
    // and unit 1 give 892.
    l.levelNumberX = isTimeRight ? LEVEL_NUMBER_MARGIN * u
                                 : screen.stageWidth - levelNumberWidth - LEVEL_NUMBER_MARGIN * u;
    l.levelNumberY = LEVEL_NUMBER_Y * u;
    l.pauseInRightPanel = isTimeRight;
    l.pauseX = (isTimeRight ? PAUSE_X_RIGHT : PAUSE_X_LEFT) * u;
    l.pauseY = (screen.isPhone ? 14 : -8) * u;
    l.pauseSize = (screen.isPhone ? 134 : 108) * u;
    // Cut to a whole number, so the column does not start on a fraction of a unit.
    l.columnX = std::trunc(isTimeRight ? COLUMN_X * u : screen.stageWidth - COLUMN_FROM_RIGHT * u);
    const double hammer = HAMMER_Y * u;
    const double time = TIME_Y * u - banner - inset;
    // The middle icons divide the span between hammer and time into four equal steps: 200 and 1000
    // give 200, 400, 600, 800, 1000. A banner or inset lifts only the time icon, so the steps
    // shrink while the hammer stays put.
    const double d = time - hammer;
    l.iconY[0] = hammer;
    l.iconY[1] = hammer + 0.25 * d;
    l.iconY[2] = hammer + 0.5 * d;
    l.iconY[3] = hammer + 0.75 * d;
    l.iconY[4] = time;
    l.barInRightPanel = isTimeRight;
    l.barX = (isTimeRight ? BAR_X_RIGHT : BAR_X_LEFT) * u;
    // A banner switches to a fixed higher end and its own height is not subtracted; the inset is.
    // At unit 0.5 and inset 20 the bar stands at 652 without a banner and at 602 with one.
    l.barY = (banner > 0 ? BAR_END_WITH_BANNER : BAR_END) * u - inset;
    return l;
}

// 2. Making --------------------------------------------------------------------------------------
GameMenu::GameMenu() {
    // Only the content is made here. The button's callback needs weak_from_this(), which works
    // once a shared_ptr owns the menu, so the rest waits for init().
    auto* level = loc();
    createContent(level && level->layers ? level->layers->gameMenu : nullptr);
}

GameMenu::~GameMenu() = default;

void GameMenu::init() {
    auto* level = loc();
    const auto& data = appData();
    _isGiftQuest = data && data->santaQuestEventData &&
                   data->santaQuestEventData->isSantaQuestLevelLaunched;
    // (1) and (2): the strips are drawn by refresh, for the side in force.
    rightPanel = Sprite::create();
    // The right panel comes first because the decorations are added to it. Icons and bar must
    // exist before the closing refresh(), which gives them their places.
    content->addChild(rightPanel);
    if (_isGiftQuest)
        createDecorations();
    else
        createLevelNumber();
    createPauseButton();
    createIcons();
    if (level) {
        level->starProgress = StarProgress::create();
        // The engine takes the bar as an element; refresh() then puts its content into the panel
        // of the side in force.
        if (level->engine)
            level->engine->addElement(level->starProgress);
    }
    refresh();
}

void GameMenu::createLevelNumber() {
    const auto& data = appData();
    _levelNumber = Sprite::create();
    if (auto back = picture("levelNumImage"))
        _levelNumber->addChild(back);
    const auto text = [&](const std::string& value, double size, double top) {
        auto field = util::TextUtil::createTxt(108, static_cast<int>(top), value,
                                               util::TextUtil::ZA_DOD_MAIN, size, "center",
                                               util::TextUtil::WHITE, 158);
        if (field)
            _levelNumber->addChild(field);
    };
    text(getText("level_num"), 64, 26);
    // Level 1 is shown when there is no store.
    text(std::to_string(data ? data->levelNum : 1), 78, 80);
    content->addChild(_levelNumber);
}

void GameMenu::createPauseButton() {
    const auto& atlas = app().commonAtlas;
    // Without its pictures there is no pause button, so refresh() and destroy() test the pointer.
    if (!atlas || !atlas->hasRegion("circleBtn") || !atlas->hasRegion("pauseSign"))
        return;
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    // Held weakly, as the menu owns the button and a strong pointer would form a cycle.
    _pauseButton = util::ButtonUtil::createButton("circleBtn", "pauseSign", std::nullopt, [self] {
        auto me = std::dynamic_pointer_cast<GameMenu>(self.lock());
        if (me && !me->isDisposed)
            me->onPauseTouched();
    });
    _pauseButton->alignPivot();
    tweenLive(std::static_pointer_cast<DisplayObject>(_pauseButton));
}

void GameMenu::createIcons() {
    auto* level = loc();
    if (!level)
        return;
    // The y values given to the hammer and bombs are provisional too: refresh() spreads the column
    // anew through layoutColumnAndBar().
    level->hammerIcon = BonusIcon::create<MittenIcon>(HAMMER_Y, 5);
    level->bomb1Icon = BonusIcon::create<Bomb1Icon>(436, 6);
    level->bomb2Icon = BonusIcon::create<Bomb2Icon>(644, 6);
    level->bomb3Icon = BonusIcon::create<Bomb3Icon>(852, 6);
    level->timeIcon = BonusIcon::create<TimeIcon>(TIME_ICON_Y, 7);
    for (const auto& icon : icons())
        if (icon && icon->content)
            content->addChild(icon->content);
}

std::vector<std::shared_ptr<BonusIcon>> GameMenu::icons() const {
    auto* level = loc();
    if (!level)
        return {};
    // The order must match `iconY`, where 0 is the hammer and 4 the time icon. Entries can be
    // null, for example after destroy(), so callers test each one.
    return {level->hammerIcon, level->bomb1Icon, level->bomb2Icon, level->bomb3Icon,
            level->timeIcon};
}

void GameMenu::createDecorations() {
    const auto decor = [this](const std::shared_ptr<Sprite>& parent, bool mirrored) {
        auto movie = effects::BoardArt::staticMovie("decor_group1");
        if (!movie)
            return movie;
        movie->setScale(DECOR_SCALE);
        // A negative x scale turns the picture round for the right side.
        if (mirrored)
            movie->setScaleX(-DECOR_SCALE);
        parent->addChild(movie);
        // The juggler advances the movie, so each one added here has to leave through
        // removeMovie().
        orrinFramework::motion::MainJuggler::get().add(movie);
        return movie;
    };
    _decorLeft = decor(content, false);
    _decorRight = decor(rightPanel, true);
}

void GameMenu::removeMovie(std::shared_ptr<zentrope::display::StaticMovie>& movie) {
    if (!movie)
        return;
    // Taken off the juggler while the pointer is still valid. The parameter is a reference, so the
    // menu's own field ends up null and a second call does nothing.
    orrinFramework::motion::MainJuggler::get().remove(movie.get());
    movie->removeFromParent(true);
    movie.reset();
}

void GameMenu::rebuildFigure(bool isTimeRight) {
    // Made anew on each refresh in a gift quest, since parent, depth and mirroring all depend on
    // the side.
    removeMovie(_figure);
    _figure = effects::BoardArt::staticMovie("santa_game");
    if (!_figure)
        return;
    _figure->setScale(FIGURE_SCALE);
    if (isTimeRight) {
        // Just above the left decoration.
        const auto at = _decorLeft ? content->getChildIndex(_decorLeft.get()) : -1;
        // The index is -1 without a left decoration, and the figure then goes on top.
        if (at >= 0)
            content->addChildAt(_figure, at + 1);
        else
            content->addChild(_figure);
    } else {
        _figure->setScaleX(-FIGURE_SCALE);
        rightPanel->addChild(_figure);
    }
    orrinFramework::motion::MainJuggler::get().add(_figure);
}

void GameMenu::buildStrip(std::vector<std::shared_ptr<DisplayObject>>& pieces,
                          const std::shared_ptr<Sprite>& parent, double x, bool mirrored,
                          double usableBottom) {
    // The old pieces go first, so repeated refreshes do not pile up strips; if a picture is
    // missing the strip stays empty.
    for (const auto& piece : pieces)
        piece->removeFromParent(true);
    pieces.clear();
    auto top = picture("gameMenuPart1");
    auto middle = picture("gameMenuPart2");
    auto bottom = picture("gameMenuPart1");
    if (!top || !middle || !bottom)
        return;
    const double end = top->height();
    // A negative scale draws leftwards from x, which makes the right strip the mirror image of the
    // left.
    const double across = mirrored ? -STRIP_ACROSS : STRIP_ACROSS;
    top->setScaleX(across);
    top->setPosition(x, 0);
    // The lower end is the upper one turned upside down.
    bottom->setScaleX(across);
    // Flipped, the piece is drawn upwards from its y, so placing it at usableBottom puts its outer
    // edge exactly there.
    bottom->setScaleY(-1);
    bottom->setPosition(x, usableBottom);
    middle->setScaleX(across);
    middle->setPosition(x, end);
    // Fills the gap between the ends: usableBottom 1000 and ends of 200 give 600, from 200 to 800.
    // On a stage too short for both ends the height stops at 0 and does not turn negative.
    middle->setHeight(std::max(0.0, usableBottom - 2 * end));
    // Strips stand behind everything else of the menu.
    for (const auto& piece : {std::static_pointer_cast<DisplayObject>(middle),
                              std::static_pointer_cast<DisplayObject>(top),
                              std::static_pointer_cast<DisplayObject>(bottom)}) {
        // The index is the number of pieces already placed, so they take depths 0, 1 and 2: the
        // middle lies lowest and the ends cover its seams.
        parent->addChildAt(piece, static_cast<int>(pieces.size()));
        pieces.push_back(piece);
    }
}

void GameMenu::refresh() {
    if (isDisposed || !content)
        return;
    const auto& data = appData();
    // Without a store the timer counts as being on the right.
    const bool isTimeRight = !data || data->isTimeRight;
    const auto screen = GameLocation::currentScreen();
    // A gift quest has no level number, and its width then counts as 0.
    _layout = layoutFor(screen, isTimeRight, _levelNumber ? _levelNumber->width() : 0);
    if (_isGiftQuest)
        rebuildFigure(isTimeRight);
    buildStrip(_leftStrip, content, _layout.leftStripX, false, _layout.usableBottom);
    // This x is local to the right panel, which is itself moved on the next line.
    buildStrip(_rightStrip, rightPanel, adaptSize(RIGHT_STRIP_X), true, _layout.usableBottom);
    rightPanel->setX(_layout.rightPanelX);
    layoutColumnAndBar();
    if (_levelNumber)
        _levelNumber->setPosition(_layout.levelNumberX, _layout.levelNumberY);
    for (const auto& icon : icons())
        if (icon && icon->content)
            icon->content->setX(_layout.columnX);
    auto* level = loc();
    const auto bar = level ? level->starProgress : nullptr;
    const auto& side = isTimeRight ? rightPanel : content;
    if (_pauseButton) {
        // Dividing the width by the present scale gives the natural width, so repeated refreshes
        // do not compound: width 100 at scale 0.5 means 200, and a size of 134 gives scale 0.67.
        // The lower bound of 1 keeps the divisor from reaching zero.
        const double scale = _layout.pauseSize / std::max(1.0, _pauseButton->width() /
                                                                   _pauseButton->scaleX());
        _pauseButton->setScale(scale);
        // `pauseY` is the top edge while the pivot is the centre, hence the half size: 14 and 134
        // give 81.
        _pauseButton->setPosition(_layout.pauseX, _layout.pauseY + _layout.pauseSize / 2);
        side->addChild(_pauseButton);
    }
    if (bar && bar->content) {
        side->addChild(bar->content);
        bar->content->setX(_layout.barX);
        bar->content->setY(_layout.barY);
    }
}

// Sets heights only and reads the stored layout, so layoutFor() must have run before it.
void GameMenu::layoutColumnAndBar() {
    const auto list = icons();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] && list[k]->content)
            list[k]->content->setY(_layout.iconY[k]);
    auto* level = loc();
    if (level && level->starProgress && level->starProgress->content)
        level->starProgress->content->setY(_layout.barY);
}

void GameMenu::showBoosterIcons() {
    // Takes away the shades alone; the armed icon's sign and the selection are left to the caller.
    for (const auto& icon : icons())
        if (icon)
            icon->hideShadow();
}

void GameMenu::hideBoosterIcons(const std::shared_ptr<BonusIcon>& icon) {
    if (!icon)
        return;
    // The selected icon passed again means it is being put back, so everything returns to the
    // unarmed look. Stock and armed flags are not touched here; BonusIcon handles those.
    if (icon == selectedBonusIcon) {
        showBoosterIcons();
        icon->hideSelectedSign();
        selectedBonusIcon.reset();
        return;
    }
    // Expects no other icon to be selected, since an earlier one's sign is not removed here;
    // armOrDisarm turns away taps while another booster is armed.
    selectedBonusIcon = icon;
    for (const auto& other : icons())
        if (other && other != icon)
            other->showShadow();
    icon->showSelectedSign();
}

void GameMenu::onPauseTouched() {
    auto* level = loc();
    // A tap is dropped once the level has ended or is already paused. The click comes after this
    // test, so a dropped tap is silent.
    if (!level || level->isCompleted || level->isDefeated || level->isPreDefeated ||
        level->isPaused)
        return;
    if (const auto& snd = app().snd)
        snd->playSound(sound::assets::ClickS);
    if (level->pauseEvent)
        level->pauseEvent->dispatch();
}

void GameMenu::destroy() {
    if (isDisposed)
        return;
    // The movies leave the juggler before the display tree goes, so it does not go on advancing
    // them.
    removeMovie(_decorLeft);
    removeMovie(_decorRight);
    removeMovie(_figure);
    if (auto* level = loc()) {
        // Goes through the addresses of the level's own fields, as icons() returns copies and
        // resetting those would leave the level holding destroyed icons.
        for (auto* field : {&level->hammerIcon, &level->bomb1Icon, &level->bomb2Icon,
                            &level->bomb3Icon, &level->timeIcon}) {
            if (*field) {
                (*field)->destroy();
                field->reset();
            }
        }
    }
    // This is a shared pointer too, and would keep an armed icon alive after the level let go of
    // it.
    selectedBonusIcon.reset();
    if (_pauseButton) {
        _pauseButton->removeFromParent();
        _pauseButton->destroy();
        _pauseButton.reset();
    }
    View::destroy();
}

}  // namespace project::location::menu
