#pragma once
// A developer's leak finder. Code registers objects with a label; a check then forces
// collections over three frames and, 40 ms later, lists every registered object that is still
// alive (log lines into the debug text field, a MemoryTrackerGCEvent on the stage). It also warns
// (MemoryTrackerEvent) when a second object of a kind that must exist once is registered under
// a label in use.
//
// The tracking list holds weak references only, so registering an object never keeps it alive.
// Objects are released the moment their last owner lets go, so a forced collection is the sweep
// that drops the entries whose objects are gone; an entry is "still registered" while its object
// lives.
//
// "Single instance" is the object's own flag: a public member or method `isSingleInstance`
// convertible to bool. Objects without one are never reported as duplicates.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform::app {
class RuntimeTimers;
}
namespace platform::display {
class Stage;
class TextField;
}  // namespace platform::display

class MemoryTracker {
public:
    MemoryTracker() = delete;

    static constexpr int CHECK_FRAMES = 3;
    static constexpr double LAST_STEP_DELAY = 0.04;  // seconds after the last counted frame
    static constexpr const char* NO_STAGE_MESSAGE =
        "Please set the Stage reference in MemoryTracker.stage before calling this";

    // The stage the events are raised on and frames are counted on (held weakly).
    static std::shared_ptr<platform::display::Stage> stage();
    static void setStage(const std::shared_ptr<platform::display::Stage>& stage);
    // Receives the log lines, each followed by a line break; without one they are dropped.
    static void setDebugTextField(const std::shared_ptr<platform::display::TextField>& field);
    // The one-shot timer of the last step: the running game's timers unless one is given here.
    static void setTimers(platform::app::RuntimeTimers* timers);

    template <class T>
    static void track(const std::shared_ptr<T>& obj, const std::string& label) {
        if (obj)
            trackEntry(obj, singleInstance(*obj), describe(*obj), label);
    }
    template <class T>
    static void clearInstance(const std::shared_ptr<T>& obj, const std::string& label) {
        if (obj)
            clearEntry(singleInstance(*obj), label);
    }
    static void gcAndCheck();

    // What the tracker holds: the label of each entry, in the order of registration, and
    // whether its object is still alive (before the next collection drops it).
    struct EntryView {
        std::string label;
        bool alive;
    };
    static std::vector<EntryView> entries();
    // Drops the entries whose objects have gone.
    static void collect();
    // How many frames the running check has counted (0 when none runs).
    static int frameCount();
    static bool isChecking();

private:
    template <class T>
    static bool singleInstance(const T& obj) {
        if constexpr (requires { static_cast<bool>(obj.isSingleInstance()); })
            return static_cast<bool>(obj.isSingleInstance());
        else if constexpr (requires { static_cast<bool>(obj.isSingleInstance); })
            return static_cast<bool>(obj.isSingleInstance);
        else
            return false;
    }
    template <class T>
    static std::string describe(const T& obj) {
        return objectText(typeid(obj), &obj);
    }
    static std::string objectText(const std::type_info& type, const void* address);
    static void trackEntry(std::weak_ptr<const void> obj, bool single, std::string text,
                           const std::string& label);
    static void clearEntry(bool single, const std::string& label);
    static void onFrame();
    static void lastStep();
    static void log(const std::string& line);
};
