#pragma once
// The base of the league competition's dialogs. It draws nothing until the competition's own art
// is in memory: its second phase raises the game blocker and asks for the art; once the art is
// there the blocker goes down and the subclass builds itself in onResourcesLoaded(). Destroying
// it unloads the art again. It fades in and out instead of sliding unless a subclass asks for
// the slide, and offers default builders for a full-width scroll area and a ribbon title.
//
// At most one competition dialog is open at a time: a second load while the first is pending
// fails with "Two callbacks at the same time".
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace orrinFramework::display {
class ExtendedScrollContainer;
}

namespace project::util {
class TextFieldWithShadow;
}

namespace project::specialEvents::competition {

class LeaderBoardsBaseDialog : public dialog::ZentropeDialog {
public:
    static constexpr int SCROLL_TOP_OFFSET = 20;
    static constexpr double FADE_TIME = 0.5;
    static constexpr double FADE_OUT_DELAY = 0.1;
    static constexpr int TOP_OFFSET = 174;
    static constexpr int SCROLL_SHIFT_Y = 40;

    // 174 design units.
    static double getTopOffset();
    // Lowers any game block and raises a new one; removeLockImage lowers it.
    static void addLockImage();
    static void removeLockImage();
    static Atlas atlasCommon();
    static Library libraryCommon();
    // The competition's art; null until loaded.
    static Atlas atlasLeaders();
    static Library libraryLeaders();

    void destroy() override;
    // The subclass has built itself (the art arrived while the dialog lived).
    bool isBuilt() const { return _built; }
    // Its art could not be loaded: it removed itself unbuilt.
    bool artFailed() const { return _artFailed; }
    bool isUsingDefaultTweens() const { return _isUsingDefaultTweens; }

protected:
    // The second phase of Dialog::create: the load.
    void build() override;
    virtual void loadResources();
    // Must be overridden: fails with "Unreachable code, should be overridden".
    virtual void onResourcesLoaded();

    void tweenDialog() override;
    void tweenPanelOut() override;
    virtual void createScroll();
    virtual double getScrollTopOffset();
    virtual void adaptDialogSize(double extraSize1 = 0, double extraSize2 = 0);
    // The ribbon "shop_titleMc" with the shadowed title and the close button at its right end.
    void createTitle(const std::string& titleText, int yPos = 98, int maxWidth = 644) override;

    bool _isUsingDefaultTweens = false;
    std::shared_ptr<orrinFramework::display::ExtendedScrollContainer> _sContainer;
    std::shared_ptr<platform::display::Sprite> _titleHolder;
    std::shared_ptr<platform::display::DisplayObject> _titleBackground;
    std::shared_ptr<project::util::TextFieldWithShadow> _shopTitleText;
    double _scrollShiftY = 0;

private:
    bool _built = false;
    bool _loadedArt = false;
    bool _artFailed = false;
};

}  // namespace project::specialEvents::competition
