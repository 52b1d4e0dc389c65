#include "project/screen/mainMenu/MainMenu.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Animatable.h"
#include "project/app/Application.h"
#include "project/preloader/ResourceManager.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::screen::mainMenu {

using orrinFramework::motion::MainJuggler;

void MainMenu::addPiece(std::shared_ptr<platform::display::DisplayObject> piece, double x, double y,
                        double scale) {
    if (!piece)
        return;
    piece->setPosition(x, y);
    piece->setScale(scale);
    piece->setTouchable(false);
    content->addChild(piece);
    if (auto animated = std::dynamic_pointer_cast<platform::tween::Animatable>(piece))
        MainJuggler::get().add(animated);
    _scene.push_back(std::move(piece));
}

void MainMenu::add() {
    Screen::add();
    const double w = Main::stageWidth;
    const auto share = [w](double n) { return w * n / 2048; };
    const auto& assets = app().assets;
    const auto atlas = assets ? assets->getTextureAtlas("menu") : nullptr;
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->mainMenuAnimationLib : nullptr;

    if (atlas)
        if (auto texture = atlas->getTexture("bg3")) {
            auto back = platform::display::Image::create(std::move(texture));
            back->setWidth(w);
            back->setHeight(Main::stageHeight);
            back->setTouchable(false);
            content->addChild(back);
            _scene.push_back(back);
        }

    const auto movie =
        [&](const char* symbol) -> std::shared_ptr<platform::display::DisplayObject> {
        if (!lib)
            return nullptr;
        try {
            return lib->createDisplayObject(symbol);
        } catch (const std::exception&) {
            return nullptr;  // a scene piece the library lacks is left out
        }
    };
    addPiece(movie("light_effect"), w / 2, adaptSize(400));
    addPiece(movie("lamps"), adaptSize(-22), adaptSize(-84));
    addPiece(movie("lamps"), share(1160), adaptSize(-74));
    addPiece(movie("flags"), share(394), adaptSize(-120));
    addPiece(movie("stars"), share(342), adaptSize(-68));
    addPiece(movie("santa"), share(1418), adaptSize(1364), 1.5);
    addPiece(movie("dear"), share(650), adaptSize(1366), 1.5);

    if (atlas) {
        if (auto texture = atlas->getTexture("gameTitle")) {
            auto title = platform::display::Image::create(std::move(texture));
            addPiece(title, (w - title->width()) / 2, 0);
        }
        if (auto texture = atlas->getTexture("gamePlayBtn")) {
            auto play = platform::display::Image::create(std::move(texture));
            addPiece(play, (w - play->width()) / 2, adaptSize(858));
        }
    }
}

void MainMenu::destroy() {
    if (isDisposed)
        return;
    for (const auto& piece : _scene)
        if (auto animated = std::dynamic_pointer_cast<platform::tween::Animatable>(piece))
            MainJuggler::get().remove(animated.get());
    _scene.clear();
    Screen::destroy();
}

}  // namespace project::screen::mainMenu
