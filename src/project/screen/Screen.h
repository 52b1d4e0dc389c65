#pragma once
// The base of every full-stage screen ("levels", "levelEditor", "levelPack", "levelScreen",
// "mainMenu"): its content hangs on the screen layer, the looper steps it once a frame, it owns
// the dialogs open over it, carries a six-frame touch lock for buttons and an optional snowfall,
// and is destroyed when the next screen replaces it.
//
// Sections: 1. life cycle  2. dialogs  3. touch lock
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace project::dialog {
class Dialog;
}
namespace project::snow {
class SnowManager;
}

namespace project::screen {

class Screen : public abstract::View {
public:
    explicit Screen(std::string name) : name(std::move(name)) {}
    ~Screen() override;

    static constexpr std::int32_t TOUCH_LOCK_FRAMES = 6;

    // One of the screen names; the resource manager picks the screen's assets by it.
    const std::string name;
    // Open dialogs over this screen, oldest first.
    std::vector<std::shared_ptr<dialog::Dialog>> dialogs;

    // 1. Life cycle ----------------------------------------------------------------------------
    // Called once when the screen's assets are loaded: listens for the development level
    // server's saves (each opens the saved-level note), opens the developer registration on the
    // developer screens while nobody is registered, and makes the content on the screen layer.
    // Subclasses call the base first.
    virtual void add();
    // One frame: the open dialogs in order, the touch lock, the snowfall.
    void step() override;
    // Empties the screen layer, destroys the dialogs (no slide-out) and the snow, stops
    // listening for level saves, then the view teardown.
    void destroy() override;
    const std::shared_ptr<snow::SnowManager>& snowManager() const { return _snowManager; }

    // 2. Dialogs -------------------------------------------------------------------------------
    // Opens a dialog over this screen: on top of the dialog layer, destroyed when it raises
    // removeEvent. A destroyed screen still takes it (a late network reply) and still removes it
    // when it closes; it is not stepped.
    virtual void addDialog(const std::shared_ptr<dialog::Dialog>& dialog);
    // Qualified type names ("project::dialog::InfoDialog"), oldest first.
    std::vector<std::string> getDialogClassesNames() const;
    // This screen's qualified type name ("project::screen::LevelScreen").
    std::string getClassName() const;
    template <class T>
    std::shared_ptr<T> getDialogByClass() const {
        for (const auto& d : dialogs)
            if (auto found = std::dynamic_pointer_cast<T>(d))
                return found;
        return nullptr;
    }
    template <class T>
    bool isHaveDialogByClass() const {
        return getDialogByClass<T>() != nullptr;
    }
    // Removes at once, as onRemoveDialog does (no slide-out, no onAnyDialogRemovedEvent).
    template <class T>
    bool removeDialogByClass() {
        auto found = getDialogByClass<T>();
        if (!found)
            return false;
        onRemoveDialog(found);
        return true;
    }

    // 3. Touch lock ----------------------------------------------------------------------------
    void lockTouch() { _touchLockTimer = TOUCH_LOCK_FRAMES; }
    bool isTouchLocked() const { return _touchLockTimer > 0; }

protected:
    // A full-stage background of the common atlas ("gateBack" with private levels, else
    // "editor_btn").
    virtual void createBackGround();
    // The dialog raised removeEvent: off the dialog layer, destroyed, dropped.
    virtual void onRemoveDialog(const std::shared_ptr<dialog::Dialog>& dialog);

    std::shared_ptr<snow::SnowManager> _snowManager;
    std::int32_t _touchLockTimer = 0;

private:
    // The save's result text as argument (a std::string).
    void onSavedLevel(const orrinFramework::util::EventSender::Sender& sender,
                      const orrinFramework::util::EventSender::Argument& result);

    // The save store's event this screen listens to (the store may be replaced meanwhile).
    std::shared_ptr<orrinFramework::util::EventSender> _savedLevelSource;
    std::unordered_map<const dialog::Dialog*, orrinFramework::util::EventSender::Listener>
        _removeListeners;
};

}  // namespace project::screen
