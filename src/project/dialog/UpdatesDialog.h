#pragma once
// The notice of a newer version in the store, with a button that opens the store page. A forced
// update has no close, so it stays until the player leaves the game; an optional one can be
// dismissed, and dismissing remembers the version so it is offered again only for a newer one.
#include <cstdint>
#include <memory>

#include "project/dialog/ZentropeDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class UpdatesDialog : public ZentropeDialog {
public:
    static constexpr double WIDTH = 1036;
    static constexpr double HEIGHT = 1022;

    // Reads the announced version and whether it is forced, once.
    UpdatesDialog();

    // Due when the update is forced and no forced one was dismissed, or when the announced
    // version is above both the last dismissed one and 0.
    static bool shouldBeShown();

    bool isForced() const { return _isForced; }
    std::int32_t version() const { return _version; }
    const std::shared_ptr<buttons::LargeButton>& updateButton() const { return _updateBtn; }
    void onClose() override;
    void destroy() override;

protected:
    void build() override;
    void onUpdateTouched();

private:
    std::int32_t _version = 0;
    bool _isForced = false;
    bool _closing = false;
    std::shared_ptr<buttons::LargeButton> _updateBtn;
};

}  // namespace project::dialog
