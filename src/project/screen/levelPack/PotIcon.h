#pragma once
// The golden pot's icon in the map's icon column: the pig (greyed until the pot holds 25
// boosters), a counter plate with the number collected or, when full, the word for full, and an
// invisible button over all that opens the pot dialog. The container's origin is the centre of
// its contents, so the column places it by its centre like the other icons. It follows the count
// when the pot is bought and the texts when the language changes; otherwise a new column makes a
// new icon.
#include <cstdint>
#include <memory>

#include "project/abstract/View.h"
#include "project/specialEvents/competition/IFreezable.h"

namespace platform::display {
class DisplayObject;
class Image;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class TouchButton;
}

namespace project::screen::levelPack {

class PotIcon : public abstract::View, public specialEvents::competition::IFreezable {
public:
    static std::shared_ptr<PotIcon> create();
    ~PotIcon() override;

    void setY(std::int32_t y);
    bool isAlive() const override { return !isDisposed; }
    // Stops / restarts the pulse the current level map gives the icon's container.
    void freeze() override;
    void unfreeze() override;
    void destroy() override;

    // For tests: what it shows now.
    bool isGreyed() const { return _greyed; }
    const char* plateName() const { return _plateName; }
    const std::shared_ptr<platform::display::Image>& pig() const { return _pig; }
    const std::shared_ptr<platform::display::TextField>& counter() const { return _counter; }
    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }
    // The pot was bought (or the language changed): everything but the button made again.
    void refresh();

private:
    void build();
    void createContentParts();
    void freeContentParts();
    void centreOrigin();
    void onTouched();

    std::shared_ptr<platform::display::Image> _pig;
    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<platform::display::TextField> _counter;
    std::shared_ptr<buttons::TouchButton> _button;
    const char* _plateName = "";
    bool _greyed = false;
};

}  // namespace project::screen::levelPack
