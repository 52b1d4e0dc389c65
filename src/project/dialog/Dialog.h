#pragma once
// The base of every modal window: a dimmed full-stage backdrop and a panel that slides down into
// place, ignores its close control until it has arrived, and slides up and away when it closes.
//
// A dialog is made with Dialog::create<T>(...) (construct, then build() draws it) and shown with
// app.screenManager->currentScreen->addDialog(dialog). It goes by raising removeEvent at the end
// of its slide-out; the owning screen then destroys it. onAnyDialogRemovedEvent follows.
//
// Sections: 1. making and events  2. building blocks (frame, scroll area, cross-promotion,
//           Facebook connect)  3. friends' scores  4. opening  5. closing  6. teardown
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/location/QuickView.h"

namespace platform::display {
class Image;
class Sprite;
class TextField;
}  // namespace platform::display
namespace platform::ui {
class ScrollContainer;
}
namespace project::buttons {
class FacebookButton;
}

namespace project::dialog {

class Dialog : public location::QuickView {
public:
    // Slide and fade duration, delay of the slide-out (seconds); panel scales on phones.
    static constexpr double TIME = 0.5;
    static constexpr double DELAY = 0.1;
    static constexpr double IPHONE_SCALE_NO_ADS = 1.2;
    static constexpr double IPHONE_SCALE_WITH_ADS = 1.1;
    // The scroll area (design units): its top in the panel, how much less high than the panel.
    static constexpr double SCROLL_Y = 220;
    static constexpr double SCROLL_HEIGHT_LESS = 332;
    static constexpr double SCROLL_ELASTICITY = 0.2;
    // The cross-promotion picture's longer side at most (design units).
    static constexpr double PROMO_MAX_SIDE = 380;
    // How much higher the complete dialog sits over a bottom banner (design units).
    static constexpr double COMPLETE_BANNER_LIFT = 80;

    // 1. Making and events ---------------------------------------------------------------------
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto dialog = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<Dialog&>(*dialog).build();
        return dialog;
    }

    // Plays the appear sound and makes the content on the dialog layer; draws nothing.
    Dialog();
    ~Dialog() override;

    // Raised (no sender) after any dialog's removeEvent, with the dialog
    // (std::shared_ptr<Dialog>) as argument.
    static inline const std::shared_ptr<orrinFramework::util::EventSender> onAnyDialogRemovedEvent =
        orrinFramework::util::EventSender::create();

    // Raised once when the slide-in ends; its listeners are dropped right after.
    const std::shared_ptr<orrinFramework::util::EventSender> onDialogReady =
        orrinFramework::util::EventSender::create(this);
    // Raised when the slide-out ends (sender the dialog).
    const std::shared_ptr<orrinFramework::util::EventSender> removeEvent =
        orrinFramework::util::EventSender::create(this);

    // Scale of the panel: 1, on phones 1.2 after any purchase and 1.1 before.
    double iphoneScale = 1;

    bool isResponsive() const { return _isResponsive; }
    const std::shared_ptr<platform::display::Sprite>& panel() const { return _panel; }
    const std::shared_ptr<platform::display::Image>& blackBack() const { return _blackBack; }
    const std::shared_ptr<buttons::TouchButton>& closeButton() const { return _closeBtn; }
    const std::shared_ptr<platform::display::TextField>& titleText() const { return _titleTxt; }
    const std::shared_ptr<platform::ui::ScrollContainer>& scrollContainer() const {
        return _scrollContainer;
    }
    const std::shared_ptr<platform::display::Image>& promoImage() const { return _promoImage; }
    const std::shared_ptr<buttons::TouchButton>& promoImageButton() const { return _promoImageBtn; }
    int dialogWidth() const { return _dWidth; }
    int dialogHeight() const { return _dHeight; }

    // The standard close request; ignored while the dialog is not responsive.
    virtual void onClose();
    void destroy() override;

protected:
    // The dialog's drawing; runs once, right after construction.
    virtual void build() {}

    // 2. Building blocks (positions in design units unless said otherwise) --------------------
    // The elastic scroll area of the panel: 220 below its top, as high as the panel less 332,
    // vertical only. Rows go into _scrollContainer->content().
    virtual void createScrollingContent();
    // A zero-width piece at (x, y) screen units of the scroll area's content, so that the
    // scrollable area reaches that point.
    virtual void addInvisibleBlock(double x, double y);
    // The pulsing cross-promotion picture at a point of the content (screen units), with an
    // invisible button over it; nothing when the publisher has no picture.
    virtual void createCrossPromoImage(platform::display::Point pos);
    // Takes the picture and its button off the content.
    virtual void removePromoIcon();
    // A tap on the Facebook connect button: offline, the no-internet message; else the login,
    // and onFbConnected once it succeeds.
    virtual void onFbConnectTouched();
    // The login succeeded: share instead of connect, the reward or the notice, then the
    // friends' avatars.
    virtual void onFbConnected();
    // The backdrop: "blackBack" faded to 1, or "black_btn_el4" faded to exactOpacity.
    virtual void createBlackBack(std::optional<double> exactOpacity = std::nullopt);
    virtual void createPanel();
    // Frames the panel (_dWidth x _dHeight screen units), places it and starts the slide-in.
    virtual void createDialogNew(int extraLength = 0);
    // The title band and text; xPos -1 centres the text on the panel.
    virtual void createTitle(const std::string& title, int xPos = -1, int maxWidth = 680);
    // A framed inner area of the panel.
    virtual void createDialogTextBg(platform::display::Point pos, platform::display::Point size);
    // The round close button at the panel's top-right corner, pulsing.
    virtual void createCloseButton(std::function<void()> onTouched = nullptr);

    // 3. The friends' scores of the level being played (the Facebook connect's last steps) ----
    virtual void onFriendsLoaded();
    // Online and with cloud friends, asks the cloud for their scores of the current level.
    virtual void processFacebook();
    // The cloud's reply (null on failure); the complete dialog fills its friends' column.
    virtual void onCloudScoresReceived(const nlohmann::json& data);

    // 4. Opening --------------------------------------------------------------------------------
    virtual void updateDialogPositionAfterCreation();
    virtual void tweenDialog();
    virtual void onDialogShowEnd();
    virtual void playDialogAppearing2Sound();

    // 5. Closing --------------------------------------------------------------------------------
    virtual void startDestroy();
    virtual void tweenPanelOut();
    virtual void onRemove();
    virtual void removeBlackBack();

    std::shared_ptr<platform::display::DisplayObjectContainer> getContainer() override;

    static void playSound(std::string_view asset);
    // A round button ("circleBtn" with a sign) on the panel at (x, y) design units, tweened in
    // with the panel; its action runs only while the dialog is alive and not disposed.
    std::shared_ptr<buttons::TouchButton> addRoundButton(const char* sign, double x, double y,
                                                         std::function<void()> action);
    template <class T>
    std::shared_ptr<buttons::TouchButton> addRoundButton(const char* sign, double x, double y,
                                                         void (T::*action)()) {
        T* self = static_cast<T*>(this);
        return addRoundButton(sign, x, y,
                              std::function<void()>([self, action] { (self->*action)(); }));
    }
    // A weak handle for late callbacks.
    template <class T = Dialog>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::shared_ptr<platform::display::Image> _blackBack;
    std::shared_ptr<platform::display::Sprite> _panel;
    std::shared_ptr<buttons::TouchButton> _closeBtn;
    std::shared_ptr<platform::display::TextField> _titleTxt;
    std::shared_ptr<platform::ui::ScrollContainer> _scrollContainer;
    std::shared_ptr<buttons::FacebookButton> _fbConnectBtn;
    std::shared_ptr<buttons::FacebookButton> _shareBtn;
    std::shared_ptr<platform::display::Image> _promoImage;
    std::shared_ptr<buttons::TouchButton> _promoImageBtn;
    int _dWidth = 0;
    int _dHeight = 0;
    bool _isUILocked = false;
    bool _isResponsive = false;

private:
    void unlistenSocial();

    // One frame of the nine pieces at (x, y) of the panel, w x h stage units.
    void drawFrame(double x, double y, double w, double h);
    std::shared_ptr<platform::display::DisplayObject> piece(const std::string& name, double x,
                                                            double y, double w = -1, double h = -1,
                                                            bool mirror = false);
};

}  // namespace project::dialog
