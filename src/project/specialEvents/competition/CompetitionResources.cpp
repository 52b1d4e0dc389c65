#include "project/specialEvents/competition/CompetitionResources.h"

#include <stdexcept>

#include "orrinFramework/managers/resources/FeatureArt.h"
#include "platform/core/ServiceContext.h"
#include "project/specialEvents/competition/CompetitionArt.h"

namespace project::specialEvents::competition {

namespace {
struct Pending {
    bool waiting = false;
    std::function<void()> callback;
    CompetitionResources::Failure onFailed;
};
Pending& pending() {
    return platform::core::ServiceContext::current().get<Pending>();
}
}  // namespace

CompetitionResources::CompetitionResources() {
    throw std::logic_error("Static class");
}

void CompetitionResources::load(std::function<void()> callback, Failure onFailed) {
    const auto art = CompetitionArt::get();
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

void CompetitionResources::load(std::function<void(const Atlas&, const Library&)> callback,
                                Failure onFailed) {
    load(std::function<void()>([callback = std::move(callback)] {
             if (callback)
                 callback(atlas(), library());
         }),
         std::move(onFailed));
}

void CompetitionResources::dispose() {
    if (!isLoaded())
        return;
    CompetitionArt::release();
    pending() = Pending{};
}

void CompetitionResources::cancelPending() {
    pending() = Pending{};
}

bool CompetitionResources::isLoaded() {
    const auto art = CompetitionArt::get();
    return art->isReady() && art->atlas();
}

bool CompetitionResources::isLoading() {
    return pending().waiting;
}

CompetitionResources::Atlas CompetitionResources::atlas() {
    const auto art = CompetitionArt::get();
    return art->isReady() ? art->atlas() : nullptr;
}

CompetitionResources::Library CompetitionResources::library() {
    const auto art = CompetitionArt::get();
    return art->isReady() ? art->library() : nullptr;
}

}  // namespace project::specialEvents::competition
