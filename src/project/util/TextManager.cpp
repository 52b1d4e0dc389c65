/*
 * Builds a word as a sprite of glyph pictures laid side by side. The member call finds the style
 * by name and hands it to the static one, which walks the decoded text, asks pictureName for each
 * texture name and adds an image for each picture found. The finished sprite is scaled as a whole,
 * so positions inside it stay in the style's own units.
 */
#include "project/util/TextManager.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Utf8.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/TextData.h"

namespace project::util {

namespace {
// The lower-case letter of a capital of the scripts the game writes; 0 for anything else.
char32_t lowerOfCapital(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // 0xD7 is the multiplication sign, which sits among the accented capitals but has no lower
    // case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    // These capitals lie 80 below their lower case, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c == 0x490)
        return 0x491;
    return 0;
}

bool hangsFromTop(char32_t c) {
    switch (c) {
        case U't':
        case U'i':
        case U'd':
        case U'f':
        case U'h':
        case U'j':
        case U'k':
        case U'l':
        case U'b':
        case U'!':
            return true;
        default:
            return c >= U'0' && c <= U'9';
    }
}
}  // namespace

std::string TextManager::pictureName(const data::TextData& style, char32_t glyph) {
    if (glyph == U' ')
        return "";
    if (glyph == U':')
        return style.name + COLON_NAME;
    if (glyph == U'!')
        return style.name + EXCLAMATION_NAME;
    if (char32_t lower = lowerOfCapital(glyph)) {
        const std::u32string twice{lower, lower};
        return style.name + platform::display::encodeUtf8(twice);
    }
    return style.name + platform::display::encodeUtf8(std::u32string(1, glyph));
}

std::shared_ptr<platform::display::Sprite> TextManager::getTextSprite(
    const std::shared_ptr<platform::display::TextureAtlas>& atlas, std::string_view txt,
    double size, std::string_view textName) const {
    const auto& data = app::Application::instance().data;
    const data::TextData* style = data ? data->getTextDataByName(textName) : nullptr;
    if (!style)
        return platform::display::Sprite::create();
    return getTextSprite(atlas, txt, size, *style);
}

std::shared_ptr<platform::display::Sprite> TextManager::getTextSprite(
    const std::shared_ptr<platform::display::TextureAtlas>& atlas, std::string_view txt,
    double size, const data::TextData& style) {
    auto sprite = platform::display::Sprite::create();
    double advance = 0;
    for (char32_t c : platform::display::decodeUtf8(txt)) {
        if (c == U' ') {
            advance += style.spaceWidth;
            continue;
        }
        auto texture = atlas ? atlas->getTexture(pictureName(style, c)) : nullptr;
        // A missing picture, or a null atlas, adds no width, so the following glyphs close up.
        if (!texture)
            continue;
        auto picture = platform::display::Image::create(texture);
        // With a style pivotY of 10 and y set to 10, tall glyphs start at 0, others at 10, and the
        // colon, whose pivot is -5, at 15.
        if (lowerOfCapital(c) || hangsFromTop(c))
            picture->setPivotY(style.pivotY);
        else if (c == U':')
            picture->setPivotY(-style.pivotY / 2.0);
        picture->setX(advance);
        picture->setY(style.pivotY);
        picture->setTouchable(false);
        sprite->addChild(picture);
        advance += picture->width();
    }
    // Size 40 in a style of size 80 gives scale 0.5; a zero style size leaves the scale alone
    // rather than divide by it.
    if (style.size != 0)
        sprite->setScale(size / style.size);
    return sprite;
}

}  // namespace project::util
