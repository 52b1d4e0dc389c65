/*
 * Turns the bytes of a zip archive into a library in two phases. run() first passes each entry to
 * onEntry(), which parses the library document, keeps the atlas bytes by name and hands the rest
 * on as signals; only then does build() match atlases to pictures, because the archive may hold
 * its entries in any order. build() decodes the pictures, cuts a texture per symbol and collects
 * image and movie creators in one map. Errors are thrown out of run(), while signals are posted to
 * the main thread and never waited for.
 */
#include "zentrope/zip/Loader.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetManager.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/MainThread.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/Texture.h"
#include "zentrope/display/CreatorFactory.h"
#include "zentrope/display/ImageCreator.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/MovieCreator.h"
#include "zentrope/display/SampleMovieCreator.h"
#include "zentrope/display/StaticMovieCreator.h"
#include "zentrope/mold/Files.h"
#include "zentrope/mold/LibraryMold.h"
#include "zentrope/mold/ZentropeError.h"
#include "zentrope/zip/Executor.h"
#include "zentrope/zip/LibraryLoader.h"
#include "zentrope/zip/LoaderSignals.h"
#include "zentrope/zip/ZipArchive.h"

namespace zentrope::zip {

using mold::ZentropeError;
using ::platform::assets::DecodedPicture;
using ::platform::assets::PictureDecoder;
using ::platform::display::Texture;

namespace {

// A file holding "2\r\n" gives "2", so a line end after the version does no harm. Text of nothing
// but whitespace gives an empty string.
std::string trim(std::string s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The size test must come first: with a shorter s the unsigned subtraction would wrap. Case
// counts, so "a.PNG" does not match ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Loader::Loader(Settings settings, std::shared_ptr<LibraryLoader> signals)
    : _settings(std::move(settings)), _signals(std::move(signals)) {}

Loader::~Loader() = default;

// The posted closure runs later, perhaps after this Loader is gone, so callers capture values and
// not references to members or locals.
void Loader::signal(std::function<void(LibraryLoader&)> raise) {
    if (!_signals)
        return;
    // Held weakly, so a waiting signal does not keep the LibraryLoader alive; if it is gone by
    // then, the signal is dropped.
    std::weak_ptr<LibraryLoader> weak = _signals;
    ::platform::core::MainThread::post([weak, raise = std::move(raise)] {
        if (auto loader = weak.lock())
            raise(*loader);
    });
}

std::shared_ptr<display::LibraryZentrope> Loader::run(std::vector<std::uint8_t> bytes) {
    ZipArchive archive(std::move(bytes));
    const std::uint64_t total = archive.byteSize();
    std::uint64_t read = 0;
    for (std::size_t i = 0; i < archive.size(); ++i) {
        ZipArchive::Entry entry = archive.read(i);
        read += entry.bytes.size();
        // The sum of the entries' sizes can pass the archive's size, so it is capped: with a total
        // of 1000, entries of 600 and 700 bytes report 600 and then 1000.
        const LoadProgress progress{std::min(read, total), total};
        signal([progress](LibraryLoader& l) { l.urlLoadProgressed->dispatch(progress); });
        onEntry(entry.name, std::move(entry.bytes));
    }
    return build();
}

void Loader::onEntry(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (name == LibraryLoader::LIBRARY_LOCATION) {
        nlohmann::json parsed;
        // A document from the settings wins and the entry's bytes are then not parsed. This still
        // runs only when the entry exists, so without it _mold stays null and build() fails.
        const nlohmann::json* document = _settings.libraryJson.get();
        if (!document) {
            std::string why;
            auto value = ::platform::core::BoundedJson::parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
            if (!value)
                throw ZentropeError("library.json in the zip is not valid JSON: " + why);
            // Moved to the outer variable, because document must still point to a living value
            // when fromJSON() reads it below.
            parsed = std::move(*value);
            document = &parsed;
        }
        _mold = std::make_shared<mold::LibraryMold>(mold::LibraryMold::fromJSON(*document));
        std::shared_ptr<const mold::LibraryMold> record = _mold;
        signal([record](LibraryLoader& l) { l.libraryMoldLoaded->dispatch(record); });
    } else if (endsWith(name, ".png")) {
        // Keyed by the full entry name, which must equal the atlas's file in the document. The
        // signal for it waits until build() has decoded the picture.
        _atlasBytes[name] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    } else if (endsWith(name, ".atf")) {
        auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        // Kept as well as signalled, so that build() can tell an atlas that is present but cannot
        // be shown from one that is missing.
        _atlasBytes[name] = kept;
        LoadedFile file{name, kept};
        signal([file](LibraryLoader& l) { l.atfAtlasLoaded->dispatch(file); });
    } else if (name == LibraryLoader::VERSION_LOCATION) {
        // An archive without this entry is accepted, as the check runs only when the entry is met.
        std::string version = trim(std::string(bytes.begin(), bytes.end()));
        if (version != LibraryLoader::VERSION)
            throw ZentropeError("Zip is version " + version + " but the code needs " +
                                LibraryLoader::VERSION);
    } else if (name == LibraryLoader::MD5_LOCATION) {
        // Written by the export tool; nothing checks it.
    } else {
        LoadedFile file{name, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
        signal([file](LibraryLoader& l) { l.fileLoaded->dispatch(file); });
    }
}

std::shared_ptr<display::LibraryZentrope> Loader::build() {
    if (!_mold)
        throw ZentropeError("library.json missing from zip 11");
    auto& factory = *_settings.creatorFactory;
    display::LibraryImpl::CreatorMap creators;
    // The cast drops the fraction, so 2.5 asks with 2. Without a group the atlas list stays empty
    // and only movies get creators.
    const mold::TextureGroupMold* group =
        _mold->bestTextureGroupForScaleFactor(static_cast<std::int32_t>(_settings.scaleFactor));
    std::vector<const mold::AtlasMold*> atlases;
    if (group)
        for (const auto& a : group->atlases)
            atlases.push_back(&a);

    // Every picture is found before any is decoded, so a missing one fails at once.
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures;
    // Fills pictures in step with atlases: the same index in both, and later in decoded and
    // images, means the same atlas.
    for (const auto* a : atlases) {
        auto it = _atlasBytes.find(a->file);
        if (it == _atlasBytes.end())
            throw ZentropeError("Expected an atlas '" + a->file + "', but it wasn't in the zip");
        if (_mold->textureFormat == "atf")
            throw ZentropeError("Atlas '" + a->file +
                                "' is a compressed texture, which this platform cannot show");
        pictures.push_back(it->second);
    }

    // Decodes run on a worker of their own; the first failure stops the ones not yet begun.
    auto decoder = Executor::create();
    // Shared by pointer between this function and the tasks. With one worker running them in
    // order, a failure in the second of four atlases makes the third and fourth return null.
    auto failed = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::future<std::shared_ptr<DecodedPicture>>> decoded;
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        std::string file = atlases[i]->file;
        auto bytes = pictures[i];
        decoded.push_back(decoder->submit(
            [file, bytes, failed]() -> std::shared_ptr<DecodedPicture> {
                if (failed->load())
                    return nullptr;
                auto picture = std::make_shared<DecodedPicture>();
                std::string error;
                if (!PictureDecoder::decode(*bytes, *picture, error)) {
                    // Set before the throw, so the next task on the worker already sees it.
                    failed->store(true);
                    throw ZentropeError("Atlas '" + file + "' is not a picture: " + error);
                }
                return picture;
            },
            "decoding the zip atlas " + file));
    }
    // Every future is waited for before the error is thrown on. This also keeps the null images of
    // skipped decodes from reaching the code below, since a skip means an earlier one failed.
    std::exception_ptr firstError;
    std::vector<std::shared_ptr<DecodedPicture>> images;
    for (auto& f : decoded) {
        try {
            images.push_back(f.get());
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
    _atlasBytes.clear();

    for (std::size_t i = 0; i < atlases.size(); ++i) {
        const mold::AtlasMold& atlasMold = *atlases[i];
        const double scale = atlasMold.scaleFactor();
        std::shared_ptr<const DecodedPicture> image = images[i];
        // The file name is copied and the picture shared, as the main thread may get to this after
        // the load has ended.
        signal([file = atlasMold.file, image](LibraryLoader& l) {
            l.pngAtlasLoaded->dispatch(LoadedPngAtlas{file, image});
        });
        const int pictureWidth = images[i]->width, pictureHeight = images[i]->height;
        // Its runs are found here, on the loader's worker, not at the upload on the main thread.
        auto base = Texture::fromPixels(pictureWidth, pictureHeight, images[i]->rgba, false, scale,
                                        ::platform::display::PixelRuns::find(
                                            pictureWidth, pictureHeight, images[i]->rgba, false));
        _baseTextures.push_back(base);
        factory.consumingAtlasMold(atlasMold);
        for (const auto& t : atlasMold.textures) {
            ::platform::display::Point origin = t.origin;
            ::platform::display::Rectangle bounds = t.bounds;
            // Symbols are measured in picture pixels, textures in units divided by the atlas
            // scale. At scale 2, bounds of 20, 40, 100, 60 become 10, 20, 50, 30 and an origin of
            // 8, 6 becomes 4, 3.
            if (scale != 1) {
                origin.x /= scale;
                origin.y /= scale;
                bounds = {bounds.x / scale, bounds.y / scale, bounds.width / scale,
                          bounds.height / scale};
            }
            // Tested with the undivided bounds, because the picture's size is in pixels too. In a
            // picture 128 wide, x 100 with width 28 just fits, and width 29 fails.
            if (t.bounds.x < 0 || t.bounds.y < 0 || t.bounds.x + t.bounds.width > pictureWidth ||
                t.bounds.y + t.bounds.height > pictureHeight)
                throw ZentropeError("Symbol '" + t.symbol + "' lies outside its atlas '" +
                                    atlasMold.file + "'");
            std::shared_ptr<Texture> texture;
            // With an asset manager the texture is looked up by symbol name and the bounds go
            // unused, but the origin still comes from the atlas.
            if (_settings.assetManager) {
                texture = _settings.assetManager->getTexture(t.symbol);
                if (!texture)
                    throw ZentropeError(t.symbol + " no have texture");
            } else {
                texture = Texture::fromTexture(base, bounds);
            }
            creators[t.symbol] =
                factory.createImageCreator(t, std::move(texture), origin, t.symbol);
        }
    }

    for (const auto& movie : _mold->movies) {
        // Done before the movie is handed to the factory, so its creator gets it with the labels
        // filled.
        movie->fillLabels();
        std::shared_ptr<display::SymbolCreator> creator;
        // The static flag is tested first, so a movie with both flags set becomes a static one.
        if (movie->isStaticMovie)
            creator = factory.createStaticMovieCreator(movie, _mold->frameRate);
        else if (movie->isSampleMovie)
            creator = factory.createSampleMovieCreator(movie, _mold->frameRate);
        else
            creator = factory.createMovieCreator(movie, _mold->frameRate);
        // Movies share the map with the images and come later, so a movie whose id equals a
        // symbol's name takes its place.
        creators[movie->id] = std::move(creator);
    }
    // The base textures move into the library, which leaves this Loader without them;
    // LibraryLoader makes a new Loader for each load.
    return std::make_shared<display::LibraryImpl>(std::move(_baseTextures), std::move(creators),
                                                  _mold->isNamespaced);
}

}  // namespace zentrope::zip
