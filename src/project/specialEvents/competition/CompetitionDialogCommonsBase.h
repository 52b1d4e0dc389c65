#pragma once
// The common base of the league competition's dialogs: once the art is in memory it builds the
// dialog in create(), and it supplies what they share: the countdown to the iteration's end,
// the target-tile panel, the league banner, the snail figure, the fit above a bottom banner and
// on long phones, the skip of the level map's next queued dialog, and closing itself when the
// application comes back to the foreground.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/competition/LeaderBoardsBaseDialog.h"

namespace project::screen::levelPack {
class LevelPack;
}
namespace project::specialEvents::general {
class TimerElement;
}

namespace project::specialEvents::competition::managers {
class CompetitionManager;
}

namespace project::specialEvents::competition {

using managers::CompetitionManager;
class CompetitionCollectElement;
class CompetitionExitLevelBadge;
class CompetitionLeagueDisplayElement;

class CompetitionDialogCommonsBase : public LeaderBoardsBaseDialog {
public:
    static constexpr int TIMER_WIDTH = 464;
    static constexpr double TIMER_SIZE = 72;
    static constexpr int TIME_OVER_WIDTH = 390;
    static constexpr int BANNER_SPARE = 100;
    static constexpr double LONG_PHONE_SCALE = 0.96;

    // The current screen when it is the level map, else none.
    static std::shared_ptr<screen::levelPack::LevelPack> levelPack();
    static std::shared_ptr<CompetitionManager> competition();

    void destroy() override;

    const std::shared_ptr<general::TimerElement>& eventTimer() const { return _eventTimer; }
    const std::shared_ptr<CompetitionCollectElement>& collectElement() const {
        return _collectElement;
    }
    const std::shared_ptr<CompetitionLeagueDisplayElement>& leagueDisplayElement() const {
        return _leagueDisplayElement;
    }
    const DisplayPtr& timerBackground() const { return _timerBackground; }
    const std::string& timerBackgroundName() const { return _timerBackgroundName; }
    const std::shared_ptr<CompetitionExitLevelBadge>& exitBadge() const { return _exitBadge; }
    bool isTimeOver() const { return _timeOver; }

protected:
    void onResourcesLoaded() override { create(); }
    virtual void create() {}
    void adaptDialogSize(double extraSize1 = 0, double extraSize2 = 0) override;
    virtual void adaptToLongPhones();
    virtual void createCollectElement(int id, bool withButton, std::function<void()> callback);
    virtual std::shared_ptr<zentrope::display::Movie> createCharacter(const std::string& aniName,
                                                                      int xPos = 464,
                                                                      int yPos = 592);
    virtual void createLeagueElement(int rawY, bool isWithButton, std::function<void()> callback);
    virtual void createTimer();
    virtual void skipNextDialog();
    // From now on the dialog closes itself when the application returns to the foreground.
    void closeOnForeground();
    // The close step of every competition dialog (ignored until the dialog is responsive).
    virtual void closeDialog() { onClose(); }
    // What both exit warnings share: the size set before, a dark backdrop, the panel, the badge
    // of the points leaving would lose on the panel's top edge and the warning in a box of
    // 900 x textHeight design units.
    void createExitWarning(int textHeight);
    // A button is made at its top-left corner and turns about its centre: this puts its centre
    // on x (stage units).
    static void centreOn(platform::display::DisplayObject& button, double x);
    std::shared_ptr<CompetitionExitLevelBadge> _exitBadge;

    std::shared_ptr<general::TimerElement> _eventTimer;
    std::shared_ptr<CompetitionCollectElement> _collectElement;
    std::shared_ptr<CompetitionLeagueDisplayElement> _leagueDisplayElement;
    DisplayPtr _timerBackground;
    std::string _timerBackgroundName;
    bool _timeOver = false;

private:
    void onTimerExpired();
    void placeTimerBackground(const std::string& name);

    std::optional<orrinFramework::util::EventSender::Listener> _foregroundListener;
    DisplayPtr _timeOverText;
};

}  // namespace project::specialEvents::competition
