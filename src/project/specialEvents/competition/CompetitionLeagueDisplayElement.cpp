/*
 * Shows the banner of the current league with the league's name across its middle, and can lay a
 * question sign and a see-through button over it. create() runs build(), which reads the league
 * once, so a later change of league does not reach an element already made. createQuestionButton()
 * is a separate step that measures the banner, so it belongs after build(). The button goes
 * through _callback at the time of the tap, so clearing that field silences it.
 */
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"

#include <algorithm>
#include <array>

#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionResources.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::competition {

namespace {
// Indexed by league - 1: league 5 reads index 4, "silver_league1_bg2".
constexpr std::array<const char*, CompetitionLeagueDisplayElement::LEAGUE_COUNT> BANNERS = {
    "bronze_league1_bg1", "silver_league1_bg1", "gold_league1_bg1",
    "bronze_league1_bg2", "silver_league1_bg2", "gold_league1_bg2"};

// Keeps the unchecked array access in bannerName() within bounds: 0 becomes 1 and 9 becomes 6.
int clampLeague(int league) {
    return std::clamp(league, 1, CompetitionLeagueDisplayElement::LEAGUE_COUNT);
}
}  // namespace

std::string CompetitionLeagueDisplayElement::bannerName(int league) {
    return BANNERS[static_cast<std::size_t>(clampLeague(league) - 1)];
}

std::string CompetitionLeagueDisplayElement::leagueNameId(int league) {
    return "competition_league_name" + std::to_string(clampLeague(league));
}

std::shared_ptr<CompetitionLeagueDisplayElement> CompetitionLeagueDisplayElement::create() {
    auto element = std::make_shared<CompetitionLeagueDisplayElement>();
    element->build();
    return element;
}

void CompetitionLeagueDisplayElement::build() {
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    _league = clampLeague(competition ? competition->getCurrentLeague() : 1);
    _banner = createGraphics(bannerName(_league), false, CompetitionResources::library());
    double w = adapt(600), h = adapt(120);
    if (_banner) {
        content->addChild(_banner);
        w = _banner->width();
        h = _banner->height();
    }
    // Banners are drawn from their top-left corner; the name stands in the middle.
    if (auto name = project::util::TextUtil::createTextWithShadow(
            static_cast<int>(raw(w / 2)), 0, getText(leagueNameId(_league)),
            project::util::TextUtil::ZA_DOD_MAIN, 60, "center", project::util::TextUtil::WHITE,
            project::util::TextUtil::BLACK, 0, 6, 1, 0.3, NAME_WIDTH)) {
        // The text's height is known only once it exists; a name 60 high on a banner of 120 gets y
        // 30.
        name->setY((h - name->height()) / 2);
        content->addChild(name);
    }
}

void CompetitionLeagueDisplayElement::createQuestionButton(std::function<void()> callback) {
    _callback = std::move(callback);
    const double w = _banner ? _banner->width() : content->width();
    const double h = _banner ? _banner->height() : content->height();
    if (auto sign = createGraphics("btn_question_mc2")) {
        sign->alignPivot();
        // The sign's middle lies on the banner's right edge, so half of it sticks out.
        sign->setPosition(w, h / 2);
        content->addChild(sign);
        _btnQuestionMark = sign;
    }
    // The element owns the button, so a strong capture would keep both alive in a cycle.
    // shared_from_this() needs an element already held by a shared_ptr, as create() provides.
    std::weak_ptr<CompetitionLeagueDisplayElement> weak =
        std::static_pointer_cast<CompetitionLeagueDisplayElement>(shared_from_this());
    _tapArea = project::util::ButtonUtil::createButton(
        "blackBack", "", std::nullopt,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed && self->_callback)
                self->_callback();
        },
        app().commonAtlas);
    _tapArea->setAlpha(0);
    _tapArea->setWidth(w);
    _tapArea->setHeight(adapt(TAP_HEIGHT));
    // Centred on the banner by height: with h at 122 and a tap height of 102 the area starts at
    // 10.
    _tapArea->setPosition(0, (h - adapt(TAP_HEIGHT)) / 2);
    content->addChild(_tapArea);
    addForDisposal(_tapArea);
}

void CompetitionLeagueDisplayElement::removeQuestionMark() {
    if (!_btnQuestionMark)
        return;
    // The button and the callback stay. The main dialog tests questionMark() before it acts, so
    // removing the sign also ends its reaction to the tap.
    _btnQuestionMark->removeFromParent(true);
    _btnQuestionMark.reset();
}

void CompetitionLeagueDisplayElement::destroy() {
    if (isDisposed)
        return;
    removeQuestionMark();
    _callback = nullptr;
    _tapArea.reset();
    _banner.reset();
    LeaderBoardView::destroy();
}

}  // namespace project::specialEvents::competition
