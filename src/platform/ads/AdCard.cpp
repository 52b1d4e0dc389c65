/*
 * Builds an ad card from plain quads and text fields, and reports its outcome through two
 * callbacks. The factory constructs the card and then lays it out once from the given stage size.
 * Taps on the buttons and calls from code run the same close and reward methods. These empty the
 * stored callbacks before calling them, so each outcome is reported at most once, and a granted
 * reward is followed by the close.
 */
#include "platform/ads/AdCard.h"

#include <algorithm>

#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

namespace platform::ads {

using display::Quad;
using display::Sprite;
using display::TextField;
using display::TextFormat;

namespace {
constexpr std::uint32_t BACKDROP = 0x0b1a2c;
constexpr std::uint32_t PANEL = 0xe8f1fa;
constexpr std::uint32_t ART_SKY = 0x3d6f9e;
constexpr std::uint32_t ART_SNOW = 0xffffff;
constexpr std::uint32_t TEXT = 0x0b1a2c;
constexpr std::uint32_t CLOSE = 0x5a6b7d;
constexpr std::uint32_t REWARD = 0x2e8b57;

std::shared_ptr<TextField> label(const std::string& text, double w, double h, double size,
                                 std::uint32_t colour) {
    TextFormat format;
    format.size = size;
    format.color = colour;
    auto field = TextField::create(w, h, text, format);
    // The text lies over the button's quad; left touchable, it would take the touches itself.
    field->setTouchable(false);
    return field;
}
}  // namespace

std::shared_ptr<AdCard> AdCard::create(Kind kind, double width, double height,
                                       const std::string& placement, std::function<void()> onClose,
                                       std::function<void()> onReward) {
    // The children are added after construction, so a card made directly through the constructor
    // has no content and null buttons.
    auto card = std::make_shared<AdCard>(kind, std::move(onClose), std::move(onReward));
    card->build(width, height, placement);
    return card;
}

void AdCard::build(double width, double height, const std::string& placement) {
    // The backdrop takes every touch, so nothing under the card reacts while it shows.
    auto backdrop = Quad::create(width, height, BACKDROP);
    backdrop->setAlpha(0.94);
    addChild(backdrop);

    // Sizes follow the shorter side. On an 800 by 600 stage the unit is 30 and the panel is 640 by
    // 480 at (80, 60); on a very wide stage the limit of 26 units keeps the panel from stretching.
    const double unit = std::min(width, height) / 20.0;
    const double panelW = std::min(width * 0.8, unit * 26), panelH = height * 0.8;
    const double px = (width - panelW) / 2, py = (height - panelH) / 2;
    auto panel = Quad::create(panelW, panelH, PANEL);
    panel->setX(px);
    panel->setY(py);
    addChild(panel);

    const bool rewarded = _kind == Kind::Rewarded;
    auto title =
        label(rewarded ? REWARDED_TITLE : INTERSTITIAL_TITLE, panelW, unit * 2, unit * 1.2, TEXT);
    title->setX(px);
    title->setY(py + unit * 0.5);
    addChild(title);

    // The "ad" itself: a winter sky with a snowfield and three flakes.
    const double artW = panelW - unit * 2, artH = panelH * 0.5;
    const double ax = px + unit, ay = py + unit * 2.8;
    auto sky = Quad::create(artW, artH, ART_SKY);
    sky->setX(ax);
    sky->setY(ay);
    addChild(sky);
    auto field = Quad::create(artW, artH * 0.25, ART_SNOW);
    field->setX(ax);
    field->setY(ay + artH * 0.75);
    addChild(field);
    for (int i = 0; i < 3; ++i) {
        // The flakes measure 0.6, 0.9 and 1.2 units and stand at 20, 50 and 80 percent of the
        // width, with the middle one lower.
        const double s = unit * (0.6 + 0.3 * i);
        auto flake = Quad::create(s, s, ART_SNOW);
        flake->setX(ax + artW * (0.2 + 0.3 * i));
        flake->setY(ay + artH * (0.2 + 0.12 * (i % 2)));
        // About pi / 4 radians, which turns the square into a diamond.
        flake->setRotation(0.785398);
        addChild(flake);
    }
    auto tagline =
        label(rewarded ? "Watch to the end to earn your reward"
                       : "Placement: " + (placement.empty() ? std::string("-") : placement),
              panelW, unit * 1.5, unit * 0.8, TEXT);
    tagline->setX(px);
    tagline->setY(ay + artH + unit * 0.3);
    addChild(tagline);

    // Two buttons take 84 percent of the panel, and the unit margins and the gap share the rest.
    // With a panel of 640 and a unit of 30, the gap is 42.4.
    const double bw = panelW * 0.42, bh = unit * 2;
    const double by = py + panelH - bh - unit;
    // The handler holds a plain this, because a shared_ptr to the card would make card and button
    // keep each other alive.
    _close = button(CLOSE_LABEL, bw, bh, CLOSE, [this] { close(); });
    // On an interstitial _reward stays null, so callers of rewardButton() must check it.
    if (rewarded) {
        _reward = button(REWARD_LABEL, bw, bh, REWARD, [this] { reward(); });
        _reward->setX(px + panelW - unit - bw);
        _reward->setY(by);
        _close->setX(px + unit);
    } else {
        _close->setX(px + (panelW - bw) / 2);
    }
    _close->setY(by);
}

std::shared_ptr<Sprite> AdCard::button(const std::string& text, double width, double height,
                                       std::uint32_t colour, std::function<void()> onTap) {
    auto b = Sprite::create();
    b->addChild(Quad::create(width, height, colour));
    b->addChild(label(text, width, height, height * 0.4, 0xffffff));
    // The listener belongs to the button, so capturing b itself would keep the button alive for
    // ever.
    Sprite* raw = b.get();
    b->addEventListener(display::TouchEvent::TOUCH, [raw, onTap](display::Event& e) {
        auto* touch =
            static_cast<display::TouchEvent&>(e).getTouch(raw, display::TouchPhase::Ended);
        // Only the end of a touch counts, so pressing or dragging does nothing by itself.
        if (touch)
            onTap();
    });
    addChild(b);
    return b;
}

void AdCard::close() {
    // The callback moves into a local before it runs, so a second tap, or a close() from inside
    // done(), finds nothing to call. A moved-from function has no guaranteed state, hence the
    // explicit nullptr. Dropping _onReward as well means that no reward can follow a close.
    if (auto done = std::move(_onClose)) {
        _onClose = nullptr;
        _onReward = nullptr;
        done();
    }
}

void AdCard::reward() {
    // On an interstitial created without onReward this does nothing, and the card stays open.
    if (auto earned = std::move(_onReward)) {
        _onReward = nullptr;
        // The reward is reported before the close, so the owner knows of it when onClose runs. If
        // earned() has already closed the card, the close() below has no effect.
        earned();
        close();  // a video played to the end closes by itself
    }
}

}  // namespace platform::ads
