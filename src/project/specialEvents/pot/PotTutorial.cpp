#include "project/specialEvents/pot/PotTutorial.h"

#include <string>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::pot {

using orrinFramework::motion::MainJuggler;
using util::TextUtil;

namespace {
constexpr double BACK_ALPHA = 0.85;
constexpr int TEXT_MAX_WIDTH = 1500;
constexpr int STEPS = 3;

double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}
}  // namespace

std::shared_ptr<PotTutorial> PotTutorial::create() {
    auto tutorial = std::make_shared<PotTutorial>();
    tutorial->build();
    return tutorial;
}

PotTutorial::~PotTutorial() = default;

void PotTutorial::build() {
    createContent();
    const double w = Main::stageWidth, h = Main::stageHeight;
    if (const auto& atlas = app().commonAtlas)
        if (auto texture = atlas->getTexture("blackBack")) {
            _back = platform::display::Image::create(std::move(texture));
            _back->setWidth(w);
            _back->setHeight(h);
            _back->setAlpha(BACK_ALPHA);
            _back->setTouchable(false);
            content->addChild(_back);
        }

    // Title, what the pot does, then its steps, down the middle of the screen.
    const std::string full = std::to_string(PotConfig::MAX_BOOSTERS_IN_POT);
    const std::string buyable = std::to_string(PotConfig::MIDDLE_BOOSTERS_IN_POT);
    struct Line {
        std::string text;
        double size;
        std::uint32_t color;
    };
    std::vector<Line> lines = {{getText("pot_tutorial_title"), 96, 0xFFD54A},
                               {getText("pot_tutorial_desc", buyable, full), 60, TextUtil::WHITE}};
    for (int step = 1; step <= STEPS; ++step)
        lines.push_back({std::to_string(step) + ". " +
                             getText("pot_tutorial_step" + std::to_string(step), buyable, full),
                         56, TextUtil::WHITE});
    const int cx = static_cast<int>(orrinFramework::util::DeviceAdapt::deAdaptsize(w / 2));
    double y = h * 0.2;
    for (const auto& line : lines) {
        auto text = TextUtil::createTxt(cx, 0, line.text, TextUtil::ZA_DOD_MAIN, line.size,
                                        "center", line.color, TEXT_MAX_WIDTH);
        if (!text)
            continue;
        text->setY(y);
        text->setTouchable(false);
        content->addChild(text);
        y += text->height() + adapt(line.size * 0.6);
        _texts.push_back(std::move(text));
    }

    // A tap anywhere closes it.
    const std::weak_ptr<PotTutorial> weak =
        std::static_pointer_cast<PotTutorial>(Controller::shared_from_this());
    _closeArea = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTapped();
    });
    _closeArea->setWidth(w);
    _closeArea->setHeight(h);
    _closeArea->setAlpha(0);
    content->addChild(_closeArea);

    content->setAlpha(0);
    MainJuggler::get().tween(content, FADE_TIME, {{"alpha", 1}});
}

void PotTutorial::onTapped() {
    if (_closing || isDisposed)
        return;
    _closing = true;
    onClosingStart->dispatch();
    if (isDisposed)
        return;
    MainJuggler::get().removeTweens(content);
    const std::weak_ptr<PotTutorial> weak =
        std::static_pointer_cast<PotTutorial>(Controller::shared_from_this());
    MainJuggler::get().tween(content, FADE_TIME, {{"alpha", 0}}, {.onComplete = [weak] {
                                 if (auto self = weak.lock(); self && !self->isDisposed)
                                     self->destroy();
                             }});
}

void PotTutorial::destroy() {
    if (isDisposed)
        return;
    if (content)
        MainJuggler::get().removeTweens(content);
    onClosingStart->removeAllListeners();
    if (_closeArea)
        _closeArea->destroy();
    _closeArea.reset();
    _texts.clear();
    _back.reset();
    View::destroy();
}

}  // namespace project::specialEvents::pot
