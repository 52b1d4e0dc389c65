/*
 * Keeps the listeners of a mediation service in one vector, in the order they were added, and
 * calls those of an event when the service raises it. A dispatch works from a snapshot of ids, so
 * listeners may add or remove others while it runs. Nothing here locks, so every call belongs on
 * the one thread the callbacks use. The shared service is held by the current ServiceContext, not
 * by a global variable.
 */
#include "platform/ads/AdMediation.h"

#include <algorithm>

#include "platform/core/ServiceContext.h"

namespace platform::ads {

const char* eventName(MediationEvent event) {
    switch (event) {
        case MediationEvent::InterstitialReady:
            return "interstitialReady";
        case MediationEvent::InterstitialLoadFailed:
            return "interstitialLoadFailed";
        case MediationEvent::InterstitialShowSucceeded:
            return "interstitialShowSucceeded";
        case MediationEvent::InterstitialOpened:
            return "interstitialOpened";
        case MediationEvent::InterstitialClosed:
            return "interstitialClosed";
        case MediationEvent::InterstitialShowFailed:
            return "interstitialShowFailed";
        case MediationEvent::RewardedVideoOpened:
            return "rewardedVideoOpened";
        case MediationEvent::RewardedVideoRewarded:
            return "rewardedVideoRewarded";
        case MediationEvent::RewardedVideoClosed:
            return "rewardedVideoClosed";
        case MediationEvent::RewardedVideoShowFailed:
            return "rewardedVideoShowFailed";
        case MediationEvent::BannerLoaded:
            return "bannerLoaded";
        case MediationEvent::BannerLoadFailed:
            return "bannerLoadFailed";
    }
    return "unknown";
}

AdMediation::ListenerId AdMediation::addListener(MediationEvent event,
                                                 std::function<void()> listener) {
    // Ids count up from 1 and are not handed out again, so an id kept after its removal cannot
    // take out a later listener.
    const ListenerId id = _nextId++;
    _listeners.push_back({id, event, std::move(listener)});
    return id;
}

void AdMediation::removeListener(ListenerId id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

std::size_t AdMediation::listenerCount(MediationEvent event) const {
    return std::size_t(std::count_if(_listeners.begin(), _listeners.end(),
                                     [event](const Entry& e) { return e.event == event; }));
}

void AdMediation::raise(MediationEvent event) {
    // Ids are collected, not iterators, because a listener that adds another can reallocate the
    // vector. If listener 1 removes 2 and adds 4 during a dispatch to 1, 2 and 3, then 1 and 3 run
    // and 4 waits for the next raise.
    std::vector<ListenerId> ids;
    for (const auto& e : _listeners)
        if (e.event == event)
            ids.push_back(e.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == _listeners.end())
            continue;          // removed by an earlier listener of this dispatch
        auto call = it->call;  // the listener may remove itself while it runs
        call();
    }
}

namespace {
// Returns a reference, so setShared() assigns straight into the context's entry.
std::shared_ptr<AdMediation>& slot() {
    struct Slot {
        std::shared_ptr<AdMediation> service;
    };
    return core::ServiceContext::current().get<Slot>().service;
}
}  // namespace

std::shared_ptr<AdMediation> AdMediation::shared() {
    return slot();
}

void AdMediation::setShared(std::shared_ptr<AdMediation> service) {
    slot() = std::move(service);
}

}  // namespace platform::ads
