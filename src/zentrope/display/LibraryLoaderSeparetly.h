#pragma once
// The front end of a library build: loadLibrary builds synchronously and hands the library to
// the success listener before it returns. Every failure is an error thrown to the caller of
// loadLibrary (onFailed is never raised), and no partial library is handed out.
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "orrinFramework/util/EventSender.h"

namespace platform::display {
class TextureAtlas;
}

namespace zentrope::display {

class CreatorFactory;
class LibraryZentrope;

class LibraryLoaderSeparetly {
public:
    LibraryLoaderSeparetly();
    virtual ~LibraryLoaderSeparetly();

    // Raised with the library as the argument (std::shared_ptr<LibraryZentrope>); a listener of
    // two parameters gets the front end as the sender and the library.
    std::shared_ptr<orrinFramework::util::EventSender> onSuccess;
    std::shared_ptr<orrinFramework::util::EventSender> onFailed;

    // `mult` is the display's position multiplier (1 at scale factor 4, 0.5 at 2).
    static std::shared_ptr<LibraryLoaderSeparetly> loadLibrary(
        const nlohmann::json* libJOSN, std::shared_ptr<platform::display::TextureAtlas> txtAtlas,
        double mult = 1,
        std::optional<orrinFramework::util::EventSender::Listener> onSuccess = std::nullopt);

    // The library of a build without listeners (the framework's resource loaders take this).
    static std::shared_ptr<LibraryZentrope> build(
        const nlohmann::json* libJOSN, std::shared_ptr<platform::display::TextureAtlas> txtAtlas,
        double mult);

    // Made on first use; a subclass may supply another.
    virtual CreatorFactory& creatorFactory();
    // The library of the last build (null before).
    const std::shared_ptr<LibraryZentrope>& library() const { return _library; }

    // The library handed to a listener.
    static std::shared_ptr<LibraryZentrope> libraryOf(
        const orrinFramework::util::EventSender::Argument& argument);

private:
    std::unique_ptr<CreatorFactory> _creatorFactory;
    std::shared_ptr<LibraryZentrope> _library;
};

}  // namespace zentrope::display
