#pragma once
// The desktop stand-in of a phone's ad mediation. Interstitials and rewarded videos show as a
// full-window card (AdCard) on the native display list, the banner as a strip at the top or
// bottom edge. What the network would do is scripted: whether an interstitial is loaded at
// the start, how long loads take, which loads and shows fail, whether rewarded videos are
// available, and (for unattended runs) whether a card closes by itself. The script is read
// from "<folder>/ads/script.json" when that file exists, and tests may set it directly.
// The consent and the tracking answer are kept in "<folder>/ads/state.json"; every call a
// phone would send to the ad network is appended as a JSON line to "<folder>/ads/requests.jsonl".
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/ads/AdMediation.h"
#include "platform/display/Point.h"

namespace platform::display {
class Sprite;
}

namespace platform::ads {

class AdCard;

class DesktopAdMediation final : public AdMediation,
                                 public std::enable_shared_from_this<DesktopAdMediation> {
public:
    struct Script {
        bool interstitialLoaded = false;  // an interstitial is ready from the start
        double interstitialLoadSeconds = 1.0;
        bool interstitialLoadFails = false;
        bool interstitialShowFails = false;
        bool rewardedAvailable = true;
        bool rewardedShowFails = false;
        double rewardedReloadSeconds = 2.0;  // a watched video is replaced after this
        double bannerLoadSeconds = 0.5;
        bool bannerLoadFails = false;
        // At or above 0: a card closes by itself after that many seconds, a rewarded video
        // played to the end first when autoReward is set. Below 0: it waits for a tap.
        double autoCloseSeconds = -1.0;
        bool autoReward = true;
    };
    static constexpr const char* SCRIPT_FILE = "script.json";
    static constexpr const char* STATE_FILE = "state.json";
    static constexpr const char* REQUEST_LOG = "requests.jsonl";
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr double MAX_DELAY_SECONDS = 600.0;

    struct Host {
        // Where the cards and the banner are added (drawn over the whole stage).
        std::shared_ptr<display::Sprite> overlay;
        // Runs a call that many seconds later on the main thread.
        std::function<void(double seconds, std::function<void()>)> schedule;
        // The stage size in stage units when a card or banner is made.
        std::function<display::Point()> stageSize;
        // Stage units of the banner's adaptive height (the service's own smart size).
        std::function<double()> bannerHeight;
    };

    // folder: the application's data folder ("ads/" is made in it when needed).
    DesktopAdMediation(std::filesystem::path folder, Host host);
    ~DesktopAdMediation() override;

    // A script file that cannot be read leaves the defaults (and is logged).
    // A script that says an interstitial is loaded makes one ready now.
    void setScript(const Script& script) {
        _script = script;
        _interstitialLoaded = _interstitialLoaded || script.interstitialLoaded;
    }
    const Script& script() const { return _script; }
    static Script readScript(const std::filesystem::path& file);

    bool isSupported() const override { return true; }
    void init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    bool isInitialized() const override { return _initialized; }
    bool isInterstitialReady() const override { return _interstitialLoaded; }
    void loadInterstitial() override;
    void showInterstitial(const std::string& placement) override;
    bool isRewardedVideoAvailable() const override;
    void showRewardedVideo() override;
    void loadBanner(BannerEdge edge) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void setConsent(bool consent) override;
    std::optional<bool> consent() const override { return _consent; }
    std::string trackingAuthorisationStatus() const override { return _tracking; }
    void requestTrackingAuthorisation(std::function<void(const std::string&)> done) override;
    void registerAdNetwork() override;
    void setAdvertiserTrackingEnabled(bool enabled) override;
    void onResume() override { logRequest("onResume"); }
    void onPause() override { logRequest("onPause"); }
    void validateIntegration() override { logRequest("validateIntegration"); }

    // The card on show, if any; the banner strip while displayed.
    std::shared_ptr<AdCard> currentCard() const { return _card; }
    std::shared_ptr<display::Sprite> bannerStrip() const { return _banner; }

private:
    void later(double seconds, std::function<void(DesktopAdMediation&)> call);
    void showCard(bool rewarded, const std::string& placement);
    void removeCard();
    void logRequest(const std::string& call, const std::string& detail = "");
    void readState();
    void writeState();

    std::filesystem::path _folder;
    Host _host;
    Script _script;
    bool _initialized = false;
    bool _interstitialLoaded = false;
    bool _interstitialLoading = false;
    bool _rewardedWatched = false;  // until the next video has arrived
    std::shared_ptr<AdCard> _card;
    bool _bannerLoaded = false;
    BannerEdge _bannerEdge = BannerEdge::Bottom;
    std::uint64_t _bannerGeneration = 0;
    std::shared_ptr<display::Sprite> _banner;
    std::optional<bool> _consent;
    std::string _tracking = "not_determined";
};

}  // namespace platform::ads
