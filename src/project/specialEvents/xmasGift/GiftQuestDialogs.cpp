/*
 * Supplies the default way to make, name and recognise the quest's three secondary windows, and
 * holds the set in use. One switch, withWindow, ties a kind to its window class; make, classOf and
 * kindOf all go through it, so a kind cannot be built as one class and recognised as another. The
 * set lives in a service slot, and current() hands out a reference, so a replaced maker stays in
 * force until the slot is dropped.
 */
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"

#include <type_traits>

#include "platform/core/ServiceContext.h"
#include "project/specialEvents/xmasGift/NotEnoughKeysDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestLevelNotAvailableDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"

namespace project::specialEvents::xmasGift {

using Kind = GiftQuestDialogs::Kind;

const char* GiftQuestDialogs::kindName(Kind kind) {
    switch (kind) {
        case Kind::Welcome:
            return "SantaQuestWelcomeDialog";
        case Kind::NotEnoughKeys:
            return "NotEnoughKeysDialog";
        case Kind::LevelNotAvailable:
            return "SantaQuestLevelNotAvailableDialog";
    }
    return "Dialog";
}

namespace {
// Calls f with the class of the kind's window as a type tag.
template <class F>
auto withWindow(Kind kind, F&& f) {
    switch (kind) {
        case Kind::Welcome:
            // The null pointer only carries the type into the generic lambda; it is never
            // dereferenced.
            return f(static_cast<SantaQuestWelcomeDialog*>(nullptr));
        case Kind::NotEnoughKeys:
            return f(static_cast<NotEnoughKeysDialog*>(nullptr));
        case Kind::LevelNotAvailable:
            break;
    }
    // LevelNotAvailable breaks out to here, so the function ends in a return whatever value it is
    // given.
    return f(static_cast<SantaQuestLevelNotAvailableDialog*>(nullptr));
}

// Makes a T, with the level index when T takes one.
template <class T>
std::shared_ptr<dialog::Dialog> makeWindow(std::int32_t levelIndex) {
    // The branch not taken is discarded at compile time, so a window without a level constructor
    // still compiles.
    if constexpr (std::is_constructible_v<T, std::int32_t>)
        return dialog::Dialog::create<T>(levelIndex);
    else
        return dialog::Dialog::create<T>();
}

GiftQuestDialogs defaults() {
    GiftQuestDialogs d;
    d.make = [](Kind kind, std::int32_t levelIndex) {
        return withWindow(kind, [&]<class T>(T*) { return makeWindow<T>(levelIndex); });
    };
    d.classOf = [](Kind kind) {
        return withWindow(kind, []<class T>(T*) { return dialog::DialogClass::of<T>(); });
    };
    // dynamic_cast also matches subclasses of a window; a dialog of no quest kind gives nullopt.
    d.kindOf = [](const dialog::Dialog& dialog) -> std::optional<Kind> {
        for (const Kind kind : {Kind::Welcome, Kind::NotEnoughKeys, Kind::LevelNotAvailable})
            if (withWindow(kind,
                           [&]<class T>(T*) { return dynamic_cast<const T*>(&dialog) != nullptr; }))
                return kind;
        return std::nullopt;
    };
    return d;
}

struct DialogsSlot {
    GiftQuestDialogs dialogs = defaults();
};
// Dropping the slot discards replaced makers with it; a new slot starts from defaults().
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset<GiftQuestDialogs>(
    [] { platform::core::ServiceContext::current().drop<DialogsSlot>(); });
}  // namespace

GiftQuestDialogs& GiftQuestDialogs::current() {
    return platform::core::ServiceContext::current().get<DialogsSlot>().dialogs;
}

}  // namespace project::specialEvents::xmasGift
