/*
 * Runs a whole library build inside one call. loadLibrary makes a front end, attaches the
 * listener, lets LoaderMySep build with the front's creator factory, then stores and announces the
 * result; build is the shortcut that keeps just the library.
 */
#include "zentrope/display/LibraryLoaderSeparetly.h"

#include <nlohmann/json.hpp>

#include "platform/display/TextureAtlas.h"
#include "zentrope/display/CreatorFactoryImpl.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/LoaderMySep.h"

namespace zentrope::display {

using orrinFramework::util::EventSender;

LibraryLoaderSeparetly::LibraryLoaderSeparetly()
    : onSuccess(EventSender::create(this)), onFailed(EventSender::create(this)) {}

// Defaulted here because the unique_ptr member needs the complete CreatorFactory type to delete
// it, and the header only declares it.
LibraryLoaderSeparetly::~LibraryLoaderSeparetly() = default;

CreatorFactory& LibraryLoaderSeparetly::creatorFactory() {
    if (!_creatorFactory)
        _creatorFactory = std::make_unique<CreatorFactoryImpl>();
    return *_creatorFactory;
}

std::shared_ptr<LibraryLoaderSeparetly> LibraryLoaderSeparetly::loadLibrary(
    const nlohmann::json* libJOSN, std::shared_ptr<platform::display::TextureAtlas> txtAtlas,
    double mult, std::optional<EventSender::Listener> onSuccessListener) {
    auto front = std::make_shared<LibraryLoaderSeparetly>();
    // The listener has to be attached before the build: dispatch happens before the caller gets
    // the front end, so one added to the returned object misses the event.
    if (onSuccessListener)
        front->onSuccess->addListener(*onSuccessListener);
    LoaderMySep build(*front, libJOSN, std::move(txtAtlas), mult);
    // Stored before the dispatch, so a listener that asks the sender for library() already finds
    // it.
    front->_library = build.build();
    front->onSuccess->dispatch(front->_library);
    return front;
}

std::shared_ptr<LibraryZentrope> LibraryLoaderSeparetly::build(
    const nlohmann::json* libJOSN, std::shared_ptr<platform::display::TextureAtlas> txtAtlas,
    double mult) {
    return loadLibrary(libJOSN, std::move(txtAtlas), mult)->library();
}

std::shared_ptr<LibraryZentrope> LibraryLoaderSeparetly::libraryOf(
    const EventSender::Argument& argument) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a shared_ptr to LibraryImpl would not be found.
    if (const auto* lib = std::any_cast<std::shared_ptr<LibraryZentrope>>(&argument))
        return *lib;
    return nullptr;
}

}  // namespace zentrope::display
