#include "project/abstract/Controller.h"

#include "platform/assets/AssetManager.h"
#include "project/app/Application.h"
#include "project/editor/EditorLocation.h"
#include "project/localization/Language.h"
#include "project/location/GameLocation.h"

namespace project::abstract {

Controller::~Controller() {
    // An object dropped without destroy() still takes its calls off their clocks.
    removeAllDelayedCalls();
}

std::string Controller::getText(std::string_view id, const std::optional<std::string>& x,
                                const std::optional<std::string>& y) {
    return localization::Language::getText(id, x, y);
}

std::shared_ptr<orrinFramework::util::EventSender> Controller::freeEventSender(
    const std::shared_ptr<orrinFramework::util::EventSender>& sender) {
    if (sender) {
        sender->removeAllListeners();
        sender->destroy();
    }
    return nullptr;
}

app::Application& Controller::app() {
    return app::Application::instance();
}

std::shared_ptr<data::AppData> Controller::appData() {
    return app::Application::instance().data;
}

std::shared_ptr<platform::display::TextureAtlas> Controller::menuAtlas() const {
    auto a = assets();
    return a ? a->getTextureAtlas("menu") : nullptr;
}

std::shared_ptr<platform::display::TextureAtlas> Controller::levelMapAtlas() const {
    auto a = assets();
    return a ? a->getTextureAtlas("levelMap") : nullptr;
}

std::shared_ptr<app::AppLayers> Controller::appLayers() const {
    return app().layers;
}

std::shared_ptr<platform::display::TextureAtlas> Controller::commonAtlas() const {
    return app().commonAtlas;
}

std::shared_ptr<platform::assets::AssetManager> Controller::assets() const {
    return app().assets;
}

location::GameLocation* Controller::loc() const {
    return location::GameLocation::instance();
}

editor::EditorLocation* Controller::editor() const {
    return editor::EditorLocation::instance();
}

std::shared_ptr<location::Engine> Controller::engine() const {
    if (auto* l = loc())
        return l->engine;
    if (auto* e = editor::EditorBoard::current())
        return e->engine;
    return nullptr;
}

std::shared_ptr<location::LevelLayers> Controller::layers() const {
    if (auto* l = loc())
        return l->layers;
    if (auto* e = editor::EditorBoard::current())
        return e->layers;
    return nullptr;
}

double Controller::blockSize() const {
    if (auto* l = loc())
        return l->blockSize;
    return adaptSize(160);
}

double Controller::blockScale() const {
    if (auto* l = loc())
        return l->blockScale;
    return 1;
}

std::shared_ptr<DCObject> Controller::addDelayedCall(
    const std::shared_ptr<platform::tween::Juggler>& currJuggler, double delay,
    DelayedFunction func, std::vector<std::any> pram, int repeats) {
    if (!_delCalls)
        _delCalls = std::make_unique<std::vector<std::shared_ptr<DCObject>>>();
    auto handle = std::make_shared<DCObject>();
    handle->currJuggler = currJuggler;
    handle->delayedCall = std::make_shared<platform::tween::DelayedCall>(
        [func = std::move(func), pram = std::move(pram)] { func(pram); }, delay, repeats,
        platform::tween::TweenKey(this));
    currJuggler->add(handle->delayedCall);
    _delCalls->push_back(handle);
    return handle;
}

std::shared_ptr<DCObject> Controller::addDelayedCall(
    const std::shared_ptr<platform::tween::Juggler>& currJuggler, double delay,
    std::function<void()> func, int repeats) {
    return addDelayedCall(
        currJuggler, delay, [func = std::move(func)](const std::vector<std::any>&) { func(); }, {},
        repeats);
}

void Controller::removeAllDelayedCalls() {
    if (!_delCalls || _delCalls->empty()) {
        _delCalls.reset();
        return;
    }
    for (auto i = _delCalls->size(); i-- > 0;) {
        if ((*_delCalls)[i])
            destroyOneDCObject((*_delCalls)[i]);
        _delCalls->erase(_delCalls->begin() + static_cast<std::ptrdiff_t>(i));
    }
    _delCalls.reset();
}

std::shared_ptr<DCObject> Controller::destroyOneDCObject(
    const std::shared_ptr<DCObject>& oneDCObj) {
    if (oneDCObj)
        oneDCObj->destroy();
    return nullptr;
}

void Controller::destroy() {
    removeAllDelayedCalls();
    isDisposed = true;
}

}  // namespace project::abstract
