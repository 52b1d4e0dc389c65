#pragma once
// The library built from a document: a map of symbol creators by id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/SymbolCreator.h"

namespace zentrope::display {

class LibraryImpl : public LibraryZentrope {
public:
    using CreatorMap = std::map<std::string, std::shared_ptr<SymbolCreator>, std::less<>>;

    // `baseTextures` are the textures the library owns and disposes with itself (none for a
    // library built on a caller's atlas).
    LibraryImpl(std::vector<std::shared_ptr<platform::display::Texture>> baseTextures,
                CreatorMap creators, bool isNamespaced);

    std::vector<std::string> movieSymbols() const override;
    std::vector<std::string> imageSymbols() const override;
    std::vector<std::string> staticMovieSymbols() const;
    bool isNamespaced() const override { return _isNamespaced; }
    std::shared_ptr<Movie> createMovie(std::string_view symbol) override;
    std::shared_ptr<StaticMovie> createStaticMovie(std::string_view symbol) override;
    std::shared_ptr<SampleMovie> createSampleMovie(std::string_view symbol) override;
    bool containsAnimation(std::string_view name) const override;
    bool containsStaticMovie(std::string_view name) const override;
    std::shared_ptr<platform::display::Image> createImage(std::string_view symbol) override;
    std::shared_ptr<platform::display::Texture> getImageTexture(
        std::string_view symbol) const override;
    std::shared_ptr<platform::display::DisplayObject> createDisplayObject(
        std::string_view name) override;
    void dispose() override;
    bool isDisposed() const { return _disposed; }

private:
    void checkNotDisposed() const;
    // The creator of an id, or the "No such id" error.
    SymbolCreator& creatorOf(std::string_view id) const;
    template <class C>
    std::vector<std::string> idsOf() const;

    std::vector<std::shared_ptr<platform::display::Texture>> _baseTextures;
    CreatorMap _creators;
    bool _isNamespaced;
    bool _disposed = false;
};

}  // namespace zentrope::display
