/*
 * Shows a brief sign at a point of the tile layer and then removes itself. build() places the
 * picture and starts one fade, whose completion flags the view for removal; destroy() stops the
 * fade if the view goes earlier.
 */
#include "project/location/menu/NotInvalid.h"

#include "platform/display/Sprite.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/managers/TweenerManager.h"
#include "project/util/ImageUtil.h"

namespace project::location::menu {

std::shared_ptr<NotInvalid> NotInvalid::create(platform::display::Point point) {
    auto sign = std::make_shared<NotInvalid>(point);
    sign->build();
    return sign;
}

void NotInvalid::build() {
    auto* level = loc();
    createContent(level && level->layers ? level->layers->tile : nullptr, _point);
    content->setTouchable(false);
    if (auto graphic = util::ImageUtil::createGraphics("notValidValue")) {
        graphic->setScale(blockScale());
        graphic->alignPivot();
        content->addChild(graphic);
    }
    // A weak reference, so a fade still running does not keep the sign alive, and its end does
    // nothing once the sign is gone.
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    orrinFramework::managers::TweenParameters fade;
    fade.properties = {{"alpha", 0}};
    project::managers::TweenerManager::tween(content, &fade, TIME, DELAY, project::managers::TweenerManager::LINEAR,
                                    [self] {
                                        if (auto me = self.lock(); me && !me->isDisposed)
                                            me->setShouldDestroy(true);
                                    });
}

void NotInvalid::destroy() {
    if (isDisposed)
        return;
    // Done before the base class destroys the view, since the tween is found by content.
    if (content)
        project::managers::TweenerManager::removeTweens(content);
    View::destroy();
}

}  // namespace project::location::menu
