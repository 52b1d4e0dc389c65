#pragma once
// The full-window card of the desktop ad mediation: an interstitial (a close button) or a
// rewarded video (a button that plays it to the end and grants the reward, and a close button
// that leaves it unfinished). The card covers the whole stage and swallows every touch.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform::ads {

class AdCard : public display::Sprite {
public:
    enum class Kind { Interstitial, Rewarded };
    static constexpr const char* INTERSTITIAL_TITLE = "Advertisement";
    static constexpr const char* REWARDED_TITLE = "Rewarded video";
    static constexpr const char* CLOSE_LABEL = "Close";
    static constexpr const char* REWARD_LABEL = "Watch to the end";

    // width, height: the stage; placement: shown on an interstitial's card.
    static std::shared_ptr<AdCard> create(Kind kind, double width, double height,
                                          const std::string& placement,
                                          std::function<void()> onClose,
                                          std::function<void()> onReward = {});

    Kind kind() const { return _kind; }
    // What a tap on each button does (tests and scripts drive these too).
    void close();
    void reward();
    // The buttons in the card's space, for taps.
    const std::shared_ptr<display::Sprite>& closeButton() const { return _close; }
    const std::shared_ptr<display::Sprite>& rewardButton() const { return _reward; }

    AdCard(Kind kind, std::function<void()> onClose, std::function<void()> onReward)
        : _kind(kind), _onClose(std::move(onClose)), _onReward(std::move(onReward)) {}

private:
    void build(double width, double height, const std::string& placement);
    std::shared_ptr<display::Sprite> button(const std::string& label, double width, double height,
                                            std::uint32_t colour, std::function<void()> onTap);

    Kind _kind;
    std::function<void()> _onClose;
    std::function<void()> _onReward;
    std::shared_ptr<display::Sprite> _close;
    std::shared_ptr<display::Sprite> _reward;
};

}  // namespace platform::ads
