#pragma once
// The static loader of one feature's art for its dialogs: one waiting caller at a time, called
// back at once while the art is in memory, and the art released as a whole when the feature's
// dialogs are done. `Art` is the feature's holder accessor: static get() (the FeatureArt,
// made on the first call) and release().
//
// A feature's loader derives from SharedArtLoader<ItsArt> and only adds its constructor (a
// static class) and its constants.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "orrinFramework/managers/resources/FeatureArt.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::managers::resources {

template <class Art>
class SharedArtLoader {
public:
    using Atlas = std::shared_ptr<::platform::display::TextureAtlas>;
    using Library = std::shared_ptr<zentrope::display::LibraryZentrope>;
    using Failure = FeatureArt::Failure;

    // Calls back at once when the art is in memory, else once it has loaded. A second call
    // while a load is pending fails with "Two callbacks at the same time". When the art cannot
    // be loaded (a load error, or no completion in time) `onFailed` runs instead and the next
    // call loads again.
    static void load(std::function<void()> callback, Failure onFailed = nullptr) {
        const auto art = Art::get();
        if (art->isReady()) {
            if (callback)
                callback();
            return;
        }
        auto& p = pending();
        if (p.waiting)
            throw std::logic_error("Two callbacks at the same time");
        p.waiting = true;
        p.callback = std::move(callback);
        p.onFailed = std::move(onFailed);
        art->request(
            [] {
                auto& now = pending();
                if (!now.waiting)
                    return;  // released or given up meanwhile
                auto call = std::move(now.callback);
                now = Pending{};
                if (call)
                    call();
            },
            [](const std::string& error) {
                auto& now = pending();
                if (!now.waiting)
                    return;
                auto failed = std::move(now.onFailed);
                now = Pending{};
                if (failed)
                    failed(error);
            });
    }
    // The same, handing the callback the atlas and the library.
    static void load(std::function<void(const Atlas&, const Library&)> callback,
                     Failure onFailed = nullptr) {
        load(std::function<void()>([callback = std::move(callback)] {
                 if (callback)
                     callback(atlas(), library());
             }),
             std::move(onFailed));
    }
    // Releases the art and forgets a waiting caller when the art is loaded; nothing otherwise
    // (also while a load is pending).
    static void dispose() {
        if (!isLoaded())
            return;
        Art::release();
        pending() = Pending{};
    }
    // Forgets the waiting caller (one that went before the art arrived); the load goes on, and
    // the next caller may wait for it.
    static void cancelPending() { pending() = Pending{}; }
    static bool isLoaded() {
        const auto art = Art::get();
        return art->isReady() && art->atlas();
    }
    static bool isLoading() { return pending().waiting; }
    static Atlas atlas() {
        const auto art = Art::get();
        return art->isReady() ? art->atlas() : nullptr;
    }
    static Library library() {
        const auto art = Art::get();
        return art->isReady() ? art->library() : nullptr;
    }

protected:
    SharedArtLoader() = default;

private:
    // One slot per feature: the type differs with Art.
    struct Pending {
        bool waiting = false;
        std::function<void()> callback;
        Failure onFailed;
    };
    static Pending& pending() { return ::platform::core::ServiceContext::current().get<Pending>(); }
};

}  // namespace orrinFramework::managers::resources
