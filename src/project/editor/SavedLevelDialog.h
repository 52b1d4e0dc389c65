#pragma once
// The developer note "The level was saved": shown when the development level server reports a
// save, it goes by itself after a second and clears the save store's savingProcess.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::abstract {
class DCObject;
}

namespace project::editor {

class SavedLevelDialog : public dialog::Dialog {
public:
    static constexpr const char* TEXT = "The level was saved";
    static constexpr double SHOW_TIME = 1.0;
    void destroy() override;

protected:
    void build() override;

private:
    void onShown();
    std::shared_ptr<abstract::DCObject> _pendingRemoval;
};

}  // namespace project::editor
