#pragma once
// The gift quest's secondary windows as its icons and dialogs make and recognise them: the
// welcome (queued by the map icon), the not-enough-keys notice (a chest tap without the keys)
// and the level-not-available notice (a tap on a waiting event level). Tests may put other
// makers in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "project/dialog/DialogClass.h"

namespace project::dialog {
class Dialog;
}

namespace project::specialEvents::xmasGift {

struct GiftQuestDialogs {
    enum class Kind { Welcome, NotEnoughKeys, LevelNotAvailable };
    static const char* kindName(Kind kind);

    // A new dialog of the kind; levelIndex is the event level slot (level-not-available only).
    std::function<std::shared_ptr<dialog::Dialog>(Kind kind, std::int32_t levelIndex)> make;
    std::function<dialog::DialogClass(Kind kind)> classOf;
    std::function<std::optional<Kind>(const dialog::Dialog& dialog)> kindOf;

    // The set this process uses; back to the default with every other service, or alone by
    // ServiceContext::reset<GiftQuestDialogs>().
    static GiftQuestDialogs& current();
};

}  // namespace project::specialEvents::xmasGift
