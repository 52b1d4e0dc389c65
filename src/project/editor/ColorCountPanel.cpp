/*
 * Each step that passes its bound check moves the count by one and writes it to the application
 * data at once; a refused step writes nothing.
 */
#include "project/editor/ColorCountPanel.h"

#include "project/data/AppData.h"

namespace project::editor {

void ColorCountPanel::minus() {
    if (colorCount <= MIN_COUNT)
        return;
    --colorCount;
    if (const auto& data = appData()) {
        data->editorColorCount = colorCount;
        data->write();
    }
}

void ColorCountPanel::plus() {
    if (colorCount >= MAX_COUNT)
        return;
    ++colorCount;
    if (const auto& data = appData()) {
        data->editorColorCount = colorCount;
        data->write();
    }
}

}  // namespace project::editor
