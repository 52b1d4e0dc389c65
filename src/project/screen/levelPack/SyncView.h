#pragma once
// The small spinning bubble in the map's corner while it waits for Facebook and cloud data: it
// shows on the Facebook manager's sync start, turning once a second and squashing to and fro,
// and asks to be dropped (removeEvent) on the first sync end.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class TextureAtlas;
}  // namespace platform::display

namespace project::screen::levelPack {

class SyncView : public abstract::View {
public:
    // How far the squash goes each way.
    static constexpr double SCALE_POWER = 0.08;
    // The bubble's centre (design units) in the view, and the periods (seconds).
    static constexpr double BUBBLE_X = 84;
    static constexpr double BUBBLE_Y = 86;
    static constexpr double TURN_TIME = 1;
    static constexpr double SQUASH_TIME = 0.5;

    static std::shared_ptr<SyncView> create(std::shared_ptr<platform::display::TextureAtlas> atlas);
    explicit SyncView(std::shared_ptr<platform::display::TextureAtlas> atlas)
        : _atlas(std::move(atlas)) {}

    // Raised (sender the view) on the sync end.
    const std::shared_ptr<orrinFramework::util::EventSender> removeEvent =
        orrinFramework::util::EventSender::create(this);

    const std::shared_ptr<platform::display::Image>& bubble() const { return _bubble; }
    void onStartSync();
    void onEndSync();
    void destroy() override;

private:
    void listen();

    std::shared_ptr<platform::display::TextureAtlas> _atlas;
    std::shared_ptr<platform::display::Image> _bubble;
    bool _listening = false;
};

}  // namespace project::screen::levelPack
