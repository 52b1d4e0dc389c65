#include "project/preloader/Preloader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Log.h"
#include "platform/core/WorkStartedAhead.h"
#include "platform/display/Image.h"
#include "platform/display/MeshStyle.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/Texture.h"

namespace project::preloader {

namespace {

struct ReadPicture {
    std::filesystem::path file;
    bool ok = false;
    platform::assets::DecodedPicture decoded;
    std::string error;
    // Found with a decoding ahead, off the main thread; else at the upload.
    std::optional<platform::display::PixelRuns> runs;
};

// Reads and decodes a launch picture; touches no service of the process, so any thread may.
ReadPicture readPicture(std::filesystem::path file) {
    ReadPicture r;
    r.file = std::move(file);
    std::ifstream in(r.file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    r.ok = !bytes.empty() && platform::assets::PictureDecoder::decode(bytes, r.decoded, r.error);
    return r;
}

// The launch picture decodeAhead() started, for the create() that asks for the same file.
struct PictureAheadKind {
    using Key = std::filesystem::path;
    using Result = ReadPicture;
    static constexpr const char* NAME = "launch picture decoding";
};
using PictureAhead = platform::core::WorkStartedAhead<PictureAheadKind>;

// The picture of that file: the one decoded ahead when it is that file, else read now.
ReadPicture takePicture(const std::filesystem::path& file) {
    try {
        if (auto r = PictureAhead::take(file))
            return std::move(*r);
    } catch (const std::exception&) {
        // Decoded again below.
    }
    return readPicture(file);
}

}  // namespace

void Preloader::decodeAhead(int w, int h, bool isPhoneLong) {
    // Where the start is refused (no thread to spare, the game ending), create() decodes it.
    PictureAhead::start(platform::assets::AssetPaths::resolve(
                            std::string(FOLDER) + pictureNameFor(w, h, isPhoneLong) + ".jpg"),
                        [](const std::filesystem::path& file) {
                            auto r = readPicture(file);
                            if (r.ok)
                                r.runs = platform::display::PixelRuns::find(
                                    r.decoded.width, r.decoded.height, r.decoded.rgba, false);
                            return r;
                        });
}

std::string Preloader::pictureNameFor(int w, int h, bool isPhoneLong) {
    const std::string exact = "PreImage_" + std::to_string(w) + "_" + std::to_string(h);
    if (std::find(PICTURE_NAMES.begin(), PICTURE_NAMES.end(), exact) != PICTURE_NAMES.end())
        return exact;
    const bool wide = w > 1136;
    if (isPhoneLong)
        return wide ? "PreImage_2436_1125" : "PreImage_1136_640";
    return wide ? "PreImage_2208_1242" : "PreImage_1136_640";
}

Preloader::Placement Preloader::place(double pw, double ph, double sw, double sh) {
    Placement p;
    // Landscape size of the picture inside the container.
    double lw = pw, lh = ph;
    if (ph > pw) {
        p.turned = true;
        lw = ph;
        lh = pw;
    }
    if (lh <= 0 || lw <= 0)
        return p;
    p.scaleY = p.scaleX = sh / lh;
    const double width = lw * p.scaleX;
    if (width < sw)
        p.scaleX = sw / lw;  // stretched sideways only
    else if (width > sw)
        p.x = -(width - sw) / 2;  // centred and cropped
    return p;
}

std::shared_ptr<Preloader> Preloader::create(int w, int h, bool isPhoneLong) {
    auto splash = std::make_shared<Preloader>();
    splash->build(w, h, isPhoneLong);
    return splash;
}

void Preloader::build(int w, int h, bool isPhoneLong) {
    _pictureName = pictureNameFor(w, h, isPhoneLong);
    const auto file =
        platform::assets::AssetPaths::resolve(std::string(FOLDER) + _pictureName + ".jpg");
    auto read = takePicture(file);
    if (!read.ok) {
        // No splash is better than no game: start-up goes on with the stage colour.
        platform::core::Log::warning(
            "Preloader", "launch picture " + file.string() + " could not be read " + read.error);
        return;
    }
    auto& decoded = read.decoded;
    _picture = platform::display::Image::create(platform::display::Texture::fromPixels(
        decoded.width, decoded.height, std::move(decoded.rgba), false, 1.0, std::move(read.runs)));
    _picture->setTextureSmoothing(platform::display::TextureSmoothing::Bilinear);
    _container = platform::display::Sprite::create();
    const auto p = place(decoded.width, decoded.height, w, h);
    if (p.turned) {
        _picture->setRotation(-3.14159265358979323846 / 2);
        _picture->setY(decoded.width);
    }
    _container->addChild(_picture);
    _container->setScaleX(p.scaleX);
    _container->setScaleY(p.scaleY);
    _container->setX(p.x);
    _container->setY(p.y);
    addChild(_container);
}

void Preloader::destroy() {
    if (_picture) {
        _picture->removeFromParent();
        _picture->dispose();
        _picture.reset();
    }
    if (_container) {
        _container->removeFromParent();
        _container.reset();
    }
}

}  // namespace project::preloader
