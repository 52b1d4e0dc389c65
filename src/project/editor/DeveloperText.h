#pragma once
// The plain texts of the developer windows: one line in the device font (the developer tools'
// "Verdana"), drawn as large as the game font at twice the size (as the developer tools' other
// "Verdana" labels are), the box grown to the text, pivot at the top-left; squeezed across to
// maxWidth design units when wider (-1: no limit), so that it keeps to its room.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {
class TextField;
}

namespace project::editor {

class DeveloperText {
public:
    DeveloperText() = delete;

    static std::shared_ptr<platform::display::TextField> create(const std::string& text,
                                                                double size,
                                                                std::uint32_t color = 0xFFFFFF,
                                                                int maxWidth = -1);
};

}  // namespace project::editor
