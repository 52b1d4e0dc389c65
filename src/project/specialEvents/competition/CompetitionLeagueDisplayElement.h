#pragma once
// The banner of the player's current league in the competition dialogs (league 0 reads as 1),
// with its name; on request a question sign and a tap area over the banner.
#include <functional>
#include <memory>
#include <string>

#include "project/specialEvents/competition/LeaderBoardView.h"

namespace project::specialEvents::competition {

class CompetitionLeagueDisplayElement : public LeaderBoardView {
public:
    static constexpr int LEAGUE_COUNT = 6;
    static constexpr int NAME_WIDTH = 460;
    static constexpr int TAP_HEIGHT = 102;

    // The banner picture of a league (1..6; anything else as the nearest end).
    static std::string bannerName(int league);
    // The league's name text id ("competition_league_name<n>").
    static std::string leagueNameId(int league);

    static std::shared_ptr<CompetitionLeagueDisplayElement> create();
    CompetitionLeagueDisplayElement() = default;

    void createQuestionButton(std::function<void()> callback);
    void removeQuestionMark();
    void makeUntouchable() { _callback = nullptr; }
    void destroy() override;

    int league() const { return _league; }
    const DisplayPtr& banner() const { return _banner; }
    const DisplayPtr& questionMark() const { return _btnQuestionMark; }
    const std::shared_ptr<buttons::TouchButton>& tapArea() const { return _tapArea; }
    bool isTouchable() const { return _callback != nullptr; }

private:
    void build();

    int _league = 1;
    std::function<void()> _callback;
    DisplayPtr _banner;
    DisplayPtr _btnQuestionMark;
    std::shared_ptr<buttons::TouchButton> _tapArea;
};

}  // namespace project::specialEvents::competition
