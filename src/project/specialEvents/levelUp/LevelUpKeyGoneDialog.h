#pragma once
// The key's time ran out: the chest stays locked until the key returns. The player counts as
// told as soon as the dialog is built (state 15), whatever happens to it afterwards; it closes
// as any dialog does.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpBaseDialog.h"

namespace project::buttons {
class LargeButton;
}
namespace orrinFramework::display {
class SmartTextField;
}

namespace project::specialEvents::levelUp {

class LevelUpKeyGoneDialog : public LevelUpBaseDialog {
public:
    static constexpr int WIDTH = 1036;
    static constexpr int HEIGHT = 994;

    void destroy() override;
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    const std::shared_ptr<zentrope::display::Movie>& key() const { return _key; }

protected:
    void onResourcesLoaded() override;

private:
    std::shared_ptr<buttons::LargeButton> _okBtn;
    std::shared_ptr<orrinFramework::display::SmartTextField> _text;
    std::shared_ptr<zentrope::display::Movie> _key;
};

}  // namespace project::specialEvents::levelUp
