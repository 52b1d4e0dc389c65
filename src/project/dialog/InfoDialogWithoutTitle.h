#pragma once
// A message without a title on the movie-backed panel "BgIventPopUp2MC", closed with OK.
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace project::dialog {

class InfoDialogWithoutTitle : public ZentropeDialog {
public:
    // With `localize` the text is an id looked up at construction.
    explicit InfoDialogWithoutTitle(const std::string& description, bool localize = true);
    void destroy() override;
    // The text as shown.
    const std::string& description() const { return _description; }

protected:
    void build() override;
    std::string _description;
    std::shared_ptr<buttons::TouchButton> _okBtn;
};

}  // namespace project::dialog
