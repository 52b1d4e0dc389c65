/*
 * Keeps weak references to tracked objects and reports which of them are still alive after a
 * number of frames and a final delay. A check runs from gcAndCheck through onFrame, once per
 * ENTER_FRAME of the stage, to lastStep, which logs the survivors and raises GC_COMPLETE with
 * their count. Everything shares one State held by the current ServiceContext, so the functions
 * fetch it anew rather than keep it across callbacks. A stage must be set before a check can
 * start; the text field and the clock are optional.
 */
#include "MemoryTracker.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "MemoryTrackerEvent.h"
#include "MemoryTrackerGCEvent.h"
#include "platform/app/Runtime.h"
#include "platform/app/RuntimeTimers.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace {

constexpr const char* DASHES = "-------------------------------------------------";

// The text is stored when tracking starts because an expired object can no longer be described;
// the weak reference never prolongs its life.
struct Entry {
    std::weak_ptr<const void> object;
    std::string text;
    std::string label;
    bool single = false;
};

struct State {
    std::weak_ptr<platform::display::Stage> stage;
    std::weak_ptr<platform::display::TextField> debugTextField;
    platform::app::RuntimeTimers* timers = nullptr;
    std::vector<Entry> entries;
    int frameCount = 0;
    bool checking = false;
    // The pending last step: its timer and clock, so that a new check replaces it.
    platform::app::RuntimeTimers* pendingTimers = nullptr;
    platform::app::RuntimeTimers::Id pendingTimer = 0;
    // The stage whose frames the running check counts.
    std::weak_ptr<platform::display::Stage> listenedStage;
};

State& state() {
    return platform::core::ServiceContext::current().get<State>();
}

// The listener's identity on the stage.
const char FRAME_LISTENER = 0;

// Removes the listener from the stage it was added to, which may differ from the current one after
// setStage.
void stopListening(State& s) {
    if (auto listened = s.listenedStage.lock())
        listened->removeEventListener(platform::display::Event::ENTER_FRAME, &FRAME_LISTENER);
    s.listenedStage.reset();
}

// An id counts only on the clock that issued it, so that clock is kept beside it; id 0 means
// nothing is pending.
void cancelLastStep(State& s) {
    if (s.pendingTimers && s.pendingTimer)
        s.pendingTimers->clear(s.pendingTimer);
    s.pendingTimers = nullptr;
    s.pendingTimer = 0;
}

// A clock given through setTimers wins over the running runtime's; null means neither exists.
platform::app::RuntimeTimers* timers(const State& s) {
    if (s.timers)
        return s.timers;
    if (auto* runtime = platform::app::Runtime::current())
        return &runtime->timers();
    return nullptr;
}

}  // namespace

std::shared_ptr<platform::display::Stage> MemoryTracker::stage() {
    return state().stage.lock();
}

void MemoryTracker::setStage(const std::shared_ptr<platform::display::Stage>& stage) {
    state().stage = stage;
}

void MemoryTracker::setDebugTextField(const std::shared_ptr<platform::display::TextField>& field) {
    state().debugTextField = field;
}

// Held as a bare pointer, so the clock must outlive its use here; null falls back to the
// runtime's.
void MemoryTracker::setTimers(platform::app::RuntimeTimers* timers) {
    state().timers = timers;
}

std::string MemoryTracker::objectText(const std::type_info& type, const void* address) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, hence free, and only after the name is copied; null is
    // harmless.
    std::free(demangled);
    char where[32];
    std::snprintf(where, sizeof where, "@%p", address);
    return "[object " + name + where + "]";
}

// For a single entry, a live one with the same label raises INSTANCE_EXISTS and then loses its
// label, so the newcomer alone carries it. Tracking two live objects as single "menu" leaves
// labels "" and "menu", and both still count: 2.
void MemoryTracker::trackEntry(std::weak_ptr<const void> obj, bool single, std::string text,
                               const std::string& label) {
    if (single) {
        // Only a live earlier object counts as the other instance.
        collect();
        auto& entries = state().entries;
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const Entry& e) { return e.label == label; });
        if (known) {
            if (auto s = stage()) {
                MemoryTrackerEvent event(MemoryTrackerEvent::INSTANCE_EXISTS, label);
                s->dispatchEvent(event);
            }
            clearEntry(single, label);
        }
    }
    state().entries.push_back(Entry{std::move(obj), std::move(text), label, single});
}

void MemoryTracker::clearEntry(bool single, const std::string& label) {
    if (!single)
        return;
    auto& entries = state().entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.label == label; });
    if (it != entries.end())
        it->label.clear();
}

// Does not collect first, so expired objects can appear, marked as not alive.
std::vector<MemoryTracker::EntryView> MemoryTracker::entries() {
    std::vector<EntryView> out;
    for (const auto& e : state().entries)
        out.push_back(EntryView{e.label, !e.object.expired()});
    return out;
}

void MemoryTracker::collect() {
    std::erase_if(state().entries, [](const Entry& e) { return e.object.expired(); });
}

int MemoryTracker::frameCount() {
    return state().frameCount;
}

bool MemoryTracker::isChecking() {
    return state().checking;
}

void MemoryTracker::gcAndCheck() {
    auto s = stage();
    if (!s) {
        log(NO_STAGE_MESSAGE);
        return;
    }
    auto& st = state();
    // A call during a running check restarts it: the old listener and any waiting last step go
    // first, and counting begins again at 0.
    stopListening(st);
    cancelLastStep(st);
    st.frameCount = 0;
    st.checking = true;
    st.listenedStage = s;
    s->addEventListener(platform::display::Event::ENTER_FRAME, &FRAME_LISTENER,
                        [](platform::display::Event& event) {
                            if (state().checking) {
                                onFrame();
                            } else if (auto* target = event.currentTarget()) {
                                // A check that was reset away: nobody counts these frames.
                                target->removeEventListener(platform::display::Event::ENTER_FRAME,
                                                            &FRAME_LISTENER);
                            }
                        });
}

void MemoryTracker::onFrame() {
    auto& st = state();
    collect();
    if (++st.frameCount < CHECK_FRAMES)
        return;
    // Counting ends here, but checking stays true until lastStep has run.
    stopListening(st);
    if (auto* clock = timers(st)) {
        st.pendingTimers = clock;
        st.pendingTimer = clock->setTimeout(LAST_STEP_DELAY, [] {
            auto& later = state();
            later.pendingTimers = nullptr;
            later.pendingTimer = 0;
            lastStep();
        });
    } else {
        lastStep();  // no clock to wait on: the check still ends
    }
}

void MemoryTracker::lastStep() {
    auto& st = state();
    // Cleared before the event goes out, so a GC_COMPLETE listener may start a new check without
    // it being undone here.
    st.checking = false;
    st.frameCount = 0;
    // Objects may have died during the delay, after the last frame's collect.
    collect();
    log(DASHES);
    log("Remaining references in the MemoryTracker:");
    for (const auto& e : st.entries)
        log("  Found reference to " + e.text + ", label:'" + e.label + "'");
    const auto count = st.entries.size();
    log("Count:" + std::to_string(count));
    log(DASHES);
    if (auto s = stage()) {
        MemoryTrackerGCEvent event(MemoryTrackerGCEvent::GC_COMPLETE, static_cast<double>(count));
        s->dispatchEvent(event);
    }
}

// Appends to the text field; without a live field the line is dropped.
void MemoryTracker::log(const std::string& line) {
    if (auto field = state().debugTextField.lock())
        field->setText(field->text() + line + "\n");
}
