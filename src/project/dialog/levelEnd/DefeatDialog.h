#pragma once
// The dialog that closes a lost normal level: the time is out, the level's match and bomb
// counts, three unlit stars, the failure record, and two ways on: the level map or another try
// (possibly after a sale offer). It has no close button and goes with the level screen; its
// buttons work from the first moment.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "project/dialog/levelEnd/LevelEndDialogBase.h"

namespace project::location {
class FailuresDataCalculator;
}

namespace project::dialog::levelEnd {

class CompleteStar;

class DefeatDialog : public LevelEndDialogBase {
public:
    static constexpr int WIDTH = 858;
    static constexpr int HEIGHT = 994;
    static constexpr platform::display::Point STAR_POSITIONS[3] = {
        {232, 232}, {424, 232}, {614, 232}};
    static constexpr double SALE_INTERVAL_MS = 3600000;

    // Whether a sale's product, its first "_sale" taken out, is one of the push-sale packs.
    static bool isPushSaleProduct(const std::string& product);

    const std::shared_ptr<buttons::TouchButton>& menuButton() const { return _menuBtn; }
    const std::shared_ptr<buttons::TouchButton>& retryButton() const { return _retryBtn; }
    const std::vector<std::shared_ptr<CompleteStar>>& stars() const { return _stars; }
    // The two counts shown: matches, bombs.
    const std::vector<std::string>& rowTexts() const { return _rowTexts; }

    void onMenuTouched();
    void onRetryTouched();
    void destroy() override;

protected:
    void build() override;
    void createStars();
    // Nothing waits for the slide: the buttons answer at once.
    void onDialogShowEnd() override;

private:

    std::shared_ptr<location::FailuresDataCalculator> _dataCalculator;
    std::shared_ptr<abstract::DCObject> _musicCall;
    std::shared_ptr<buttons::TouchButton> _menuBtn, _retryBtn;
    std::vector<std::shared_ptr<CompleteStar>> _stars;
    std::vector<std::string> _rowTexts;
};

}  // namespace project::dialog::levelEnd
