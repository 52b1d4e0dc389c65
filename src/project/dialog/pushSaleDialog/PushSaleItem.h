#pragma once
// One booster of a push-sale pack: its picture on a round back, and a "+count" badge.
#include <cstdint>
#include <memory>
#include <string>

#include "project/location/QuickView.h"

namespace platform::display {
class TextField;
}

namespace project::dialog::pushSaleDialog {

class PushSaleItem : public location::QuickView {
public:
    static std::shared_ptr<PushSaleItem> create(const std::string& picture, std::int32_t count);
    PushSaleItem(std::string picture, std::int32_t count);

    const std::string& picture() const { return _picture; }
    std::int32_t count() const { return _count; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _countText; }

private:
    void build();

    std::string _picture;
    std::int32_t _count;
    std::shared_ptr<platform::display::TextField> _countText;
};

}  // namespace project::dialog::pushSaleDialog
