// Bitmap-font XML, then a text field that shrinks its text into a small box with the font:
// a font or a std::runtime_error, and the layout always ends.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::display;
    static const auto picture = Texture::fromColor(256, 256, 0xffffff);
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<BitmapFont> font;
    try {
        font = BitmapFont::fromXml(picture, xml, 1.0, "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    TextField::registerBitmapFont(font, "fuzz");
    TextFormat format;
    format.font = "fuzz";
    format.size = 0;  // the font's own size
    TextOptions options;
    options.autoScale = true;
    options.wordWrap = true;
    auto field = TextField::create(40, 20, "AVA ABC\nxyz 123", format, options);
    field->textBounds();
    TextField::unregisterCompositor("fuzz");
    return 0;
}
