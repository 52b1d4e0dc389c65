/*
 * Runs a dialog with the player's league as a big badge, two texts about it, a play button and a
 * row of all six leagues. build() records a first showing, create() makes the backdrop and the
 * panel, and fill() adds the content a moment later and starts its entrance. Play sets _leaving,
 * which blocks further presses and late entrance steps, then plays the parts out and closes the
 * dialog. After a first showing, onRemove() leads on to the main dialog or lets the map's dialog
 * queue continue.
 */
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"

#include <algorithm>
#include <array>

#include "Main.h"
#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/motion/TransitionsOrrin.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionResources.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

namespace {
// Indexed by league - 1. The lower three leagues use the bg2 pictures and the upper three bg1,
// while BIG counts its steps the other way: league 1 is "league_b_bg2" here and
// "bronze_prize_step1" there.
constexpr std::array<const char*, 6> SMALL = {"league_b_bg2", "league_s_bg2", "league_g_bg2",
                                              "league_b_bg1", "league_s_bg1", "league_g_bg1"};
constexpr std::array<const char*, 6> BIG = {"bronze_prize_step1", "silver_prize_step1",
                                            "gold_prize_step1",   "bronze_prize_step2",
                                            "silver_prize_step2", "gold_prize_step2"};
constexpr double BACKDROP = 0.8;
constexpr int BANNER_LIFT = 92;
constexpr int COLUMN_WIDTH = 1300;
// Makes league - 1 a valid index for both badge tables: 0 is read as 1 and 8 as 6.
int clampLeague(int l) {
    return std::clamp(l, 1, CompetitionLeaguesDialog::LEAGUE_COUNT);
}

std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    // Replaces the first occurrence only; a text without the placeholder comes back unchanged.
    if (const auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

std::string CompetitionLeaguesDialog::smallBadgeName(int league) {
    return SMALL[static_cast<std::size_t>(clampLeague(league) - 1)];
}
std::string CompetitionLeaguesDialog::bigBadgeName(int league) {
    return BIG[static_cast<std::size_t>(clampLeague(league) - 1)];
}
std::string CompetitionLeaguesDialog::secondDescriptionId(int league) {
    // League 6 has a text of its own, and through the clamp so does anything above it.
    return clampLeague(league) == LEAGUE_COUNT ? "compet_league_txt3" : "compet_league_txt2";
}

CompetitionLeaguesDialog::CompetitionLeaguesDialog() = default;

void CompetitionLeaguesDialog::build() {
    // The first showing counts at once, before the art has loaded.
    const auto c = competition();
    // _isFirstShowing keeps the answer for onPlayTouched(), because the saved flag already reads
    // true by then. Without progress data it stays false, and Play merely closes the dialog.
    if (const auto progress = c ? c->progressData() : nullptr;
        progress && !progress->leaguesDialogShown) {
        _isFirstShowing = true;
        progress->leaguesDialogShown = true;
        c->saveData();
    }
    CompetitionDialogCommonsBase::build();
}

void CompetitionLeaguesDialog::create() {
    const auto c = competition();
    // Read once, so that badge, texts and row agree even if the manager's league changes before
    // fill() runs.
    _league = clampLeague(c ? c->getCurrentLeague() : 1);
    _dWidth = static_cast<int>(Main::stageWidth);
    _dHeight = static_cast<int>(Main::stageHeight);
    createBlackBack(BACKDROP);
    createPanel();
    _panel->setPosition(Main::stageWidth / 2, Main::stageHeight / 2);
    tweenDialog();
    closeOnForeground();
    const std::weak_ptr<CompetitionLeaguesDialog> weak = weakSelf<CompetitionLeaguesDialog>();
    // The dialog may be closed during the delay, so the call holds it weakly and checks it before
    // filling.
    addDelayedCall(MainJuggler::shared(), FILL_DELAY, std::function<void()>([weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->fill();
                   }));
}

// Stacks the parts down a column, with y as the running lower edge, then centres and shrinks the
// column as a whole. Only after that are scales, alphas and offsets set to their entrance values;
// doing so earlier would spoil the measured heights and bounds.
void CompetitionLeaguesDialog::fill() {
    if (_filled)
        return;
    _filled = true;
    auto& juggler = MainJuggler::get();
    const auto easeOut = std::string(Transitions::EASE_OUT);
    _column = platform::display::Sprite::create();
    _panel->addChild(_column);
    double y = 0;
    // Centres an object on x = 0 with its top at y, whatever its pivot: at width 400 and scale 1,
    // a pivot of 0 gives x -200 and a pivot of 200 gives x 0. Then y moves on by the height and
    // the gap. A null object takes no room.
    auto place = [&](const DisplayPtr& object, double gap) {
        if (!object)
            return;
        object->setX(-object->width() / 2 + object->pivotX() * object->scaleX());
        object->setY(y + object->pivotY() * object->scaleY());
        y += object->height() + adapt(static_cast<int>(gap));
        _column->addChild(object);
    };

    // Title, dropping into place.
    auto title = project::util::TextUtil::createTextWithShadow(
        0, 0, getText("compet_league_title"), project::util::TextUtil::ZA_DOD_MAIN, 140, "left",
        project::util::TextUtil::WHITE, project::util::TextUtil::BLACK, 0, 8, 1, 0.5, COLUMN_WIDTH);
    _title = title;
    place(_title, 20);

    // The big badge, growing in; the shine behind it later.
    const auto lib = CompetitionResources::library();
    const double badgeTop = y;
    if (lib && lib->containsStaticMovie(bigBadgeName(_league))) {
        _bigBadge = lib->createDisplayObject(bigBadgeName(_league));
        // Scaled before it is measured, so the column reserves the final size: a picture 100 high
        // takes 297.
        _bigBadge->setScale(BIG_BADGE_SCALE);
        const double w = _bigBadge->width(), h = _bigBadge->height();
        _bigBadge->alignPivot();
        // After alignPivot() the position means the badge's centre, hence the half height added to
        // its top.
        _bigBadge->setPosition(0, badgeTop + h / 2);
        _column->addChild(_bigBadge);
        y += h + adapt(20);
        (void)w;
    }
    // Copied into the delayed call below, which runs after this method has returned. Without a
    // badge the effects are placed where it would have begun.
    const double badgeCentre = _bigBadge ? _bigBadge->y() : badgeTop;
    const std::weak_ptr<CompetitionLeaguesDialog> weak = weakSelf<CompetitionLeaguesDialog>();
    addDelayedCall(
        MainJuggler::shared(), 0.5, std::function<void()>([weak, badgeCentre] {
            auto self = weak.lock();
            // Once Play has been pressed the parts are on their way out, and effects added now
            // would be left out of that.
            if (!self || self->isDisposed || self->_leaving)
                return;
            const auto game = libraryCommon();
            if (!game)
                return;
            // Inserting at the badge's own index pushes the badge forward, so the shine lands
            // behind it. The loop goes in at the same index afterwards and so lies behind the
            // shine. Without a badge both go to the back of the column.
            const auto at =
                self->_bigBadge ? self->_column->getChildIndex(self->_bigBadge.get()) : 0;
            if (game->containsAnimation("present_open_shine_bg1")) {
                self->_shine = self->drawAni("present_open_shine_bg1", false, false, game);
                self->_shine->setPosition(0, badgeCentre);
                self->_column->addChildAt(self->_shine, std::max(at, 0));
            }
            if (game->containsAnimation("repeat_effect")) {
                auto loop = self->drawAni("repeat_effect", true, false, game);
                loop->setPosition(0, badgeCentre);
                // Stays transparent and stopped until its fade ends: 0.5 s of waiting and 0.4 s of
                // fading, so it starts to play 0.9 s after it was added.
                loop->setAlpha(0);
                loop->stop();
                self->_column->addChildAt(loop, std::max(at, 0));
                self->_loop = loop;
                MainJuggler::get().tween(loop, 0.4, {{"alpha", 1.0}},
                                         {.delay = 0.5, .onComplete = [loop] { loop->loop(); }});
            }
        }));

    // The two descriptions.
    const auto leagueName = getText(CompetitionLeagueDisplayElement::leagueNameId(_league));
    // The league's name takes the place of "{0}" before the text is made, so the width limit
    // applies to the finished sentence.
    _description1 = project::util::TextUtil::createTextWithShadow(
        0, 0, replaceFirst(getText("compet_league_txt1"), "{0}", leagueName),
        project::util::TextUtil::ZA_DOD_MAIN, 74, "left", project::util::TextUtil::WHITE,
        project::util::TextUtil::BLACK, 0, 6, 1, 0.3, COLUMN_WIDTH);
    place(_description1, 10);
    _secondDescriptionText = getText(secondDescriptionId(_league));
    if (auto second = project::util::TextUtil::newTextWithWordWrap(
            _secondDescriptionText, 54, 1280, 172, project::util::TextUtil::WHITE, "center")) {
        _description2 = second;
        place(_description2, 20);
    }

    // Play, turning and growing in, then pulsing.
    _playBtn = buttons::LargeButton::create(
        true, 600, platform::display::Point{0, 0}, getText("play_on_for"),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onPlayTouched();
        },
        true);
    // Positioned by its centre, so half the height is added to the running edge. The height has to
    // be read here, before the scale is set to 0 for the entrance.
    _playBtn->setPosition(0, y + _playBtn->height() / 2);
    y += _playBtn->height() + adapt(30);
    _column->addChild(_playBtn);
    // Lets the entrance tween's completion reach the button without keeping it alive.
    const std::weak_ptr<platform::display::DisplayObject> weakBtn = _playBtn;

    // The six leagues.
    auto row = platform::display::Sprite::create();
    _smallBadges.clear();
    for (int league = 1; league <= LEAGUE_COUNT; ++league) {
        auto cell = platform::display::Sprite::create();
        cell->setX(adapt(BADGE_SPACING) * (league - 1));
        DisplayPtr badge = lib ? createGraphics(smallBadgeName(league), false, lib) : nullptr;
        if (badge) {
            badge->alignPivot();
            cell->addChild(badge);
            // Leagues below the player's are dimmed just like those above it.
            if (league != _league) {
                auto filter = platform::display::ColorMatrixFilter::create();
                filter->adjustBrightness(-0.38);
                filter->adjustContrast(-0.37);
                filter->adjustSaturation(-0.12);
                badge->setFilter(filter);
            }
        }
        // Added even when null, so that index league - 1 always belongs to that league.
        _smallBadges.push_back(badge);
        if (auto name = project::util::TextUtil::createTxt(
                0, 0, getText(CompetitionLeagueDisplayElement::leagueNameId(league) + "_short"),
                project::util::TextUtil::ZA_DOD_MAIN, 46, "center", project::util::TextUtil::WHITE,
                190)) {
            // Starts at the badge's lower edge, as the badge is centred on the cell's origin.
            name->setY(badge ? badge->height() / 2 : 0);
            cell->addChild(name);
        }
        row->addChild(cell);
    }
    _row = row;
    // The cells run from 0 to 5 * 228 = 1140, so moving the row left by 570 centres it: leagues 3
    // and 4 end up at -114 and 114.
    row->setX(-adapt(BADGE_SPACING) * (LEAGUE_COUNT - 1) / 2);
    row->setY(y + (badgeTop > 0 ? 0 : 0) + adapt(60));
    _column->addChild(row);

    // The drawn content stands in the middle of the stage, shrunk when taller than it.
    const auto bounds = _column->getBounds(_column.get());
    _column->setPivotX(bounds.x + bounds.width / 2);
    _column->setPivotY(bounds.y + bounds.height / 2);
    const double room = Main::stageHeight * FIT_HEIGHT;
    // On a stage 1000 high the room is 940, so content of 1175 is scaled to 0.8. Shorter content
    // is not enlarged.
    if (bounds.height > room)
        _column->setScale(room / bounds.height);
    if (_bigBadge) {
        _bigBadge->setScale(0);
        juggler.tween(_bigBadge, PART_TIME, {{"scale", BIG_BADGE_SCALE}},
                      {.transition = std::string(Transitions::EASE_OUT_BACK)});
    }
    _playBtn->setScale(0);
    // Eight degrees anticlockwise, in radians about -0.14; the tween turns it back to 0 while it
    // grows.
    _playBtn->setRotation(-8 * 3.14159265358979 / 180);
    juggler.tween(
        _playBtn, PART_TIME, {{"scale", 1.0}, {"rotation", 0.0}},
        {.transition = orrinFramework::motion::TransitionsOrrin::createEaseInBack(300, true),
         .onComplete = [weak, weakBtn] {
             auto self = weak.lock();
             auto btn = weakBtn.lock();
             // The pulse must not start on a button that is already fading out after a press.
             if (self && !self->isDisposed && btn && !self->_leaving)
                 self->tweenLive(btn);
         }});
    // Fades and drops of the parts.
    for (const auto& part : {_title, _description1, _description2, _row}) {
        if (!part)
            continue;
        part->setAlpha(0);
        // The resting place is kept before the part is moved away, as the tween has to end there.
        const double finalY = part->y();
        const bool rises = part == _row;
        // The row comes up from below and the title down from above: with adapted units equal to
        // raw ones, a row resting at 900 starts at 1100.
        part->setY(finalY + (rises ? adapt(DROP) : -adapt(DROP)));
        // The descriptions go back to their resting place, so they only fade in.
        if (part == _description1 || part == _description2)
            part->setY(finalY);
        juggler.tween(part, PART_TIME, {{"alpha", 1.0}, {"y", finalY}}, {.transition = easeOut});
    }

    // With ads at the bottom the whole panel moves up from the centre that create() gave it.
    if (app().ads && app().ads->isBottomAds)
        _panel->setY(Main::stageHeight / 2 - adapt(BANNER_LIFT));
}

void CompetitionLeaguesDialog::onPlayTouched() {
    // _leaving is not set back, so one press is all that counts.
    if (!_isResponsive || _leaving)
        return;
    _leaving = true;
    auto& juggler = MainJuggler::get();
    const auto easeOut = std::string(Transitions::EASE_OUT);
    // The endless pulse is stopped first, so that it does not go on beneath the fade.
    if (_playBtn)
        untweenLive(_playBtn.get());
    for (const auto& part :
         {_title, _description1, _description2, _row,
          std::static_pointer_cast<platform::display::DisplayObject>(_playBtn)}) {
        if (!part)
            continue;
        // Play can be pressed during the entrance, and its unfinished tweens would then pull alpha
        // and y against the new ones. The way out starts from wherever the part stands now.
        juggler.removeTweens(part);
        double y = part->y();
        if (part == _row)
            y += adapt(DROP);
        else if (part == _title)
            y -= adapt(DROP);
        juggler.tween(part, PART_TIME, {{"alpha", 0.0}, {"y", y}}, {.transition = easeOut});
    }
    // The shine and the loop are still null if Play comes before their delayed call.
    for (const auto& part : {_bigBadge, _shine, _loop}) {
        if (!part)
            continue;
        juggler.removeTweens(part);
        juggler.tween(part, PART_TIME, {{"scale", 0.0}},
                      {.transition = std::string(Transitions::EASE_IN_BACK)});
    }
    // Both steps come before closeDialog(): the next dialog is held back, and the flag tells
    // onRemove() that it has to lead on.
    if (_isFirstShowing) {
        skipNextDialog();
        _goOnAfterRemoval = true;
    }
    closeDialog();
}

void CompetitionLeaguesDialog::onRemove() {
    // The flag and the map are taken before the base class does its removal, and the flag is
    // cleared so that a second call cannot lead on again.
    const bool goOn = _goOnAfterRemoval;
    _goOnAfterRemoval = false;
    auto map = levelPack();
    CompetitionDialogCommonsBase::onRemove();
    if (!goOn)
        return;
    // Without a map this is an empty function, which is why it is tested before the direct call
    // below.
    std::function<void()> resume = map ? map->dialogsQueue().lateResume() : std::function<void()>();
    const auto c = competition();
    if (c && c->isEventAvailable())
        c->showMainDialogWithData(resume, resume);
    else if (resume)
        resume();
}

void CompetitionLeaguesDialog::destroy() {
    if (isDisposed)
        return;
    // Tweens go first, so that the juggler does not go on changing parts of a dialog that is being
    // taken down.
    auto& juggler = MainJuggler::get();
    for (const auto& part : {_title, _bigBadge, _shine, _loop, _description1, _description2, _row})
        if (part)
            juggler.removeTweens(part);
    if (_playBtn) {
        juggler.removeTweens(_playBtn);
        _playBtn->destroy();
        _playBtn.reset();
    }
    _smallBadges.clear();
    _column.reset();
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
