#pragma once
// The common base of the league competition's dialogs: once the art is in memory it builds the
// dialog in create(), and it supplies what they share: the titled panel, the countdown to the
// iteration's end, the target-tile panel, the league banner, the snail figure, the Play button
// and the start of the next level, the fit above a bottom banner and on long phones, the skip
// of the level map's next queued dialog, and closing itself when the application comes back to
// the foreground.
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
namespace project::buttons {
class TouchButton;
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
    // The opening of a panel: its size (design units), the backdrop (of that opacity, else the
    // default), the panel's art and its title in white over a dark shadow, centred at titleY.
    void createTitledPanel(int width, int height, std::optional<double> backOpacity,
                           const std::string& art, const std::string& title, int titleY,
                           int titleWidth);
    // White text wrapped in a box of width x height design units, centred across the panel
    // with its top at y (screen units).
    void addWrappedText(const std::string& text, double size, int width, int height, double y);
    // The wide, pulsing Play button centred at y (design units) on the panel.
    std::shared_ptr<buttons::TouchButton> addPlayButton(int width, int y,
                                                        std::function<void()> onTouch);
    // The last steps of building: the fit above a bottom banner (and on long phones when asked),
    // the opening tween and the close on a return to the foreground.
    void finishBuilding(bool fitLongPhones);
    // Play's end: the next new level starts from the level map, its queued dialogs dropped
    // (and the one that would follow them skipped when asked); the dialog closes either way.
    void startNextLevel(bool skipNextQueued);
    // A tap handler that runs the member only while this dialog lives.
    template <typename D>
    std::function<void()> whileAlive(void (D::*action)()) {
        const std::weak_ptr<D> weak = weakSelf<D>();
        return [weak, action] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                ((*self).*action)();
        };
    }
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
