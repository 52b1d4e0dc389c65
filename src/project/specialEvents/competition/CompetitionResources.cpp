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
};
Pending& pending() {
    return platform::core::ServiceContext::current().get<Pending>();
}
}  // namespace

CompetitionResources::CompetitionResources() {
    throw std::logic_error("Static class");
}

void CompetitionResources::load(std::function<void()> callback) {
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
    art->request([] {
        auto& now = pending();
        if (!now.waiting)
            return;  // released or given up meanwhile
        auto call = std::move(now.callback);
        now.waiting = false;
        now.callback = nullptr;
        if (call)
            call();
    });
}

void CompetitionResources::load(std::function<void(const Atlas&, const Library&)> callback) {
    load(std::function<void()>([callback = std::move(callback)] {
        if (callback)
            callback(atlas(), library());
    }));
}

void CompetitionResources::dispose() {
    if (!isLoaded())
        return;
    CompetitionArt::release();
    auto& p = pending();
    p.waiting = false;
    p.callback = nullptr;
}

void CompetitionResources::cancelPending() {
    auto& p = pending();
    p.waiting = false;
    p.callback = nullptr;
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
