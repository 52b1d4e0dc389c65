#pragma once
// The publisher's platform utility: one class of static fields and operations between the game
// and the device's native services.
//
// Sections: start-up, configuration and the publisher record; store links, support mail and
// events; remote configuration and ads (the readiness gate, the ads provider, full-screen
// pacing, rewarded ads, the banner); notifications; device facts; the newer level file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Rectangle.h"

namespace orrinFramework::device {
struct NativeScreen;
}
namespace platform::store {
class Record;
class Store;
}
namespace platform::display {
class Texture;
}
namespace platform::app {
class RuntimeTimers;
}
namespace ads {
class IAdsProvider;
}
namespace platform::device {
class AlertService;
}

class DIZeroroRezor {
public:
    DIZeroroRezor() = delete;

    // ---- start-up, configuration and the publisher record ---------------------------------
    static constexpr int PORTRAIT = 0;
    static constexpr int LANDSCAPE = 1;
    static inline int WIDTH = 0;
    static inline int HEIGHT = 0;
    static inline int ORIENTATION = PORTRAIT;
    static inline bool TABLET = false;
    static inline bool RETINA = false;
    static inline bool RETINA_X3 = false;
    static inline bool IPHONEX = false;
    static constexpr const char* SUPPORT_EMAIL = "support@glimmerfall2.invalid";
    static constexpr const char* PAYMENTS_PAGE = "https://pay.google.com";
    static constexpr const char* PUBLISHER_HOST = "https://publisher.glimmerfall2.invalid";

    using UpdateHandler = std::function<void(std::int32_t version, bool forced)>;
    // Fails with "DIZeroroRezor.init: Stage can not be null!" for no stage. The configuration
    // record is shared: defaults are filled into it, and later changes ("paid") are seen.
    static void init(const orrinFramework::device::NativeScreen* stage, nlohmann::ordered_json* config,
                     UpdateHandler updateHandler = {});
    // The banner metrics of a full screen at a density (0: unknown).
    static void configSizes(int width, int height, double dpi);
    static void verifyConfig(nlohmann::ordered_json& config);
    // Where the publisher record lives (the device store unless a test hands another).
    static void setStore(std::shared_ptr<platform::store::Store> store);
    static std::shared_ptr<platform::store::Record> saveRecord();
    static void saveData();
    static void clearSavedData();
    static bool notFlushed() { return sNotFlushed; }
    // The platform's activation and deactivation (the runtime's focus events).
    static void onActivate();
    static void onDeactivate();
    static const std::string& staticsURL() { return sStaticsURL; }

    static std::optional<std::string> getDeviceOS();
    static nlohmann::json getGameData() { return sGameData; }
    static void log(const std::string&) {}
    static void checkIDFA(const std::function<void()>&, const std::function<void()>& = {}) {}
    // A native alert; closeHandler gets the button number, counted from 1.
    static void showAlert(const std::string& message, const std::string& title,
                          const std::string& closeLabel = "OK", const std::string& otherLabel = "",
                          std::function<void(int)> closeHandler = {});

    // ---- store links, support mail and events ---------------------------------------------
    static void openStoreForUpdate();
    static void showAppInStore(const std::string& appId);
    static void openStoreForRating();
    static bool tryToShowRatingDialog();
    // The problem chooser, then the mail.
    static void sendSupportEmail(const nlohmann::ordered_json& data);
    static void sendSupportEmailNew(const nlohmann::ordered_json& data, const std::string& title,
                                    const std::string& reason, const std::string& description,
                                    const std::string& keepText,
                                    std::function<void()> onNoHaveMail = {},
                                    std::function<void()> onMailSent = {},
                                    std::function<void()> onMailCancelled = {},
                                    std::function<void()> onMailFailed = {});
    static void sendSupportEmailSimple(const nlohmann::ordered_json& data, const std::string& title,
                                       const std::string& reason, const std::string& description,
                                       const std::string& keepText);
    // The subject and body of a support mail, and its "mailto:" link.
    static std::string supportSubject(const std::string& title, const std::string& reason);
    static std::string supportBody(const nlohmann::ordered_json& data, const std::string& description,
                                   const std::string& keepText);
    static std::string supportLink(const nlohmann::ordered_json& data, const std::string& title,
                                   const std::string& reason, const std::string& description,
                                   const std::string& keepText);
    struct MailReason {
        const char* reason;
        std::string description;
    };
    static std::vector<MailReason> supportReasons();
    static constexpr const char* MAIL_TITLE = "Support request";
    static constexpr const char* KEEP_TEXT =
        "The information below will help us review your issue. Please do not delete it.";

    static void registerTutorialComplete();
    static void registerLevelAchieved(std::int32_t level);
    static void registerAttributionEvent(const std::string& name,
                                         const nlohmann::json& params = nullptr);
    static void logFireBaseEvent(const std::string& name, const nlohmann::json& params = nullptr);
    static void registerPlayerID(const std::string& id);
    static bool attributionStarted() { return sAttributionStarted; }

    // In device pixels; never set on this platform, so always absent.
    static inline std::optional<platform::display::Rectangle> IPHONEX_SAFERECT_PORTRAIT;
    static inline std::optional<platform::display::Rectangle> IPHONEX_SAFERECT_LANDSCAPE;
    static inline std::optional<platform::display::Rectangle> IPADPRO_SAFERECT_PORTRAIT;
    static inline std::optional<platform::display::Rectangle> IPADPRO_SAFERECT_LANDSCAPE;

    // ---- sale offers --------------------------------------------------------------------------
    // The offers of the remote configuration, kept in the record: the dated deal
    // ("iapsaledata") and the push-sale offers ("iappushdata") that run in cycles counted in
    // days from the first launch. Each answer is worked out from the clock at the call and
    // writes its computed fields ("price", "timepassed" and "timeremaining" in minutes, a
    // push offer's default "repeat") into the stored offer; the record keeps them at its next
    // flush. null when no offer is active.
    static nlohmann::json getPushSaleData();
    static nlohmann::json getIAPDealData();
    // The push-sale offer when one is active, else the deal.
    static nlohmann::json getIAPSaleData();
    // The old native "AWESOME DEAL!" alert: at most once every 180 minutes, for the offer of
    // getIAPSaleData; nothing in the game calls it.
    static bool tryToShowIAPSaleDialog();
    // The store's formatted price of a product (none while the store has no price for it).
    using PriceLookup = std::function<std::optional<std::string>(const std::string& product)>;
    static void setPriceLookup(PriceLookup lookup) { sPriceLookup = std::move(lookup); }
    // Starts the store purchase of a product (the alert's "I want it!").
    static void setPurchaseStarter(std::function<void(const std::string& product)> starter) {
        sPurchaseStarter = std::move(starter);
    }
    // The deal's "start" and "end" texts: an ISO date ("2026-12-24", "2026-12-24T18:00",
    // seconds and fraction optional, "Z" or an offset; no zone reads as UTC) or milliseconds.
    static std::optional<std::int64_t> parseOfferDate(const nlohmann::json& value);
    // An offer's "level": the lowest highest-level-done it is opened at (0 when absent or not
    // a number).
    static std::int32_t offerLevel(const nlohmann::json& offer);
    // An offer's "product" ("" when absent or not a text).
    static std::string offerProduct(const nlohmann::json& offer);
    // Push offers looked at, at most (the rest of a longer list is never active).
    static constexpr std::size_t MAX_PUSH_OFFERS = 100;

    // The utility's own connectivity answer: always true (the game asks Internet for a real one).
    static bool hasInternetConnection() { return true; }

    // ---- remote configuration and ads ------------------------------------------------------
    // Applies the remote configuration's "config_android" section; null (a failed request) only
    // opens the gate that full-screen requests and the banner wait behind.
    static void setRemoteConfig(const nlohmann::json& config = nullptr);
    static bool isAdConfigReady() { return sAdConfigReady; }
    // The shop's hidden test items: the last configuration's "reviewVersion" is this version.
    static bool showHiddenIAPs() { return sShowHiddenIAPs; }
    static const std::vector<std::string>& promoGames() { return sPromoGames; }
    static const std::vector<std::string>& promoIDs() { return sPromoIDs; }
    // The consent version the saved consent is compared with ("" until configured).
    static inline std::string consentVersion;
    // A newer level file announced by "levelsVersion", until its download succeeds.
    static std::optional<std::int32_t> nextLevelsVersion() { return sNextLevelsVersion; }
    // Starts the download of a newer level file (the level-file cache hands it in).
    static void setLevelsDownloader(std::function<void(std::int32_t version)> downloader) {
        sLevelsDownloader = std::move(downloader);
    }
    // Times the come-back reminders anew from now (counted for tests).
    static void rescheduleComeBackNotifications();
    static inline int comeBackReschedules = 0;
    // A newer policy date than the accepted one arrived: the updated-policy alert (counted).
    static void onPolicyDateUpdated();
    static inline int policyUpdateRequests = 0;

    static constexpr int NO_ADS = 0;
    static constexpr int SHOW_ADS = 1;
    static constexpr const char* ADLOCATION_DEFAULT = "default";
    static constexpr const char* ADLOCATION_INTERLEVEL = "interlevel";
    static constexpr const char* ADLOCATION_GAMEOVER = "gameover";
    static constexpr const char* ADLOCATION_DAILYBONUS = "dailybonus";
    static constexpr const char* REWARDED_PLACEMENT = "rewarded";
    static constexpr double DELAY_BETWEEN_REWARDED_VIDEO = 0;
    static int fullscreenAdStrategy() { return sFullscreenAdStrategy; }
    static int bannerAdStrategy() { return sBannerAdStrategy; }
    static const nlohmann::json& fsAdStrategy() { return sFSAdStrategy; }
    static std::int32_t maxRewInts() { return sMaxRewInts; }

    // Creates and starts the ads provider once (none without the mediation or without
    // "adsProviderAppKey" in the configuration record).
    static void initAdsProvider();
    static std::shared_ptr<ads::IAdsProvider> adsProvider();
    // A provider made by a test (over a scripted mediation), in place of initAdsProvider's.
    static void setAdsProviderForTests(std::shared_ptr<ads::IAdsProvider> provider);
    static void appActivatedHandler();
    static void appDeactivatedHandler();
    static void validateAdsIntegration();

    // One full-screen request: onContinue(shown) answers it once (a request made before the
    // configuration is answered after it arrives); onStartShow runs just before the ad shows.
    static void showFullscreenAd(const std::string& location = ADLOCATION_DEFAULT,
                                 std::function<void(bool shown)> onContinue = {},
                                 std::function<void()> onStartShow = {}, double timeout = 10);
    static void disableFSAds();
    // Whether the store reports a purchase in progress (the store hands the question in).
    static void setPurchaseInProgressCheck(std::function<bool()> check);

    static bool isRewardedAdAvailable(bool defaultToRegular = false);
    // Exactly one of the three outcomes follows.
    static void showRewardedAd(std::function<void()> onComplete, std::function<void()> onIncomplete,
                               std::function<void()> onFailed, std::function<void()> onStartShow,
                               bool defaultToRegular = false);

    static void showNativeBannerAd(const platform::display::Rectangle& rect);
    static void hideNativeBannerAd();
    static void disableBannerAds();
    static void setBannerTappedCallback(std::function<void()> callback) {
        sBannerTappedCallback = std::move(callback);
    }
    static bool isBannerWanted() { return sBannerVisible; }
    static bool isBannerWaiting() { return sNativeBannerWaiting; }

    // The full-screen time-out runs on these timers instead of the runtime's (tests).
    static void setTimersForTests(platform::app::RuntimeTimers* timers);
    static void resetAdsForTests();


    // The native bottom banner, in device pixels: a y above 0 asks for the bottom (0 would mean
    // the top); the size comes with the banner.
    static inline platform::display::Rectangle BANNERAD_BOTTOM_RECT{0, 1, 0, 0};
    static inline platform::display::Rectangle BANNERAD_TOP_RECT{0, 0, 0, 0};
    static inline int BANNERAD_HEIGHT = 0;
    static inline int BANNERAD_WIDTH = 0;

    // Cross-promotion. Each configuration with promoGames loads the pictures of the games
    // named (full-screen ones first): a stored "promo_<game>.png" / "promo_<game>_fs.png" in
    // the data folder while it is at most PROMO_FRESH_DAYS old, else the packaged
    // "assets/<game>.png" (the small picture only), else a download from the statics
    // endpoint, which is kept. Names other than [A-Za-z0-9_-]+ are never loaded.
    // getPromoImage draws an entry (each equally likely), walks on to the first game with a
    // picture, makes it current and sends an impression; null when none has one.
    static std::shared_ptr<platform::display::Texture> getPromoImage();
    // The current game's full-screen picture (an impression is sent); null before any
    // getPromoImage or when it has none.
    static std::shared_ptr<platform::display::Texture> getPromoInterstitial();
    // Opens the current game's store page through the attribution click link; false when no
    // game is current (or it has no store id).
    static bool openPromoGame();
    static const std::string& promoGame() { return sPromoGame; }
    static const std::string& promoGameID() { return sPromoGameID; }
    static bool isPromoName(const std::string& game);
    // The attribution links of a store id.
    static std::string promoClickLink(const std::string& storeId);
    static std::string promoImpressionLink(const std::string& storeId);
    // The picture held for a game (null: none); the loader's and the tests' way in.
    static void setPromoPicture(const std::string& game,
                                std::shared_ptr<platform::display::Texture> picture,
                                bool fullScreen);
    static void setPromoListForTests(std::vector<std::string> games, std::vector<std::string> ids);
    // "market://details?id=<package>" or an https page of the Google Play or Apple app store.
    static bool isStoreLink(const std::string& url);
    // Impressions sent in this process.
    static inline int promoImpressions = 0;
    static constexpr int PROMO_FRESH_DAYS = 7;
    static constexpr int LEVELS_FRESH_DAYS = 1;

    // Downloads url into the data folder's `filename` (a plain name) unless that file is at
    // most refreshDays old. Only a 2xx answer is kept, written through a temporary file. The
    // level file is kept only when it is usable (isUsableLevelsFile); only then does it become
    // the newer level file and its announced version the saved "levelsversion".
    static void cacheURL(const std::string& url, const std::string& filename, int refreshDays = 1);
    // All bytes of a stored file, or none.
    static std::optional<std::vector<std::uint8_t>> getCachedFile(const std::string& filename);
    // Whether a level file parses as the packed form and holds the last level.
    static bool isUsableLevelsFile(std::string_view text, std::string* why = nullptr);
    // The statics endpoint (tests point it at a loopback server).
    static void setStaticsURL(std::string url) { sStaticsURL = std::move(url); }

    // The native device's unique id; none without the native service or for "00000000".
    static std::optional<std::string> getDeviceID();
    // Manufacturer, a blank and the product; none without the native service.
    static std::optional<std::string> getDeviceModel();
    // The advertising identifier; none while it has not arrived.
    static std::optional<std::string> getAdvertisingID();

    // ---- notifications ----------------------------------------------------------------------
    // The come-back series takes ids NOT_INVITATION + i, one per configured day.
    static constexpr int NOT_INVITATION = 900;
    static constexpr int NOT_CUSTOM = 100;
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "default";
    static constexpr const char* NOTIFICATION_CHANNEL_NAME = "Default";
    static constexpr const char* PUSH_SOUND = "assets/notifications/notification.mp3";
    static constexpr const char* NOTIFICATION_LARGE_ICON = "assets/notifications/largeIcon.png";
    static constexpr const char* NOTIFICATION_SOUND = "assets/notifications/notification";
    static constexpr const char* NOTIFICATION_SMALL_ICON = "default";
    // At start-up with the policy accepted, after the first cloud sync has started.
    static void tryToAskNotificationsAuthorisation();
    // Asks for the permission while undecided, registers once authorised.
    static void registerForNotifications();
    // The local service is present and authorised.
    static bool isRegisteredForNotifications();
    // The saved push token ("deviceToken"); none before a registration succeeded.
    static std::optional<std::string> getPushDeviceToken();
    // The whole come-back series afresh from now (the configuration's notifications block).
    static void scheduleNotifications();
    // dateMs: device time. The action text is not shown on this platform.
    static void scheduleCustomNotification(std::int64_t dateMs, const std::string& title,
                                           const std::string& message,
                                           const std::string& actionText = "", int id = NOT_CUSTOM);
    static void cancelCustomNotification(int id = NOT_CUSTOM);
    static void cancelAllNotifications();

    // ---- privacy policy and consent -------------------------------------------------------
    static constexpr const char* POLICY_HOST = "https://policies.glimmerfall2.invalid";
    static constexpr const char* PRIVACY_URL =
        "https://policies.glimmerfall2.invalid/gdpr-privacy-policies/";
    static constexpr const char* TOS_URL = "https://policies.glimmerfall2.invalid/terms-of-service/";
    // The texts of the three policy alerts in one language, buttons in their order.
    struct AlertTexts {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    // lang: a language code ("de-CH" counts as "de"); unknown ones get English.
    static AlertTexts acceptAlertTexts(const std::string& lang);
    static AlertTexts updatedAlertTexts(const std::string& lang);
    static AlertTexts settingsAlertTexts(const std::string& lang);
    // The first preferred language of the device ("" for none).
    static std::string alertLanguage();
    // The alerts go here (the desktop's native alerts unless a test hands a double).
    static void setAlertService(std::shared_ptr<platform::device::AlertService> alerts);

    static bool isPPAccepted();
    // The acceptance alert, unless a policy alert is up; the handler is kept either way.
    static void showPPAccept(std::function<void()> acceptedHandler = {});
    static void showPrivacySettings(std::function<void(bool)> consentHandler = {});
    // Whether the remote version counts as newer than the saved one (parts compared as text).
    static bool isConsentVersionChanged(const std::string& saved, const std::string& remote);
    static bool isConsentAsked();
    static void consentOptIn(std::function<void(bool)> consentHandler = {});
    static void consentOptOut(std::function<void(bool)> consentHandler = {});
    static bool isConsentGiven();
    static nlohmann::json shouldAskConsent() { return nullptr; }
    static void openPrivacyPolicy(const std::string& language = "");
    static void openTerms(const std::string& language = "");
    static bool isPolicyDialogVisible() { return sPPDialogVisible; }
    // The UTC date of a moment as year * 10000 + month * 100 + day.
    static std::int64_t utcDateNumber(std::int64_t msSinceEpoch);

    // The newer level file that a download left in the utility's file cache ("levels.xml" in
    // the data folder), read on the first call and kept; none when there is none or it is
    // larger than the level reader takes. Each call clears the newer-file flag.
    static std::optional<std::string> getLevelsXML();
    // Whether a newer level file arrived since the last getLevelsXML().
    static bool updatedLevelsAvailable() { return sNewCachedLevelsAvailable; }
    // What a finished download of the newer level file leaves behind.
    static void setCachedLevelsXML(std::string text, bool isNew = true) {
        sCachedLevelsXml = std::move(text);
        sCachedLevelsRead = true;
        sNewCachedLevelsAvailable = isNew;
    }
    static constexpr const char* CACHED_LEVELS_FILE = "levels.xml";

    static void resetPublisherForTests();
    static void resetPrivacyForTests();

private:
    // Back to the start of a process (tests, through the service context).
    static void resetFields() {
        resetPublisherForTests();
        resetAdsForTests();
        sCachedLevelsXml.reset();
        sCachedLevelsRead = false;
        sNewCachedLevelsAvailable = false;
        resetPrivacyForTests();
        sPromoImages.clear();
        sPromoInterstitials.clear();
        sPromoGame.clear();
        sPromoGameID.clear();
        promoImpressions = 0;
        sPriceLookup = nullptr;
        sPurchaseStarter = nullptr;
    }
    static const bool _resetRegistered;

    // ---- remote configuration and ads ------------------------------------------------------
    static bool isPaid();
    static std::int32_t configVersion();
    static void showWaitingBanners();
    static void loadSavedAdStrategy();
    static void answerFullscreen(bool shown);
    static void stopFullscreenTimeout();
    static void showFSAdNetworks(const std::string& location, std::vector<std::string> list);
    static void finishRewarded(int outcome);  // 0 complete, 1 incomplete, 2 failed
    static void countRewardedRequest();
    static void runRewardedInterstitial();
    static void runRewardedVideo();
    static inline bool sAdConfigReady = false;
    static inline int sFullscreenAdStrategy = SHOW_ADS;
    static inline int sBannerAdStrategy = SHOW_ADS;
    static inline nlohmann::json sFSAdStrategy;  // the built-in strategy once reset
    static inline std::vector<std::string> sPromoGames;
    static inline std::vector<std::string> sPromoIDs;
    static inline std::map<std::string, std::shared_ptr<platform::display::Texture>> sPromoImages;
    static inline std::map<std::string, std::shared_ptr<platform::display::Texture>>
        sPromoInterstitials;
    static inline std::string sPromoGame;
    static inline std::string sPromoGameID;
    static void loadPromoImages();
    static void loadPromoPicture(const std::string& game, bool fullScreen);
    static std::string promoInterstitialPath(const std::string& game);
    static void makePromoCurrent(std::int32_t index);
    static std::string promoLinkQuery();
    static void registerCrossPromoImpression();
    static void takeLevelsFile(const std::filesystem::path& path, const std::string& text,
                               std::optional<std::int32_t> version);
    static inline bool sShowHiddenIAPs = false;
    static inline std::int32_t sMaxRewInts = 0;
    static inline std::int32_t sNoRewDays = 365;
    static inline std::int32_t sNoRewInterval = 180;
    static inline std::optional<std::int32_t> sNextLevelsVersion;
    static inline std::function<void(std::int32_t)> sLevelsDownloader;
    static inline std::shared_ptr<ads::IAdsProvider> sAdsProvider;
    static inline std::function<void(bool)> sFSAdContinueCallback;
    static inline std::function<void()> _rewardedAdsStartShowCallback;
    static inline std::optional<std::string> sAdWaiting;
    static inline std::optional<std::uint64_t> sFSTimout;
    static inline bool sFSTimeoutFlag = false;
    static inline bool sFSShowFlag = false;
    static inline std::string sFSLocation;
    static inline std::vector<std::string> sFSRemaining;
    static inline std::function<bool()> sPurchaseInProgress;
    static inline PriceLookup sPriceLookup;
    static inline std::function<void(const std::string&)> sPurchaseStarter;
    static bool isPayingUser();
    static bool isStoreAvailable();
    static inline std::function<void()> _rewardedVideoCompleteCallback;
    static inline std::function<void()> _rewardedVideoCanceledCallback;
    static inline std::function<void()> _rewardedVideoFailedCallback;
    static inline std::function<void()> _rewardedStartShowCallback;
    static inline bool sBannerVisible = false;
    static inline bool sNativeBannerWaiting = false;
    static inline std::optional<platform::display::Rectangle> sBannerRect;
    static inline std::function<void()> sBannerTappedCallback;

    static void loadSaveData();
    static void initAttribution();
    static void seedMissing(platform::store::Record& record);
    static inline nlohmann::ordered_json* sConfig = nullptr;
    static inline bool sNotFlushed = false;
    static inline std::int64_t sLastDeactivate = 0;
    static inline std::string sStaticsURL;
    static inline nlohmann::json sGameData = nlohmann::json::object();
    static inline bool sAttributionStarted = false;
    static inline UpdateHandler sUpdateHandler;
    static inline std::optional<std::string> sCachedLevelsXml;
    static inline bool sCachedLevelsRead = false;
    static inline bool sNewCachedLevelsAvailable = false;

    // notifications
    static void initNotifications();
    static void onPushToken(const std::string& token);
    static inline bool sNotificationsInitialised = false;
    // privacy policy and consent
    static void showPPUpdated();
    static void showPolicyAlert(const AlertTexts& texts, std::function<void(int)> onClose);
    static inline bool sPPDialogVisible = false;
    static inline std::function<void()> sPPAcceptedHandler;
};
