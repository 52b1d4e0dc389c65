/*
 * Reads an XML list of named rectangles and hands out textures cut from one picture. Parsing
 * checks each entry and stores only its rectangle and optional frame; a Texture is made when a
 * name is asked for. Any fault in the document throws std::runtime_error naming the source, while
 * lookups of unknown names return null or an empty optional.
 */
#include "platform/display/TextureAtlas.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <pugixml.hpp>
#include <stdexcept>

namespace platform::display {

// The picture and source name are set before parsing, which needs them for the bounds check and
// the messages. A fault throws out of the constructor, so no half-filled atlas results. Empty XML
// gives an atlas without regions, to be filled through addRegion.
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml,
                           std::string sourceName)
    : _texture(std::move(texture)), _sourceName(std::move(sourceName)) {
    if (!xml.empty())
        parse(xml);
}

namespace {

// The attribute as a finite number; none when it is absent, and a fault when it is anything
// but a number ("nan", "inf", "12px", "").
std::optional<double> numberOf(const pugi::xml_node& sub, const char* name,
                               const std::function<void(const std::string&)>& fail) {
    pugi::xml_attribute a = sub.attribute(name);
    if (!a)
        return std::nullopt;
    const char* text = a.value();
    char* end = nullptr;
    // strtod sets errno only on a range error, so an older value must be cleared first.
    errno = 0;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // `end == text` means no digits were read, as for an empty value. ERANGE also refuses numbers
    // too small to represent.
    if (end == text || !end || *end != '\0' || !std::isfinite(v) || errno == ERANGE)
        fail("has a '" + std::string(name) + "' that is not a finite number");
    return v;
}

// Keeps messages short: a name of 100 bytes is cut to 60 plus three dots.
std::string shortName(std::string_view name) {
    constexpr std::size_t MAX = 60;
    return name.size() <= MAX ? std::string(name) : std::string(name.substr(0, MAX)) + "...";
}

}  // namespace

void TextureAtlas::parse(std::string_view xml) {
    // Checked before the XML parser runs, so an oversized document costs no parsing.
    if (xml.size() > MAX_DOCUMENT_BYTES)
        throw std::runtime_error("Texture atlas '" + _sourceName + "' is longer than " +
                                 std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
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
    std::size_t count = 0;
    for (auto sub : root.children("SubTexture")) {
        // Counts the entry before reading it, so exactly MAX_REGIONS entries still pass.
        if (++count > MAX_REGIONS)
            throw std::runtime_error("Texture atlas '" + _sourceName + "' has more than " +
                                     std::to_string(MAX_REGIONS) + " regions");
        std::string name = sub.attribute("name").as_string();
        if (name.empty())
            throw std::runtime_error("Texture atlas '" + _sourceName +
                                     "' has a SubTexture without a name");
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("Texture atlas '" + _sourceName + "': SubTexture '" +
                                     shortName(name) + "' " + what);
        };
        // These checks come first because the four results of numberOf are dereferenced below, and
        // an absent attribute gives an empty optional.
        for (const char* required : {"x", "y", "width", "height"})
            if (!sub.attribute(required))
                fail("lacks '" + std::string(required) + "'");
        if (sub.attribute("rotated").as_bool(false))
            fail("is rotated, which is not supported");
        Rectangle region{*numberOf(sub, "x", fail), *numberOf(sub, "y", fail),
                         *numberOf(sub, "width", fail), *numberOf(sub, "height", fail)};
        if (region.width < 0 || region.height < 0)
            fail("has a negative size");
        // The picture's edge, with a little room for rounding in the exporter's numbers.
        constexpr double SLACK = 0.01;
        // Compared in points: a 512 pixel picture at scale 2 is 256 wide, so a right edge of
        // 256.005 passes and 256.02 fails. NaN would pass these comparisons, but numberOf has
        // already refused it. Without a picture the check is skipped.
        if (_texture &&
            (region.x < -SLACK || region.y < -SLACK || region.right() > _texture->width() + SLACK ||
             region.bottom() > _texture->height() + SLACK))
            fail("lies outside its picture");
        std::optional<Rectangle> frame;
        double fw = numberOf(sub, "frameWidth", fail).value_or(0),
               fh = numberOf(sub, "frameHeight", fail).value_or(0);
        double fx = numberOf(sub, "frameX", fail).value_or(0),
               fy = numberOf(sub, "frameY", fail).value_or(0);
        // A frame needs both sizes above zero; frameX and frameY alone are ignored, though a
        // malformed value in them still faults.
        if (fw > 0 && fh > 0)
            frame = Rectangle{fx, fy, fw, fh};
        // The name is moved last, because `fail` refers to it.
        addRegion(std::move(name), region, frame);
    }
}

// Each call makes a new Texture, so disposing one result leaves other results and the atlas
// picture usable.
std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end() || !_texture)
        return nullptr;
    return Texture::fromTexture(_texture, it->second.region, it->second.frame);
}

// Follows the order of getNames. Without a picture the list holds a null for each matching name.
std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (auto& name : getNames(prefix))
        out.push_back(getTexture(name));
    return out;
}

// Names with a common prefix are neighbours in the sorted map, so the scan starts at the first
// candidate and stops at the first mismatch. An empty prefix gives all names. Order is by text:
// "run_10" comes before "run_2", so frame numbers need leading zeros to play in sequence.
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

// Empty both for an unknown name and for a region without a frame; getRegion tells the two apart.
std::optional<Rectangle> TextureAtlas::getFrame(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end())
        return std::nullopt;
    return it->second.frame;
}

// A repeated name replaces the earlier entry, also within one document. The bounds checks are in
// parse, so rectangles passed here directly are stored as given.
void TextureAtlas::addRegion(std::string name, const Rectangle& region,
                             std::optional<Rectangle> frame) {
    _regions[std::move(name)] = Entry{region, frame};
}

// Textures already handed out keep working, since they hold the picture themselves.
void TextureAtlas::removeRegion(std::string_view name) {
    auto it = _regions.find(name);
    if (it != _regions.end())
        _regions.erase(it);
}

// The entries stay listed. When the atlas texture is a whole picture, textures cut from it count
// as disposed as well.
void TextureAtlas::dispose() {
    if (_texture)
        _texture->dispose();
}

}  // namespace platform::display
