#pragma once
// The gift quest's attempt banner over a quest level. It arrives with the gift quest; until then
// show() only counts the request (no quest level can be launched before that).
#include <memory>

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::specialEvents::xmasGift {

class XmasGiftVaseTipDialog {
public:
    XmasGiftVaseTipDialog() = delete;
    static void show(const std::shared_ptr<platform::display::DisplayObjectContainer>& /*layer*/) {
        ++shows;
    }
    static inline int shows = 0;
};

}  // namespace project::specialEvents::xmasGift
