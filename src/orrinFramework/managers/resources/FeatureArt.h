#pragma once
// The art of one optional feature behind a holder: made on the first request, loaded once from
// a fixed descriptor, and handed out as one atlas and one animation library of the same name;
// released as a whole when the feature no longer wants it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/managers/resources/LibraryLoadAction.h"

namespace platform::display {
class TextureAtlas;
}
namespace platform::tween {
class DelayedCall;
}
namespace zentrope::display {
class LibraryZentrope;
}

namespace orrinFramework::managers::resources {

class SpecialResourceManager;

class FeatureArt : public std::enable_shared_from_this<FeatureArt> {
public:
    // `descriptor` is read with ResourceLoadLibrary::fromJSON (and fails as it does); `name`
    // is the name of both the atlas and the library, which `builder` builds.
    static std::shared_ptr<FeatureArt> create(const nlohmann::json& descriptor, std::string name,
                                              LibraryLoadAction::Builder builder);
    // The descriptor of an event's art as the events lay it out: the atlas folder
    // "assets/{0}x/events/<name>" and the library "assets/events/<name>/<name>.json", both
    // named <name>.
    static nlohmann::json eventDescriptor(std::string_view name);
    FeatureArt(const nlohmann::json& descriptor, std::string name,
               LibraryLoadAction::Builder builder);
    ~FeatureArt();

    // Seconds a load may take before it counts as failed.
    static constexpr double LOAD_TIMEOUT_SECONDS = 10;
    using Failure = std::function<void(const std::string& error)>;

    // Starts the load on the first call; `onReady` runs once the art is there (at once when
    // it already is). A load that reports an error, ends without its library or has not ended
    // after LOAD_TIMEOUT_SECONDS on the main animation clock fails: every waiting caller's
    // `onFailed` runs (with the first error, or "timed out"), the partial load is released and
    // the next request loads again.
    void request(std::function<void()> onReady, Failure onFailed = nullptr);
    bool isLoading() const;
    bool isReady() const { return _library != nullptr; }
    const std::shared_ptr<::platform::display::TextureAtlas>& atlas() const { return _atlas; }
    const std::shared_ptr<zentrope::display::LibraryZentrope>& library() const { return _library; }
    // Errors the load reported, in order.
    const std::vector<std::string>& errors() const { return _errors; }
    // Destroys the manager and disposes the atlas and the library; the next request loads
    // again.
    void release();

private:
    void onLoaded();
    void fail(const std::string& error, bool destroyNow);
    void stopTimeout();

    nlohmann::json _descriptor;
    std::string _name;
    LibraryLoadAction::Builder _builder;
    std::shared_ptr<SpecialResourceManager> _manager;
    std::shared_ptr<::platform::display::TextureAtlas> _atlas;
    std::shared_ptr<zentrope::display::LibraryZentrope> _library;
    struct Waiter {
        std::function<void()> onReady;
        Failure onFailed;
    };
    std::vector<Waiter> _waiting;
    std::vector<std::string> _errors;
    std::shared_ptr<::platform::tween::DelayedCall> _timeout;
};

// The one holder of a feature's art for the process: made on the first get(), gone at release().
class FeatureArtSlot {
public:
    FeatureArtSlot(nlohmann::json descriptor, std::string name, LibraryLoadAction::Builder builder)
        : _descriptor(std::move(descriptor)),
          _name(std::move(name)),
          _builder(std::move(builder)) {}
    std::shared_ptr<FeatureArt> get();
    // Destroys the manager and disposes the atlas and the library; the holder goes too.
    void release();

private:
    nlohmann::json _descriptor;
    std::string _name;
    LibraryLoadAction::Builder _builder;
    std::shared_ptr<FeatureArt> _holder;
};

}  // namespace orrinFramework::managers::resources
