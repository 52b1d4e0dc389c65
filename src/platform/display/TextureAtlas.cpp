#include "platform/display/TextureAtlas.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace platform::display {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml,
                           std::string sourceName)
    : _texture(std::move(texture)), _sourceName(std::move(sourceName)) {
    if (!xml.empty())
        parse(xml);
}

void TextureAtlas::parse(std::string_view xml) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result)
        throw std::runtime_error("Texture atlas '" + _sourceName +
                                 "' is not valid XML: " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    auto root = doc.child("TextureAtlas");
    if (!root)
        throw std::runtime_error("Texture atlas '" + _sourceName +
                                 "' has no <TextureAtlas> element");
    for (auto sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty())
            throw std::runtime_error("Texture atlas '" + _sourceName +
                                     "' has a SubTexture without a name");
        for (const char* required : {"x", "y", "width", "height"})
            if (!sub.attribute(required))
                throw std::runtime_error("Texture atlas '" + _sourceName + "': SubTexture '" +
                                         name + "' lacks '" + required + "'");
        if (sub.attribute("rotated").as_bool(false))
            throw std::runtime_error("Texture atlas '" + _sourceName + "': SubTexture '" + name +
                                     "' is rotated, which is not supported");
        Rectangle region{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                         sub.attribute("width").as_double(), sub.attribute("height").as_double()};
        if (region.width < 0 || region.height < 0)
            throw std::runtime_error("Texture atlas '" + _sourceName + "': SubTexture '" + name +
                                     "' has a negative size");
        std::optional<Rectangle> frame;
        double fw = sub.attribute("frameWidth").as_double(0),
               fh = sub.attribute("frameHeight").as_double(0);
        if (fw > 0 && fh > 0)
            frame = Rectangle{sub.attribute("frameX").as_double(0),
                              sub.attribute("frameY").as_double(0), fw, fh};
        addRegion(std::move(name), region, frame);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end() || !_texture)
        return nullptr;
    return Texture::fromTexture(_texture, it->second.region, it->second.frame);
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (auto& name : getNames(prefix))
        out.push_back(getTexture(name));
    return out;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = _regions.lower_bound(prefix);
         it != _regions.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

std::optional<Rectangle> TextureAtlas::getRegion(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end())
        return std::nullopt;
    return it->second.region;
}

std::optional<Rectangle> TextureAtlas::getFrame(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end())
        return std::nullopt;
    return it->second.frame;
}

void TextureAtlas::addRegion(std::string name, const Rectangle& region,
                             std::optional<Rectangle> frame) {
    _regions[std::move(name)] = Entry{region, frame};
}

void TextureAtlas::removeRegion(std::string_view name) {
    auto it = _regions.find(name);
    if (it != _regions.end())
        _regions.erase(it);
}

void TextureAtlas::dispose() {
    if (_texture)
        _texture->dispose();
}

}  // namespace platform::display
