#pragma once
// The message window with a title, a text and an OK button. It plays its appear sound at once
// and draws itself half a second later; a screen destroyed before then takes the pending build
// with it. On the level screen it pauses the level while it is open.
#include <memory>
#include <string>

#include "project/dialog/Dialog.h"

namespace project::abstract {
class DCObject;
}
namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class InfoDialog : public Dialog {
public:
    static constexpr double BUILD_DELAY = 0.5;

    // With `localize` the two texts are ids looked up when the dialog is built.
    InfoDialog(std::string titleTxt, std::string descriptionTxt, bool localize = true);
    // Makes one, passing isInternalAndUnlocalised as its `localize` argument, and opens it on
    // the current screen.
    static std::shared_ptr<InfoDialog> create(const std::string& titleTxt,
                                              const std::string& descriptionTxt,
                                              bool isInternalAndUnlocalised = false);

    bool isBuilt() const { return _built; }
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    const std::shared_ptr<platform::display::TextField>& descriptionText() const {
        return _descriptionTxt;
    }
    void destroy() override;

protected:
    void build() override;
    virtual void buildNow();
    void startDestroy() override;

    std::string _titleTxtId;
    std::string _descriptionTxtId;
    bool _isInternalAndUnLocalised;

private:
    std::shared_ptr<abstract::DCObject> _pendingBuild;
    std::shared_ptr<buttons::LargeButton> _okBtn;
    std::shared_ptr<platform::display::TextField> _descriptionTxt;
    bool _built = false;
};

}  // namespace project::dialog
