#pragma once
// The level-up event on the level map: it puts the chest and the key on their levels of the
// path as the event's state asks, and, made while the key is lost, brings the key back a moment
// after its restore time while the map stays shown.
#include <cstdint>
#include <memory>

#include "platform/display/Point.h"
#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

namespace platform::display {
class DisplayObjectContainer;
}
namespace project::abstract {
class DCObject;
}

namespace project::specialEvents::levelUp {

class LevelUpChestElement;
class LevelUpKeyElement;

class LevelUpMapElement : public LevelUpAbstractView {
public:
    // Design units from a level's button to its icon.
    static constexpr int ICON_OFFSET = 118;
    // On long phones, design units an icon moves inwards at the ends of a path group.
    static constexpr int LONG_PHONE_LEFTEST_SHIFT = 40;
    static constexpr int LONG_PHONE_RIGHTEST_SHIFT = -60;
    // Seconds after the restore time that the key comes back; the shortest wait before that.
    static constexpr double RESTORE_EXTRA = 0.5;
    static constexpr double RESTORE_MIN = 0.03;

    LevelUpMapElement() = default;

    // The map's overlay that scrolls with the path above the level buttons; set before create.
    void setScrollUIContainer(std::shared_ptr<platform::display::DisplayObjectContainer> overlay) {
        _overlay = std::move(overlay);
    }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& scrollUIContainer() const {
        return _overlay;
    }
    // Joins the overlay, follows the event's state from the current one on, and sets the restore
    // timer when the key is lost.
    void create();
    void destroy() override;

    // Where an icon of that level stands on the overlay, stage units.
    static platform::display::Point iconPosition(std::int64_t levelNum);

    const std::shared_ptr<LevelUpChestElement>& chest() const { return _chest; }
    const std::shared_ptr<LevelUpKeyElement>& key() const { return _key; }
    // The pending return of a lost key, when one was set.
    const std::shared_ptr<project::abstract::DCObject>& restoreCall() const { return _restoreCall; }
    // Seconds the restore timer was set to, 0 when none was.
    double restoreDelay() const { return _restoreDelay; }

private:
    void onEventStateChanged() override;
    void createChest();
    void createKey();
    void removeChest();
    void removeKey();
    void setRestoreTimer();

    std::shared_ptr<platform::display::DisplayObjectContainer> _overlay;
    std::shared_ptr<LevelUpChestElement> _chest;
    std::shared_ptr<LevelUpKeyElement> _key;
    std::shared_ptr<project::abstract::DCObject> _restoreCall;
    double _restoreDelay = 0;
    bool _created = false;
};

}  // namespace project::specialEvents::levelUp
