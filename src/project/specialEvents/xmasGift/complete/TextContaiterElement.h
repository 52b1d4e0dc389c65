#pragma once
// The statistics plate of the gift quest's complete dialog: time left, matches, bombs and the
// level score, each with its score, from a win calculator that has run.
#include <memory>
#include <string>
#include <vector>

#include "project/location/QuickView.h"

namespace project::location {
class WinDataCalculator;
}

namespace project::specialEvents::xmasGift::complete {

class TextContaiterElement : public location::QuickView {
public:
    static constexpr const char* PLATE = "santaEventPopUpBack_complete";
    struct Row {
        std::string label;  // text id
        std::string value;  // "" for the level score row
        std::int32_t score = 0;
    };
    // The rows for the level in play scored by `calculator`.
    static std::vector<Row> rowsFor(const location::WinDataCalculator& calculator);

    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x,
               double y, const location::WinDataCalculator& calculator);
    const std::vector<Row>& rows() const { return _rows; }

private:
    std::vector<Row> _rows;
};

}  // namespace project::specialEvents::xmasGift::complete
