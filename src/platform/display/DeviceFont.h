#pragma once
// A font of the device ("_sans": Debian's DejaVu Sans) rasterised with FreeType into glyph
// pages on demand. It behaves as a bitmap font drawn at `renderSize` pixels, so text fields lay
// it out like any other font; it stands in for letters a bitmap font lacks.
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/BitmapFont.h"

namespace platform::display {

class DeviceFont : public BitmapFont {
public:
    static constexpr std::string_view DEFAULT_PATH =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr double RENDER_SIZE = 48.0;
    static constexpr int PAGE_SIZE = 512;

    // Null (with a logged warning) when the font file cannot be read.
    static std::shared_ptr<DeviceFont> open(std::string name,
                                            const std::string& path = std::string(DEFAULT_PATH),
                                            double renderSize = RENDER_SIZE);
    ~DeviceFont() override;

    // Rasterises the glyph on first use; null when the face has no glyph for it.
    const BitmapChar* getChar(char32_t c) const override;
    // Glyph pages made so far (for tests and diagnostics).
    int numPages() const;

    struct Impl;
    DeviceFont(std::string name, double size, double lineHeight, double baseline,
               std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform::display
