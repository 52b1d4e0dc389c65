#pragma once
// An animation library: creates any of its symbols by id, as an image, a Movie, a StaticMovie
// or a SampleMovie. Every operation but isNamespaced fails with "This LibraryZentrope has been
// disposed" once the library is disposed; an unknown id fails with "No such id '<id>'".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {
class DisplayObject;
class Image;
class Texture;
}  // namespace platform::display

namespace zentrope::display {

class Movie;
class StaticMovie;
class SampleMovie;

class LibraryZentrope : public std::enable_shared_from_this<LibraryZentrope> {
public:
    virtual ~LibraryZentrope() = default;

    // Ids of plain movies and of images, in no particular order.
    virtual std::vector<std::string> movieSymbols() const = 0;
    virtual std::vector<std::string> imageSymbols() const = 0;
    virtual bool isNamespaced() const = 0;
    // Each fails with "<id> is not a Movie" (StaticMovie, SampleMovie) for a symbol of another
    // kind.
    virtual std::shared_ptr<Movie> createMovie(std::string_view symbol) = 0;
    virtual std::shared_ptr<StaticMovie> createStaticMovie(std::string_view symbol) = 0;
    virtual std::shared_ptr<SampleMovie> createSampleMovie(std::string_view symbol) = 0;
    // A plain movie (not an image, a static or a sample movie).
    virtual bool containsAnimation(std::string_view name) const = 0;
    virtual bool containsStaticMovie(std::string_view name) const = 0;
    // Fails with "<id> is not an Image" for any other kind of symbol.
    virtual std::shared_ptr<platform::display::Image> createImage(std::string_view symbol) = 0;
    virtual std::shared_ptr<platform::display::Texture> getImageTexture(
        std::string_view symbol) const = 0;
    // A new display object of the symbol, each call a new one.
    virtual std::shared_ptr<platform::display::DisplayObject> createDisplayObject(
        std::string_view name) = 0;
    virtual void dispose() = 0;
};

}  // namespace zentrope::display
