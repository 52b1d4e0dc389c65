#pragma once
// The base of the level-up event's four dialogs. Its second phase asks LevelUpResources for the
// event's art behind the game blocker; once the art is there (at once when it is in memory) the
// blocker goes down and the subclass builds itself in onResourcesLoaded(), with the event's
// atlas and library as its defaults. Destroying any level-up dialog releases the art.
//
// It also carries what the four share: fitting the panel above the banner, the tall-screen
// factor, the wings-sound rule of the flying chest, and the removal held back after the exit so
// that the next dialog of the map's queue waits.
//
// Sections: 1. the event  2. making  3. layout  4. the wings sound  5. removal  6. teardown
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class LargeButton;
}
namespace platform::tween {
class DelayedCall;
}
namespace zentrope::display {
class Movie;
}

namespace project::specialEvents::levelUp {

class LevelUpManager;
class LevelUpData;
class LevelUpEventController;

class LevelUpBaseDialog : public dialog::ZentropeDialog {
public:
    // The design height from which a stage counts as tall, and the extra height at which the
    // tall-screen factor reaches 1.
    static constexpr double TALL_FROM = 2048;
    static constexpr double TALL_RANGE = 1300;
    // Room kept free above and below the panel (design units), and the long phones' shrink.
    static constexpr double FREE_HEIGHT = 100;
    static constexpr double LONG_PHONE_SCALE = 0.96;
    // The panel of the welcome, find-key and chest-open dialogs sits this far above centre.
    static constexpr double PANEL_LIFT = 200;
    // How long the removal waits after the exit of the welcome and find-key dialogs (seconds).
    static constexpr double REMOVAL_DELAY = 1.2;
    // The glow's scale under the chest of the welcome and find-key dialogs.
    static constexpr double CHEST_GLOW_SCALE = 1.5;
    // The wings sound plays on the first of every this many passes of its label.
    static constexpr int WINGS_EVERY = 4;

    // 1. The event --------------------------------------------------------------------------------
    static std::shared_ptr<LevelUpManager> manager();
    static std::shared_ptr<LevelUpData> event();
    static std::shared_ptr<LevelUpEventController> controller();

    // (stage height − 2048) ÷ 1300 in design units, clamped to 0..1 (stage height in screen units).
    static double longDevicesFactor(double stageHeight);

    // 2. Making -----------------------------------------------------------------------------------
    // The subclass has built itself (the art arrived while the dialog lived).
    bool isBuilt() const { return _built; }
    // The art could not be loaded: the dialog removed itself unbuilt.
    bool artFailed() const { return _artFailed; }
    double longDevicesMultiplier() const { return _longDevicesMultiplier; }
    int wingsSoundIteration() const { return _wingsSoundIteration; }
    bool wingsSoundAllowed() const { return _allowWingsSound; }
    // The removal after the exit is pending.
    bool isRemovalPending() const { return _removal != nullptr; }

    void destroy() override;

protected:
    // The second phase of Dialog::create: the art, then onResourcesLoaded.
    void build() override;
    // The base takes the event's atlas and library as the defaults; each subclass calls it
    // first, then builds itself.
    virtual void onResourcesLoaded();

    // 3. Layout -----------------------------------------------------------------------------------
    // Scales the panel to the height above the banner less 100 (never up) and centres it there;
    // long phones shrink it by 0.96 more and move it down by half the height it lost.
    virtual void adaptDialogSize();
    Library backGraphicsLibrary() const override;
    // A y in the panel's frame that lies `below` screen units under the stage's bottom edge.
    double belowStageY(double below) const;

    // The entrance and exit moves the dialogs share. Each names its target; onDone runs only
    // while the dialog lives.
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;
    // From scale 0 to `scale` in 0.4 s ("easeOutBack").
    void growIn(const DisplayPtr& object, double scale, double delay = 0,
                std::function<void()> onDone = nullptr);
    // To scale 0 in 0.4 s ("easeInBack"), fading out too when asked.
    void shrinkOut(const DisplayPtr& object, bool fade = false,
                   std::function<void()> onDone = nullptr);
    // From y `fromY` and alpha 0 to where it stands, over 0.2 s after 0.3 s ("easeOut").
    void slideIn(const DisplayPtr& object, double fromY, std::function<void()> onDone = nullptr);
    // To y `toY` and alpha 0 over 0.2 s.
    void slideOut(const DisplayPtr& object, double toY);
    // A centred text line of the panel (size in design units, at most 1128 wide), its top at y.
    std::shared_ptr<platform::display::TextField> addLine(const std::string& textId, double y,
                                                          double size = 86);
    // Centres a button on x (screen units of the panel).
    static void centreButton(platform::display::DisplayObject& button, double x);
    // Stops every tween of the objects.
    static void stopTweens(std::initializer_list<DisplayPtr> objects);
    // The looping glow `glowName` (at `glowScale`) under the idle chest, both centred at y of the
    // panel (design units) on the main clock; the chest's wings sound is listened to. Either is
    // null when the library lacks it.
    struct GlowingChest {
        std::shared_ptr<zentrope::display::Movie> glow;
        std::shared_ptr<zentrope::display::Movie> chest;
    };
    GlowingChest addGlowingChest(const std::string& glowName, double y, double glowScale);

    // The welcome's and the find-key dialog's shared steps. Their button: bright green, `width`
    // design units wide, centred on the panel at y (design units), with the caption of that id;
    // a tap stops the wings sound and closes.
    std::shared_ptr<buttons::LargeButton> addCloseButton(const std::string& textId, int width,
                                                         double y);
    // The last build step: the panel fitted, PANEL_LIFT above centre, and the entrance.
    void finishBuilding();
    // The entrance's shared part: not responsive; glow (to CHEST_GLOW_SCALE) and chest grow in;
    // the button slides in from fromY, and its arrival ends the entrance.
    void enterWithChest(const DisplayPtr& glow, const DisplayPtr& chest, const DisplayPtr& button,
                        double fromY);

    // 4. The wings sound --------------------------------------------------------------------------
    // Listens to the movie's passes of "LUWingsS".
    void listenWings(const std::shared_ptr<zentrope::display::Movie>& movie);
    void onWingsPassed();
    // The dialog's button: no more wings sound, and the one playing stops.
    void stopWingsSound();

    // 5. Removal ----------------------------------------------------------------------------------
    // The base removal REMOVAL_DELAY seconds from now (cancelled with the dialog).
    void removeLater();
    // The base removal at once.
    void removeNow();

    double _longDevicesMultiplier = 0;
    bool _allowWingsSound = true;
    int _wingsSoundIteration = 0;

private:
    static void load(const std::weak_ptr<LevelUpBaseDialog>& weak, bool inMemory);
    static void raiseBlocker();
    static void lowerBlocker();

    bool _built = false;
    bool _artFailed = false;
    bool _waitsForArt = false;
    std::shared_ptr<zentrope::display::Movie> _wingsMovie;
    std::shared_ptr<platform::tween::DelayedCall> _removal;
};

}  // namespace project::specialEvents::levelUp
