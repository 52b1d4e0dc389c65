#pragma once
// Named regions of one picture, read from the atlas XML format:
//   <TextureAtlas imagePath="common.png">
//     <SubTexture name="btn" x="0" y="0" width="10" height="10"
//                 [frameX="-2" frameY="-1" frameWidth="14" frameHeight="12"]/>
//   </TextureAtlas>
// A broken document fails with std::runtime_error naming the source: not XML, a SubTexture
// without a name or one of x, y, width, height, a number that is not finite ("nan"), a
// negative size, a region outside the picture, more than MAX_REGIONS regions or more than
// MAX_DOCUMENT_BYTES of text. A missing region is answered with null. getTexture gives a fresh
// region each call, so disposing one leaves the atlas and every other region usable.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Texture.h"

namespace platform::display {

class TextureAtlas {
public:
    static constexpr std::size_t MAX_REGIONS = 65536;
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 16 * 1024 * 1024;

    // `sourceName` (usually the XML file's path) names the document in errors.
    TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml = {},
                 std::string sourceName = "atlas");
    static std::shared_ptr<TextureAtlas> create(std::shared_ptr<Texture> texture,
                                                std::string_view xml = {},
                                                std::string sourceName = "atlas") {
        return std::make_shared<TextureAtlas>(std::move(texture), xml, std::move(sourceName));
    }

    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Regions whose names start with the prefix, sorted by name.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    bool hasRegion(std::string_view name) const { return _regions.find(name) != _regions.end(); }
    std::optional<Rectangle> getRegion(std::string_view name) const;
    std::optional<Rectangle> getFrame(std::string_view name) const;
    void addRegion(std::string name, const Rectangle& region,
                   std::optional<Rectangle> frame = std::nullopt);
    void removeRegion(std::string_view name);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const std::string& sourceName() const { return _sourceName; }
    // Disposes the picture; regions handed out before become unusable.
    void dispose();

private:
    struct Entry {
        Rectangle region;
        std::optional<Rectangle> frame;
    };
    void parse(std::string_view xml);
    std::shared_ptr<Texture> _texture;
    std::string _sourceName;
    std::map<std::string, Entry, std::less<>> _regions;
};

}  // namespace platform::display
