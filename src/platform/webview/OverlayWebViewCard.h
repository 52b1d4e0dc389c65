#pragma once
// The web view's card drawn in the game's window: a dimmed screen with a panel (title, text,
// one button per choice, stacked) on a display list over everything (the runtime's native
// list). A tap on a button answers it; headless runs tap it from their script.
#include <memory>
#include <vector>

#include "platform/webview/WebViewCard.h"

namespace platform::display {
class Sprite;
class Stage;
}  // namespace platform::display

namespace platform::webview {

class OverlayWebViewCard final : public WebViewCard,
                                 public std::enable_shared_from_this<OverlayWebViewCard> {
public:
    static constexpr std::uint32_t BACKDROP_COLOR = 0x0b1a2e;
    static constexpr double BACKDROP_ALPHA = 0.7;
    static constexpr std::uint32_t PANEL_COLOR = 0xf4f8fc;
    static constexpr std::uint32_t TEXT_COLOR = 0x1b2a3a;
    static constexpr std::uint32_t BUTTON_COLOR = 0x2f6fb3;
    static constexpr std::uint32_t BUTTON_TEXT_COLOR = 0xffffff;

    // list: where the card goes; stage: whose size it covers. Both are held weakly.
    OverlayWebViewCard(std::weak_ptr<display::Sprite> list, std::weak_ptr<display::Stage> stage);

    void show(const CardContent& content, std::function<void(int choice)> onChoice) override;
    void close() override;
    bool isShown() const override { return _card != nullptr; }

    // The card's root while shown (tests read its buttons' places).
    const std::shared_ptr<display::Sprite>& root() const { return _card; }
    // The stage rectangle of each button, in choice order.
    struct Area {
        double x, y, width, height;
    };
    const std::vector<Area>& buttonAreas() const { return _areas; }

private:
    std::weak_ptr<display::Sprite> _list;
    std::weak_ptr<display::Stage> _stage;
    std::shared_ptr<display::Sprite> _card;
    std::vector<Area> _areas;
    std::uint64_t _generation = 0;
};

}  // namespace platform::webview
