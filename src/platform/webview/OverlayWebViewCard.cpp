#include "platform/webview/OverlayWebViewCard.h"

#include <algorithm>

#include "platform/display/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

namespace platform::webview {

using display::Event;
using display::Quad;
using display::Sprite;
using display::TextField;
using display::TextFieldAutoSize;
using display::TextFormat;
using display::TextOptions;
using display::TouchEvent;
using display::TouchPhase;

OverlayWebViewCard::OverlayWebViewCard(std::weak_ptr<display::Sprite> list,
                                       std::weak_ptr<display::Stage> stage)
    : _list(std::move(list)), _stage(std::move(stage)) {}

void OverlayWebViewCard::show(const CardContent& content, std::function<void(int)> onChoice) {
    close();
    auto list = _list.lock();
    auto stage = _stage.lock();
    if (!list || !stage)
        return;
    const double W = stage->stageWidth(), H = stage->stageHeight();
    const std::uint64_t generation = ++_generation;

    _card = Sprite::create();
    auto backdrop = Quad::create(W, H, BACKDROP_COLOR);
    backdrop->setAlpha(BACKDROP_ALPHA);
    _card->addChild(backdrop);  // takes the taps that miss the panel

    // Sizes follow the screen's height, the panel's width the narrower side.
    const double unit = H / 100.0;
    const double width = std::min(W * 0.9, H * 1.1);
    const double margin = unit * 3;
    const double inner = width - 2 * margin;
    auto panel = Sprite::create();
    TextOptions wrapped;
    wrapped.wordWrap = true;
    wrapped.autoSize = TextFieldAutoSize::Vertical;
    double y = margin;
    auto title = TextField::create(inner, 1, content.title,
                                   TextFormat("_sans", unit * 4.2, TEXT_COLOR), wrapped);
    title->setPosition(margin, y);
    y += title->height() + unit * 2;
    auto text = TextField::create(
        inner, 1, content.text,
        TextFormat("_sans", unit * 2.6, TEXT_COLOR, display::HAlign::Left, display::VAlign::Top),
        wrapped);
    text->setPosition(margin, y);
    if (!content.text.empty())
        y += text->height() + unit * 3;
    const double buttonH = unit * 7, gap = unit * 1.6;
    std::vector<std::shared_ptr<Sprite>> buttons;
    for (std::size_t i = 0; i < content.choices.size(); ++i) {
        auto b = Sprite::create();
        b->addChild(Quad::create(inner, buttonH, BUTTON_COLOR));
        TextOptions oneLine;
        oneLine.wordWrap = false;
        b->addChild(TextField::create(inner, buttonH, content.choices[i],
                                      TextFormat("_sans", unit * 3, BUTTON_TEXT_COLOR), oneLine));
        b->setPosition(margin, y);
        y += buttonH + gap;
        const std::weak_ptr<OverlayWebViewCard> weak = weak_from_this();
        Sprite* raw = b.get();
        b->addEventListener(Event::TOUCH, [weak, raw, generation, onChoice, i](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            if (!t.getTouch(raw, TouchPhase::Ended))
                return;
            auto self = weak.lock();
            if (!self || self->_generation != generation)
                return;
            self->close();
            if (onChoice)
                onChoice(int(i));
        });
        buttons.push_back(b);
    }
    const double height = y - gap + margin;
    panel->addChild(Quad::create(width, height, PANEL_COLOR));
    panel->addChild(title);
    panel->addChild(text);
    const double px = (W - width) / 2, py = std::max(0.0, (H - height) / 2);
    panel->setPosition(px, py);
    _areas.clear();
    for (const auto& b : buttons) {
        panel->addChild(b);
        _areas.push_back({px + b->x(), py + b->y(), inner, buttonH});
    }
    _card->addChild(panel);
    list->addChild(_card);
}

void OverlayWebViewCard::close() {
    ++_generation;
    _areas.clear();
    if (!_card)
        return;
    _card->removeFromParent();
    _card.reset();
}

}  // namespace platform::webview
