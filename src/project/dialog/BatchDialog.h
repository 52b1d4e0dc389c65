#pragma once
// The notice of boosters given for free: one per kind, with the booster's picture, "+count",
// its name, a message and, below the level the booster opens at, a line saying from which
// level it can be used. Whoever opens it has already added the boosters; it only shows.
//
// It appears half a second after it was opened; opened during a level it refreshes the
// level's booster numbers at once.
#include <cstdint>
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

class BatchDialog : public Dialog {
public:
    static constexpr double WIDTH = 950;
    static constexpr double HEIGHT = 1162;
    static constexpr double BUILD_DELAY = 0.5;
    static constexpr double PURCHASE_SCALE = 1.1;

    // What an item code shows.
    struct Item {
        const char* name;     // text id
        const char* picture;  // common atlas
        std::int32_t firstLevel;
    };
    // The row of the code; an unknown code shows the extra time without a first level.
    static Item itemOf(const std::string& code);

    BatchDialog(std::string aItem, std::int32_t iapCount, std::string aMessage);
    ~BatchDialog() override;

    const std::string& item() const { return _item; }
    std::int32_t count() const { return _count; }
    bool isBuilt() const { return _built; }
    // The texts shown, for the tests: message, "+count", name and the availability line ("" when
    // absent).
    const std::string& messageText() const { return _messageText; }
    const std::string& countText() const { return _countText; }
    const std::string& nameText() const { return _nameText; }
    const std::string& availabilityText() const { return _availabilityText; }
    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }
    const std::shared_ptr<buttons::LargeButton>& thanksButton() const { return _thanksBtn; }
    void destroy() override;

protected:
    void build() override;
    virtual void buildNow();
    void startDestroy() override;
    void onRemove() override;

private:
    void freePlate();

    std::string _item;
    std::int32_t _count;
    std::string _message;
    std::shared_ptr<abstract::DCObject> _pendingBuild;
    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<platform::display::Image> _picture;
    std::shared_ptr<buttons::LargeButton> _thanksBtn;
    std::string _messageText, _countText, _nameText, _availabilityText;
    bool _built = false;
};

}  // namespace project::dialog
