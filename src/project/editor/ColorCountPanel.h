#pragma once
// The colour count of the level being edited. The side panel makes it but neither shows nor
// steps it: it builds nothing, so the count stays 0 and every level from the editor carries 0.
// Its steps (by one, 3 to 7, storing editorColorCount) have no buttons.
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::editor {

class ColorCountPanel : public abstract::View {
public:
    static constexpr int MIN_COUNT = 3;
    static constexpr int MAX_COUNT = 7;
    explicit ColorCountPanel(platform::display::Point pos) : _pos(pos) {}

    int colorCount = 0;
    void minus();
    void plus();

private:
    platform::display::Point _pos;
};

}  // namespace project::editor
