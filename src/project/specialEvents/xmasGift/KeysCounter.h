#pragma once
// The gift quest's key count over every dialog: a plate with a key and the count. A key spent
// plays the key's spend animation once; every change of the count shows the saved count. It
// follows the event object that was current when it was made.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}
namespace zentrope::display {
class Movie;
}

namespace project::specialEvents::xmasGift {

namespace data {
class SantaEventData;
}

class KeysCounter : public project::abstract::View {
public:
    static constexpr const char* BACK = "key_counter_bg_mc";
    static constexpr const char* SPEND = "key_spend1";
    static constexpr double TEXT_SIZE = 82;
    static constexpr double TEXT_MAX_WIDTH = 124;

    // pos in design units; keysFakeCount -1 shows the saved count.
    static std::shared_ptr<KeysCounter> create(platform::display::Point pos,
                                               std::int32_t keysFakeCount = -1);
    explicit KeysCounter(platform::display::Point pos);

    void destroy() override;

    // The count as shown.
    std::string countText() const;
    const std::shared_ptr<zentrope::display::Movie>& keySpend() const { return _keySpend; }
    const std::shared_ptr<platform::display::DisplayObject>& back() const { return _back; }

private:
    void build(std::int32_t keysFakeCount);
    void showCount(std::int32_t count);
    void onDecreasing();
    void onCountChanged();

    std::shared_ptr<data::SantaEventData> _event;
    std::shared_ptr<platform::display::DisplayObject> _back;
    std::shared_ptr<zentrope::display::Movie> _keySpend;
    std::shared_ptr<platform::display::TextField> _text;
};

}  // namespace project::specialEvents::xmasGift
