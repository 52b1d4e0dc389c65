#pragma once
// A message without a title on the movie-backed panel "santaEventPopupDialogBack" with its fill,
// a verbatim text, an icon hook for subclasses and OK. OK is ignored until the panel has
// arrived and from the start of closing.
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace project::dialog {

class InfoWithIconDialog : public ZentropeDialog {
public:
    explicit InfoWithIconDialog(std::string text) : _text(std::move(text)) {}
    void onClose() override;
    void destroy() override;
    const std::shared_ptr<buttons::TouchButton>& okButton() const { return _okBtn; }

protected:
    void build() override;
    virtual std::string getDialogBackName() const { return "santaEventPopupDialogBack"; }
    virtual void createBackFill();
    virtual void createText();
    virtual void createIcon() {}

    std::string _text;
    std::shared_ptr<buttons::TouchButton> _okBtn;
    std::shared_ptr<platform::display::DisplayObject> _backFill;
};

}  // namespace project::dialog
