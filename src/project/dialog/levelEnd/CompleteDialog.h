#pragma once
// The dialog that closes a won normal level. On opening it scores and records the level once
// (WinDataCalculator), shows the time left, the counts and points of the score rule and the
// stars won, and offers the next level, the same level again or the level map, with the
// Facebook share or connect button, the remove-ads button and the friends' scores of the level.
//
// Sections: 1. opening  2. rows, stars, buttons  3. the buttons' actions  4. friends' scores
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/Point.h"
#include "project/dialog/levelEnd/LevelEndDialogBase.h"

namespace platform::display {
class Texture;
}
namespace project::location {
class WinDataCalculator;
}
namespace project::buttons {
class LargeButton;
}

namespace project::dialog::levelEnd {

class CompleteStar;

class CompleteDialog : public LevelEndDialogBase {
public:
    static constexpr int WIDTH = 846;
    static constexpr int HEIGHT = 994;
    static constexpr int WING_WIDTH = 344;
    static constexpr platform::display::Point STAR_POSITIONS[3] = {
        {240, 230}, {432, 230}, {622, 230}};
    static constexpr double PHONE_SCALE_BEFORE_PURCHASE = 1;
    static constexpr double SALE_INTERVAL_MS = 3600000;
    static constexpr double CELL_STEP = 240;

    // The time left as minutes and seconds, each at least two digits ("01:05").
    static std::string formatTime(std::int32_t framesLeft);

    // One place of the friends' column: a friend's row of the reply, or the player (row -1).
    struct Place {
        int row;
        std::int32_t score;
    };
    // The column's order for the rows' scores (best first as received): the player stands
    // before the first friend whose score is at most `ownScore`, else last.
    static std::vector<Place> friendsOrder(const std::vector<std::int32_t>& rowScores,
                                           std::int32_t ownScore);

    bool isForcedToLevelMap() const { return _isForcedToLevelMap; }
    const std::shared_ptr<location::WinDataCalculator>& winData() const { return _winData; }
    const std::shared_ptr<buttons::TouchButton>& menuButton() const { return _menuBtn; }
    const std::shared_ptr<buttons::TouchButton>& retryButton() const { return _retryBtn; }
    const std::shared_ptr<buttons::TouchButton>& nextButton() const { return _nextBtn; }
    const std::shared_ptr<buttons::FacebookButton>& shareButton() const { return _shareBtn; }
    const std::shared_ptr<buttons::FacebookButton>& connectButton() const { return _fbConnectBtn; }
    const std::shared_ptr<buttons::LargeButton>& removeAdsButton() const { return _removeAdsBtn; }
    const std::vector<std::shared_ptr<CompleteStar>>& stars() const { return _stars; }
    // Texts of the rows: time, matches, bombs (count, points) and the total's points.
    const std::vector<std::string>& rowTexts() const { return _rowTexts; }
    // The places shown in the friends' column, top down (-1 the player).
    const std::vector<Place>& friendsShown() const { return _friendsShown; }

    void destroy() override;

    // The actions of the buttons (public for the level-end tests).
    void onMenuTouched();
    void onRetryTouched();
    void onNextTouched();
    void onShareTouched();
    void onRemoveAdsTouched();

protected:
    void build() override;
    void createStars();
    bool isLevelUpObjectOpenedAtLevel(int levelNum) const;
    void onCloudScoresReceived(const nlohmann::json& data) override;
    void onFbConnectTouched() override;
    void onFbConnected() override;

private:
    void checkForcedMap();
    void createRows();
    void createButtons();
    void addRow(const std::string& label, double y, const std::string& count,
                const std::string& points, std::uint32_t color, int labelWidth = -1);
    // Next after the offer (or without one): the next level, or the map when forced or due.
    void goToNextLevel();
    void addFriendCell(int place, const std::string& name, std::int32_t score, bool isPlayer,
                       std::shared_ptr<platform::display::Texture> picture, double y);
    int level() const;
    int maxLevelCount() const;

    std::shared_ptr<location::WinDataCalculator> _winData;
    bool _isForcedToLevelMap = false;
    std::shared_ptr<platform::display::Sprite> _fbText;
    std::shared_ptr<abstract::DCObject> _musicCall;
    std::shared_ptr<buttons::TouchButton> _menuBtn, _retryBtn, _nextBtn;
    std::shared_ptr<buttons::LargeButton> _removeAdsBtn;
    std::vector<std::shared_ptr<CompleteStar>> _stars;
    std::vector<std::string> _rowTexts;
    std::vector<Place> _friendsShown;
};

}  // namespace project::dialog::levelEnd
