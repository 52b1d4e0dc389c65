/*
 * Plays the part of the ad network on a desktop: requests are logged to disk, answered as the
 * script says and reported through raise(). Delayed answers go through later(), which holds the
 * object weakly, so a shared_ptr must own the object before such a request is made, or the answer
 * is dropped. Interstitials and rewarded videos share one card slot, so one card shows at a time.
 * The banner has its own load, display and destroy cycle, in which a counter voids loads that were
 * overtaken.
 */
#include "platform/ads/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/ads/AdCard.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform::ads {

namespace {
constexpr const char* TAG = "ads";

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
    // The error_code overloads keep file system errors from throwing. A missing file is passed
    // over without a warning, since both the script and the state are optional.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    // The size is tested before reading, so an oversized file is not pulled into memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > DesktopAdMediation::MAX_FILE_BYTES) {
        core::Log::warning(TAG, "ignored " + file.string() + ": unreadable or too large");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto value = core::BoundedJson::parse(text, error, {DesktopAdMediation::MAX_FILE_BYTES, 8});
    // An array or a bare number is valid JSON and leaves no parser error, hence the separate "not
    // an object" text.
    if (!value || !value->is_object()) {
        core::Log::warning(
            TAG, "ignored " + file.string() + ": " + (error.empty() ? "not an object" : error));
        return std::nullopt;
    }
    return value;
}

// Caps a delay at MAX_DELAY_SECONDS but lets negative values through, because autoCloseSeconds
// gives them a meaning; the other delays are raised to 0 by the caller. So 900 becomes 600, -1
// stays -1, and the string "5" gives the fallback.
double seconds(const nlohmann::json& o, const char* key, double fallback) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return fallback;
    const double v = it->get<double>();
    if (!std::isfinite(v))
        return fallback;
    return std::min(v, DesktopAdMediation::MAX_DELAY_SECONDS);
}

bool flag(const nlohmann::json& o, const char* key, bool fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
}  // namespace

DesktopAdMediation::DesktopAdMediation(std::filesystem::path folder, Host host)
    : _folder(std::move(folder) / "ads"), _host(std::move(host)) {
    _script = readScript(_folder / SCRIPT_FILE);
    _interstitialLoaded = _script.interstitialLoaded;
    readState();
}

DesktopAdMediation::~DesktopAdMediation() {
    // The overlay belongs to the host as well and may outlive this object, so the card and the
    // banner have to be taken off it here.
    if (_card)
        _card->removeFromParent();
    if (_banner)
        _banner->removeFromParent();
}

DesktopAdMediation::Script DesktopAdMediation::readScript(const std::filesystem::path& file) {
    Script s;
    auto o = readJsonFile(file);
    if (!o)
        return s;
    // Each default is passed as its own fallback, so a script needs to name just the keys it
    // changes, and a value of the wrong type counts as absent.
    s.interstitialLoaded = flag(*o, "interstitialLoaded", s.interstitialLoaded);
    s.interstitialLoadSeconds =
        std::max(0.0, seconds(*o, "interstitialLoadSeconds", s.interstitialLoadSeconds));
    s.interstitialLoadFails = flag(*o, "interstitialLoadFails", s.interstitialLoadFails);
    s.interstitialShowFails = flag(*o, "interstitialShowFails", s.interstitialShowFails);
    s.rewardedAvailable = flag(*o, "rewardedAvailable", s.rewardedAvailable);
    s.rewardedShowFails = flag(*o, "rewardedShowFails", s.rewardedShowFails);
    s.rewardedReloadSeconds =
        std::max(0.0, seconds(*o, "rewardedReloadSeconds", s.rewardedReloadSeconds));
    s.bannerLoadSeconds = std::max(0.0, seconds(*o, "bannerLoadSeconds", s.bannerLoadSeconds));
    s.bannerLoadFails = flag(*o, "bannerLoadFails", s.bannerLoadFails);
    s.autoCloseSeconds = seconds(*o, "autoCloseSeconds", s.autoCloseSeconds);
    s.autoReward = flag(*o, "autoReward", s.autoReward);
    return s;
}

// ---- state on disk and the request log --------------------------------------------------
void DesktopAdMediation::readState() {
    auto o = readJsonFile(_folder / STATE_FILE);
    if (!o)
        return;
    if (auto it = o->find("consent"); it != o->end() && it->is_boolean())
        _consent = it->get<bool>();
    if (auto it = o->find("tracking"); it != o->end() && it->is_string()) {
        // An unknown word is ignored, which leaves the member's initial "not_determined" and keeps
        // the status to the three values callers expect.
        const auto t = it->get<std::string>();
        if (t == "authorised" || t == "denied" || t == "not_determined")
            _tracking = t;
    }
}

void DesktopAdMediation::writeState() {
    nlohmann::json o = nlohmann::json::object();
    // The key is left out while no consent was given, so after a restart consent() is still empty
    // and not false.
    if (_consent)
        o["consent"] = *_consent;
    o["tracking"] = _tracking;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    // The text goes to a file beside the real one and is then renamed over it, so an interruption
    // while writing leaves the former state in place. The inner block closes the stream before the
    // rename.
    const auto tmp = _folder / (std::string(STATE_FILE) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << o.dump();
        if (!out) {
            core::Log::warning(TAG, "the ad state could not be written");
            return;
        }
    }
    std::filesystem::rename(tmp, _folder / STATE_FILE, ec);
    if (ec)
        core::Log::warning(TAG, "the ad state could not be written: " + ec.message());
}

void DesktopAdMediation::logRequest(const std::string& call, const std::string& detail) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    // Opened in append mode and closed again on each call, so the log grows across runs and a line
    // does not wait in a buffer for the next request.
    std::ofstream out(_folder / REQUEST_LOG, std::ios::binary | std::ios::app);
    nlohmann::json line = {{"call", call}};
    if (!detail.empty())
        line["detail"] = detail;
    // The replace handler matters for text that comes from the caller, such as a placement: by
    // default dump() throws on invalid UTF-8. The -1 indent keeps each object on a single line.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Hands the object to the call as an argument, so callbacks capture no raw this. The lock keeps
// the object alive while the call runs, and a call that comes due after destruction does nothing.
// Without a scheduler the call runs at once, before the request that asked for it returns.
void DesktopAdMediation::later(double delay, std::function<void(DesktopAdMediation&)> call) {
    std::weak_ptr<DesktopAdMediation> weak = weak_from_this();
    auto run = [weak, call = std::move(call)] {
        if (auto self = weak.lock())
            call(*self);
    };
    if (_host.schedule)
        _host.schedule(delay, std::move(run));
    else
        run();
}

// ---- start and consent ------------------------------------------------------------------
void DesktopAdMediation::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    std::string units;
    for (const auto& u : adUnits)
        units += (units.empty() ? "" : ",") + u;
    // The key identifies the application to the network; it is a build setting, not a secret,
    // but it is kept out of the log all the same.
    logRequest("init", "units=" + units + (appKey.empty() ? " (no key)" : ""));
    _initialized = true;
}

void DesktopAdMediation::setConsent(bool consent) {
    _consent = consent;
    logRequest("setConsent", consent ? "true" : "false");
    writeState();
}

void DesktopAdMediation::requestTrackingAuthorisation(
    std::function<void(const std::string&)> done) {
    logRequest("requestTrackingAuthorisation");
    // The first request counts as a yes and is saved; a stored "denied" or "authorised" is
    // reported unchanged.
    if (_tracking == "not_determined") {
        _tracking = "authorised";
        writeState();
    }
    later(0, [done = std::move(done)](DesktopAdMediation& self) {
        if (done)
            done(self._tracking);
    });
}

void DesktopAdMediation::registerAdNetwork() {
    logRequest("registerAdNetwork");
}

void DesktopAdMediation::setAdvertiserTrackingEnabled(bool enabled) {
    logRequest("setAdvertiserTrackingEnabled", enabled ? "true" : "false");
}

// ---- interstitials and rewarded videos --------------------------------------------------
void DesktopAdMediation::loadInterstitial() {
    logRequest("loadInterstitial");
    // An ad already in hand is announced again, so a caller that waits for the event after each
    // load still gets one.
    if (_interstitialLoaded) {
        later(0, [](DesktopAdMediation& self) { self.raise(MediationEvent::InterstitialReady); });
        return;
    }
    if (_interstitialLoading)
        return;  // the load under way answers
    _interstitialLoading = true;
    later(_script.interstitialLoadSeconds, [](DesktopAdMediation& self) {
        // Cleared before the event goes out, so a listener that answers a failure with another
        // loadInterstitial() starts a new load and is not turned away by the loading test.
        self._interstitialLoading = false;
        if (self._script.interstitialLoadFails) {
            self.raise(MediationEvent::InterstitialLoadFailed);
            return;
        }
        self._interstitialLoaded = true;
        self.raise(MediationEvent::InterstitialReady);
    });
}

void DesktopAdMediation::showInterstitial(const std::string& placement) {
    logRequest("showInterstitial", placement);
    // A card of either kind blocks the show. The failure leaves _interstitialLoaded alone, so an
    // ad that was ready can still be shown later.
    if (!_interstitialLoaded || _script.interstitialShowFails || _card) {
        later(0,
              [](DesktopAdMediation& self) { self.raise(MediationEvent::InterstitialShowFailed); });
        return;
    }
    // The ad is used up before the events are raised, so a listener that calls loadInterstitial()
    // from them starts a real load.
    _interstitialLoaded = false;
    showCard(false, placement);
    raise(MediationEvent::InterstitialOpened);
    raise(MediationEvent::InterstitialShowSucceeded);
}

bool DesktopAdMediation::isRewardedVideoAvailable() const {
    return _script.rewardedAvailable && !_rewardedWatched && !_card;
}

void DesktopAdMediation::showRewardedVideo() {
    logRequest("showRewardedVideo");
    if (!isRewardedVideoAvailable() || _script.rewardedShowFails) {
        later(0, [](DesktopAdMediation& self) {
            self.raise(MediationEvent::RewardedVideoShowFailed);
        });
        return;
    }
    _rewardedWatched = true;
    showCard(true, "");
    raise(MediationEvent::RewardedVideoOpened);
    // The reload time runs from the show, not from the close. With 2 seconds, a video closed after
    // 1 is followed by 1 more second of waiting, while after one closed at 5 the next is available
    // at once.
    later(_script.rewardedReloadSeconds,
          [](DesktopAdMediation& self) { self._rewardedWatched = false; });
}

// Expects that no card is on show, which both callers test first. The card's callbacks hold this
// object weakly, since it owns the card and a strong capture would keep both alive for good.
void DesktopAdMediation::showCard(bool rewarded, const std::string& placement) {
    const display::Point size = _host.stageSize ? _host.stageSize() : display::Point{1024, 768};
    std::weak_ptr<DesktopAdMediation> weak = weak_from_this();
    auto onClose = [weak, rewarded] {
        auto self = weak.lock();
        if (!self)
            return;
        // The slot is emptied before the event, so a listener may show the next ad from inside its
        // close callback.
        self->removeCard();
        self->raise(rewarded ? MediationEvent::RewardedVideoClosed
                             : MediationEvent::InterstitialClosed);
    };
    std::function<void()> onReward;
    if (rewarded)
        onReward = [weak] {
            if (auto self = weak.lock())
                self->raise(MediationEvent::RewardedVideoRewarded);
        };
    _card = AdCard::create(rewarded ? AdCard::Kind::Rewarded : AdCard::Kind::Interstitial, size.x,
                           size.y, placement, onClose, onReward);
    if (_host.overlay)
        _host.overlay->addChild(_card);
    if (_script.autoCloseSeconds >= 0) {
        // The timer is tied to its own card. With 10 seconds, if a card is tapped away at 3 and
        // another opens at 5, the first timer fires at 10 and leaves the second card alone, which
        // closes at 15.
        std::weak_ptr<AdCard> card = _card;
        later(_script.autoCloseSeconds, [card](DesktopAdMediation& self) {
            auto shown = card.lock();
            if (!shown || shown != self._card)
                return;
            if (shown->kind() == AdCard::Kind::Rewarded && self._script.autoReward)
                shown->reward();
            else
                shown->close();
        });
    }
}

void DesktopAdMediation::removeCard() {
    if (!_card)
        return;
    _card->removeFromParent();
    _card.reset();
}

// ---- the banner -------------------------------------------------------------------------
void DesktopAdMediation::loadBanner(BannerEdge edge) {
    logRequest("loadBanner", edge == BannerEdge::Top ? "top" : "bottom");
    // Each load takes a new number and answers only while that number is current. If a top load
    // gets 1 and a bottom load gets 2 before it is done, the first ends silently and one event
    // follows. A banner loaded earlier stays displayable while a new load runs or fails.
    const std::uint64_t generation = ++_bannerGeneration;
    later(_script.bannerLoadSeconds, [generation, edge](DesktopAdMediation& self) {
        if (generation != self._bannerGeneration)
            return;  // destroyed or asked again meanwhile
        if (self._script.bannerLoadFails) {
            self.raise(MediationEvent::BannerLoadFailed);
            return;
        }
        self._bannerLoaded = true;
        self._bannerEdge = edge;
        self.raise(MediationEvent::BannerLoaded);
    });
}

void DesktopAdMediation::displayBanner() {
    logRequest("displayBanner");
    if (!_bannerLoaded)
        return;
    // The strip is built anew on each display to follow the present stage size and edge, so the
    // former one must come off first or both would be drawn.
    if (_banner)
        _banner->removeFromParent();
    const display::Point size = _host.stageSize ? _host.stageSize() : display::Point{1024, 768};
    const double height = _host.bannerHeight ? _host.bannerHeight() : 50.0;
    _banner = display::Sprite::create();
    auto strip = display::Quad::create(size.x, height, 0x1d3b5a);
    _banner->addChild(strip);
    display::TextFormat format;
    // Text takes 40 percent of the strip's height but at least 8: a height of 50 gives 20, a
    // height of 15 gives 8 and not 6.
    format.size = std::max(8.0, height * 0.4);
    format.color = 0xffffff;
    auto text =
        display::TextField::create(size.x, height, "Ad  \xC2\xB7  Winter sale banner", format);
    text->setTouchable(false);
    _banner->addChild(text);
    // At the bottom, a stage height of 768 and a strip of 50 put it at y 718.
    _banner->setY(_bannerEdge == BannerEdge::Top ? 0 : size.y - height);
    if (_host.overlay)
        _host.overlay->addChild(_banner);
}

void DesktopAdMediation::hideBanner() {
    logRequest("hideBanner");
    // _bannerLoaded stays set, so displayBanner() can bring the banner back without another load.
    if (_banner)
        _banner->removeFromParent();
}

void DesktopAdMediation::destroyBanner() {
    logRequest("destroyBanner");
    // Voids a load still under way, which would otherwise mark a banner as loaded after it was
    // destroyed.
    ++_bannerGeneration;
    _bannerLoaded = false;
    if (_banner)
        _banner->removeFromParent();
    _banner.reset();
}

}  // namespace platform::ads
