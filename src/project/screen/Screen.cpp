/*
 * Runs one full-stage screen and the dialogs open over it. A dialog given to addDialog joins the
 * stepping list and the dialog layer, and its removeEvent is wired to onRemoveDialog, which takes
 * it out of both again. The listener map also tells whether a dialog is already wired, so it has
 * to follow the dialogs that come and go. destroy unwires the open dialogs itself and tears them
 * down without that removal path.
 */
#include "project/screen/Screen.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "Main.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#if GF_DEV_TOOLS
#include "project/editor/PersonDialog.h"
#include "project/editor/SavedLevelDialog.h"
#endif
#include "project/preloader/ScreenNames.h"
#include "project/snow/SnowManager.h"

namespace project::screen {

Screen::~Screen() = default;

void Screen::add() {
    if (const auto& data = appData()) {
        // The development level server's saves are announced on every screen.
        if (data->savedLevelEvent && !_savedLevelSource) {
            // Keeps the event itself, so that destroy unsubscribes from the same one even if the
            // application data has since been given another.
            _savedLevelSource = data->savedLevelEvent;
            _savedLevelSource->addListener(this, &Screen::onSavedLevel);
        }
#if GF_DEV_TOOLS
        if (data->personId.empty() && (name == preloader::ScreenNames::LEVEL_EDITOR ||
                                       name == preloader::ScreenNames::LEVELS))
            addDialog(dialog::Dialog::create<editor::PersonDialog>());
#endif
    }
    auto layers = appLayers();
    createContent(layers ? layers->screen : nullptr);
}

void Screen::onSavedLevel(
    [[maybe_unused]] const orrinFramework::util::EventSender::Sender& sender,
    [[maybe_unused]] const orrinFramework::util::EventSender::Argument& result) {
#if GF_DEV_TOOLS
    if (isDisposed)
        return;
    std::string text;
    // A std::any cast matches only the exact type, so both string forms are tried; any other
    // argument, or a null pointer, still opens the note with empty text.
    if (const auto* s = std::any_cast<std::string>(&result))
        text = *s;
    else if (const auto* c = std::any_cast<const char*>(&result); c && *c)
        text = *c;
    addDialog(dialog::Dialog::create<editor::SavedLevelDialog>(std::move(text)));
#endif
}

void Screen::createBackGround() {
    const auto& data = appData();
    const auto& atlas = app().commonAtlas;
    auto texture =
        atlas ? atlas->getTexture(data && data->isPrivateLevels == 1 ? "gateBack" : "editor_btn")
              : nullptr;
    if (!texture || !content)
        return;
    auto back = platform::display::Image::create(std::move(texture));
    back->setWidth(Main::stageWidth);
    back->setHeight(Main::stageHeight);
    content->addChild(back);
}

void Screen::step() {
    const auto open = dialogs;  // a dialog may close while the others step
    for (const auto& d : open)
        if (!d->isDisposed)
            d->step();
    // Set to 6 by lockTouch, the counter reaches 0 in the sixth step, and only then does
    // isTouchLocked turn false.
    if (_touchLockTimer > 0)
        --_touchLockTimer;
    if (_snowManager)
        _snowManager->step();
}

void Screen::addDialog(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (!dialog)
        return;
    if (std::find(dialogs.begin(), dialogs.end(), dialog) == dialogs.end())
        dialogs.push_back(dialog);
    if (auto layers = appLayers(); layers && dialog->content)
        layers->dialog->addChild(dialog->content);  // again: to the front
    if (_removeListeners.contains(dialog.get()))
        return;
    // The screen stays alive while a dialog of its own is open, so that a dialog that outlives
    // its (destroyed) screen is still removed when it closes.
    const auto self = std::static_pointer_cast<Screen>(shared_from_this());
    // The dialog's event holds this callback, so a strong pointer to the dialog here would keep
    // the dialog alive through itself.
    const std::weak_ptr<dialog::Dialog> weak = dialog;
    _removeListeners.emplace(dialog.get(), dialog->removeEvent->addListener([self, weak] {
        if (auto d = weak.lock())
            self->onRemoveDialog(d);
    }));
}

void Screen::onRemoveDialog(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (!dialog)
        return;
    // The reference may name the very pointer that is dropped below, so a copy held here keeps the
    // dialog alive to the end.
    const auto keep = dialog;
    if (keep->content)
        keep->content->removeFromParent();
    auto listener = _removeListeners.find(keep.get());
    std::optional<orrinFramework::util::EventSender::Listener> held;
    if (listener != _removeListeners.end()) {
        held = listener->second;
        // The map is keyed by address: an entry left behind could make addDialog take a new dialog
        // at the same address for one already wired.
        _removeListeners.erase(listener);
    }
    keep->destroy();
    if (held)
        keep->removeEvent->removeListener(*held);
    std::erase(dialogs, keep);
}

namespace {
std::string readableTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, which does
    // nothing on null; after a failure the mangled name is returned instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}
}  // namespace

std::vector<std::string> Screen::getDialogClassesNames() const {
    std::vector<std::string> names;
    for (const auto& d : dialogs) {
        const auto& dialogRef = *d;
        names.push_back(readableTypeName(typeid(dialogRef)));
    }
    return names;
}

std::string Screen::getClassName() const {
    return readableTypeName(typeid(*this));
}

void Screen::destroy() {
    if (isDisposed)
        return;
    if (auto layers = appLayers())
        layers->screen->removeChildren();
    // Moved out first, so that the loop walks a list that nothing called from a dialog's teardown
    // can change.
    const auto open = std::move(dialogs);
    dialogs.clear();
    for (const auto& d : open) {
        if (auto it = _removeListeners.find(d.get()); it != _removeListeners.end()) {
            // Unwired before the dialog is destroyed, so its removeEvent no longer leads to
            // onRemoveDialog; this also gives up the callback's strong pointer to the screen.
            d->removeEvent->removeListener(it->second);
            _removeListeners.erase(it);
        }
        if (d->content)
            d->content->removeFromParent();
        d->destroy();
    }
    if (_snowManager)
        _snowManager->destroy();
    _snowManager.reset();
    if (_savedLevelSource)
        _savedLevelSource->removeListener(this, &Screen::onSavedLevel);
    _savedLevelSource.reset();
    View::destroy();
}

}  // namespace project::screen
