#pragma once
// An event travelling through the display tree. `target` is the object that dispatched it;
// `currentTarget` the one whose listener runs now. A bubbling event visits the target, then each
// ancestor, unless a listener stops its propagation.
#include <any>
#include <string>
#include <string_view>

namespace platform::display {

class EventDispatcher;

class Event {
public:
    // Names of the events the display tree raises itself.
    static constexpr std::string_view ADDED = "added";  // bubbles
    static constexpr std::string_view ADDED_TO_STAGE =
        "addedToStage";                                     // to every object of the subtree
    static constexpr std::string_view REMOVED = "removed";  // bubbles
    static constexpr std::string_view REMOVED_FROM_STAGE =
        "removedFromStage";                                        // to every object of the subtree
    static constexpr std::string_view ENTER_FRAME = "enterFrame";  // EnterFrameEvent
    static constexpr std::string_view TOUCH = "touch";             // TouchEvent, bubbles
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view SCROLL = "scroll";
    static constexpr std::string_view REMOVE_FROM_JUGGLER = "removeFromJuggler";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const std::any& data() const { return _data; }
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // No further object sees the event; the remaining listeners of the current one still run.
    void stopPropagation() { _stopsPropagation = true; }
    // Not even the remaining listeners of the current object run.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

}  // namespace platform::display
