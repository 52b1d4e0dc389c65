#pragma once
// The publisher's platform utility: one class of static fields and operations between the game
// and the device's native services.
//
// What stands here is what the start-up and the application shell rely on: the landscape safe
// rectangles (never offered on this platform), the reachability answer, the remote-configuration
// hand-off, the banner and full-screen switches and the device id. Its saved record, the banner
// itself, alerts, ads, notifications and the rest arrive with the platform-services subsystem;
// until then each of those calls records what was asked and shows nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

    // The publisher's current sale (from its promotion data): the product on sale and the
    // lowest maxDoneLevel it is offered at (0: any). None until the publisher sends one.
    struct IAPSaleData {
        std::int32_t level = 0;
        std::string product;
    };
    static std::optional<IAPSaleData> getIAPSaleData() { return iapSaleData; }
    static inline std::optional<IAPSaleData> iapSaleData;

    // The utility's own connectivity answer: always true (the game asks Internet for a real one).
    static bool hasInternetConnection() { return true; }

    // The remote configuration's "config_android" section, or nothing when no configuration
    // came (then the ad configuration counts as ready).
    static void setRemoteConfig(const nlohmann::json& section = nullptr) {
        remoteConfigCalls += 1;
        remoteConfig = section;
        adConfigReady = true;
    }
    static inline int remoteConfigCalls = 0;
    static inline nlohmann::json remoteConfig = nullptr;
    static inline bool adConfigReady = false;

    // Registers for push notifications (asks for the permission when undetermined).
    static void tryToAskNotificationsAuthorisation() { notificationsAsked = true; }
    static inline bool notificationsAsked = false;

    // The native bottom banner, in device pixels: a y above 0 asks for the bottom (0 would mean
    // the top); the size comes with the banner.
    static inline platform::display::Rectangle BANNERAD_BOTTOM_RECT{0, 1, 0, 0};
    static inline platform::display::Rectangle BANNERAD_TOP_RECT{0, 0, 0, 0};
    static inline int BANNERAD_HEIGHT = 0;
    static inline int BANNERAD_WIDTH = 0;
    static void showNativeBannerAd(const platform::display::Rectangle&) {
        if (!bannerAdsDisabled)
            bannerRequests += 1;
    }
    static inline int bannerRequests = 0;
    static void disableBannerAds() { bannerAdsDisabled = true; }
    static void disableFSAds() { fullscreenAdsDisabled = true; }
    static inline bool bannerAdsDisabled = false;
    static inline bool fullscreenAdsDisabled = false;

    // Cross-promotion: the picture of a promoted game, and the full-screen picture of the one
    // last picked (an impression is counted). None while no promoted games are configured; the
    // promotion data arrive with the remote configuration's promoGames.
    static std::shared_ptr<platform::display::Texture> getPromoImage() {
        if (promoImage)
            promoPicked = true;
        return promoImage;
    }
    static std::shared_ptr<platform::display::Texture> getPromoInterstitial() {
        if (!promoPicked || !promoInterstitial)
            return nullptr;
        promoImpressions += 1;
        return promoInterstitial;
    }
    static inline std::shared_ptr<platform::display::Texture> promoImage;
    static inline std::shared_ptr<platform::display::Texture> promoInterstitial;
    // The store page of the promoted game last picked (from the promotion data). Opened only
    // when it is a store link (isStoreLink); anything else is refused and logged.
    static bool openPromoGame();
    static inline std::string promoGameLink;
    // "market://details?id=<package>" or an https page of the Google Play or Apple app store.
    static bool isStoreLink(const std::string& url);
    static inline bool promoPicked = false;
    static inline int promoImpressions = 0;

    // The native device's unique id; none without the native service or for "00000000".
    static std::optional<std::string> getDeviceID();
    // Manufacturer, a blank and the product; none without the native service.
    static std::optional<std::string> getDeviceModel();
    // The advertising identifier; none while it has not arrived.
    static std::optional<std::string> getAdvertisingID();

    // Push registration as the notification service reports it (tests set both).
    static bool isRegisteredForNotifications() { return pushRegistered; }
    static std::optional<std::string> getPushDeviceToken() { return pushDeviceToken; }
    static inline bool pushRegistered = false;
    static inline std::optional<std::string> pushDeviceToken;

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

    // Back to the start of a process (tests).
    static void resetForTests() {
        resetPublisherForTests();
        sCachedLevelsXml.reset();
        sCachedLevelsRead = false;
        sNewCachedLevelsAvailable = false;
        remoteConfigCalls = 0;
        remoteConfig = nullptr;
        adConfigReady = false;
        notificationsAsked = false;
        bannerRequests = 0;
        bannerAdsDisabled = fullscreenAdsDisabled = false;
        pushRegistered = false;
        pushDeviceToken.reset();
        promoImage.reset();
        promoInterstitial.reset();
        promoGameLink.clear();
        promoPicked = false;
        promoImpressions = 0;
    }
    static void resetPublisherForTests();

private:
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
};
