#include "DIZeroroRezor.h"

#include <cctype>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PhoneServices.h"

std::optional<std::string> DIZeroroRezor::getDeviceID() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    std::string id = facts->deviceId();
    if (id.empty() || id == "00000000")
        return std::nullopt;
    return id;
}

std::optional<std::string> DIZeroroRezor::getDeviceModel() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    return facts->manufacturer() + " " + facts->model();
}

std::optional<std::string> DIZeroroRezor::getAdvertisingID() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    std::string id = facts->advertisingId();
    if (id.empty())
        return std::nullopt;
    return id;
}

// ==== store links ===========================================================================
namespace {
bool isPackageId(const std::string& id) {
    if (id.empty() || id.size() > 200)
        return false;
    for (const char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'))
            return false;
    return true;
}
}  // namespace

bool DIZeroroRezor::isStoreLink(const std::string& url) {
    static constexpr std::string_view MARKET = "market://details?id=";
    if (url.rfind(MARKET, 0) == 0)
        return isPackageId(url.substr(MARKET.size()));
    if (url.size() > 2000)
        return false;
    for (const std::string_view store :
         {"https://play.google.com/", "https://apps.apple.com/", "https://itunes.apple.com/"})
        if (url.rfind(store, 0) == 0)
            return url.find_first_of(" \"<>\\\n\r\t") == std::string::npos;
    return false;
}

bool DIZeroroRezor::openPromoGame() {
    if (!isStoreLink(promoGameLink)) {
        platform::core::Log::warning("DIZeroroRezor",
                                     "refused a promoted game's link that is no store page");
        return false;
    }
    return platform::device::PhoneServices::urls()->open(promoGameLink);
}

// ==== the publisher utility's start-up, record, links, mail and events ====================
// Sections: start-up and banner metrics; the publisher record; activation; alerts; links and
// rating; support mail; attribution and analytics.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/PhoneServices.h"
#include "platform/device/SdlAlertService.h"
#include "platform/net/Url.h"
#include "platform/store/Record.h"
#include "platform/store/Store.h"
#include "project/config/BackendSettings.h"

namespace {
std::shared_ptr<platform::store::Store>& storeSlot() {
    struct Slot {
        std::shared_ptr<platform::store::Store> s;
    };
    return platform::core::ServiceContext::current().get<Slot>().s;
}
std::shared_ptr<platform::store::Record>& recordSlot() {
    struct Slot {
        std::shared_ptr<platform::store::Record> r;
    };
    return platform::core::ServiceContext::current().get<Slot>().r;
}
std::int64_t nowMs() {
    return platform::core::Clock::device().nowMs();
}
std::string gameId(const nlohmann::ordered_json* config) {
    return config ? config->value("gameid", std::string("test")) : std::string("test");
}
std::int64_t storageCreated() {
    auto storage = platform::device::PhoneServices::storage();
    return storage ? storage->creationTimeMs().value_or(0) : 0;
}
void idle(const char* mode) {
    if (auto s = platform::device::PhoneServices::idle())
        s->setIdleMode(mode);
}
}  // namespace

// ---- start-up and banner metrics --------------------------------------------------------
void DIZeroroRezor::init(const orrinFramework::device::NativeScreen* stage,
                         nlohmann::ordered_json* config, UpdateHandler updateHandler) {
    if (!stage)
        throw std::invalid_argument("DIZeroroRezor.init: Stage can not be null!");
    auto facts = platform::device::DeviceFacts::shared();
    configSizes(stage->fullScreenWidth, stage->fullScreenHeight, facts ? facts->dpi() : 0);
    static nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    sConfig = config ? config : &empty;
    verifyConfig(*sConfig);
    if (sConfig->value("noserver", false))
        sStaticsURL = std::string(PUBLISHER_HOST) + "/scripts/ios/" + gameId(sConfig);
    else
        sStaticsURL = project::config::BackendSettings::serverUrl();
    sUpdateHandler = std::move(updateHandler);
    loadSaveData();
    if (sConfig->value("paid", false)) {
        disableBannerAds();
        disableFSAds();
    }
    initAttribution();
    idle("keepAwake");
    static std::optional<platform::device::Lifecycle::ListenerId> listening;
    if (!listening) {
        auto& lifecycle = platform::device::Lifecycle::shared();
        listening = lifecycle.addListener(platform::device::AppEvent::Activate, [] { onActivate(); });
        lifecycle.addListener(platform::device::AppEvent::Deactivate, [] { onDeactivate(); });
    }
}

void DIZeroroRezor::configSizes(int width, int height, double dpi) {
    WIDTH = width;
    HEIGHT = height;
    ORIENTATION = WIDTH < HEIGHT ? PORTRAIT : LANDSCAPE;
    const double shorter = std::min(width, height), longer = std::max(width, height);
    TABLET = longer > 0 && shorter / longer > 0.7;
    RETINA = RETINA_X3 = IPHONEX = false;
    BANNERAD_WIDTH = WIDTH;
    if (dpi > 0) {
        const double units = HEIGHT * 160.0 / dpi;
        const int banner = units <= 720 ? 50 : 90;
        BANNERAD_HEIGHT = int(std::ceil(banner * dpi / 160.0 - 1e-9));
    } else {
        BANNERAD_HEIGHT = 0;  // a density the runtime does not report
    }
    BANNERAD_TOP_RECT = {0, 0, float(WIDTH), float(BANNERAD_HEIGHT)};
    BANNERAD_BOTTOM_RECT = {0, float(HEIGHT - BANNERAD_HEIGHT), float(WIDTH), float(BANNERAD_HEIGHT)};
}

void DIZeroroRezor::verifyConfig(nlohmann::ordered_json& config) {
    if (!config.is_object())
        config = nlohmann::ordered_json::object();
    auto fill = [&](const char* key, nlohmann::ordered_json value) {
        if (!config.contains(key))
            config[key] = std::move(value);
    };
    fill("gameid", "test");
    fill("appleid", "0");
    fill("googleid", "0");
    fill("paid", false);
    fill("version", 100);
    fill("notifications", nullptr);
    fill("iapids", nullptr);
    fill("pushsenderid", config.contains("batchsenderid") ? config["batchsenderid"]
                                                           : nlohmann::ordered_json(""));
    fill("pushsandbox", false);
    fill("noserver", false);
    fill("cachelevelsxml", true);
}

// ---- the publisher record ---------------------------------------------------------------
void DIZeroroRezor::setStore(std::shared_ptr<platform::store::Store> store) {
    storeSlot() = std::move(store);
    recordSlot().reset();
}

std::shared_ptr<platform::store::Record> DIZeroroRezor::saveRecord() {
    return recordSlot();
}

void DIZeroroRezor::seedMissing(platform::store::Record& r) {
    const std::int64_t now = nowMs();
    const std::int32_t version = sConfig ? sConfig->value("version", 100) : 100;
    const auto notifications = sConfig ? sConfig->value("notifications", nlohmann::ordered_json())
                                       : nlohmann::ordered_json();
    const bool notificationsOn = notifications.is_object() && notifications.value("autoregister", false);
    auto seed = [&](const char* key, nlohmann::json value) {
        if (!r.has(key))
            r.set(key, std::move(value));
    };
    seed("lastsale", 0);
    seed("payinguser", false);
    seed("promoCaches", nlohmann::json::object());
    seed("iapsaledata", nullptr);
    seed("iappushdata", nullptr);
    seed("notificationsEnabled", notificationsOn);
    seed("lastRewardedAdTime", now);
    seed("rewardedCount", 0);
    seed("lastRewardedTime", now);
    if (!r.has("pptosAccepted")) {
        r.set("pptosAccepted", false);
        r.set("ppDate", 0);
        r.set("ppAcceptedDate", 0);
    }
    seed("deviceToken", nullptr);
    seed("levelsversion", version * 10);
}

void DIZeroroRezor::loadSaveData() {
    auto store = storeSlot() ? storeSlot() : platform::store::Store::device();
    const std::string name = "qbdata_" + gameId(sConfig);
    std::shared_ptr<platform::store::Record> r;
    try {
        r = store->open(name);
    } catch (const std::exception&) {
        r = store->openFresh(name);  // an unreadable record starts over; the store keeps it aside
    }
    recordSlot() = r;
    if (!r->has("firstlaunch")) {
        r->set("firstlaunch", true);
        r->set("firstlaunchtime", nowMs());
        r->set("lastFullscreenAdTime", nowMs());
    } else {
        r->set("firstlaunch", false);
        if (!r->has("firstlaunchtime"))
            r->set("firstlaunchtime", storageCreated());
    }
    seedMissing(*r);
    saveData();
}

void DIZeroroRezor::saveData() {
    auto r = recordSlot();
    if (!r)
        return;
    sNotFlushed = !r->flush().ok;
}

void DIZeroroRezor::clearSavedData() {
    auto r = recordSlot();
    if (!r)
        return;
    r->clear();
    const std::int32_t version = sConfig ? sConfig->value("version", 100) : 100;
    r->set("firstlaunch", true);
    r->set("firstlaunchtime", nowMs());
    r->set("levelsversion", version * 10);
    r->set("lastsale", 0);
    r->set("payinguser", false);
    r->set("promoCaches", nlohmann::json::object());
    r->set("iapsaledata", nullptr);
    r->set("iappushdata", nullptr);
    const auto notifications = sConfig ? sConfig->value("notifications", nlohmann::ordered_json())
                                       : nlohmann::ordered_json();
    r->set("notificationsEnabled",
           notifications.is_object() && notifications.value("autoregister", false));
    saveData();
}

// ---- activation -------------------------------------------------------------------------
void DIZeroroRezor::onActivate() {
    idle("keepAwake");
    auto r = recordSlot();
    if (!r)
        return;
    // The updated-policy dialog belongs to the privacy flow, which arrives later.
    if (nowMs() - sLastDeactivate < 300000)
        return;
    if (!r->has("firstlaunch")) {
        r->set("firstlaunch", true);
        r->set("firstlaunchtime", nowMs());
    } else {
        r->set("firstlaunch", false);
        r->set("firstlaunchtime", storageCreated());
    }
    saveData();
}

void DIZeroroRezor::onDeactivate() {
    sLastDeactivate = nowMs();
    if (sNotFlushed)
        saveData();
    idle("normal");
}

// ---- alerts -----------------------------------------------------------------------------
std::optional<std::string> DIZeroroRezor::getDeviceOS() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    return "Android " + facts->osText();
}

void DIZeroroRezor::showAlert(const std::string& message, const std::string& title,
                              const std::string& closeLabel, const std::string& otherLabel,
                              std::function<void(int)> closeHandler) {
    platform::device::SdlAlertService::shared().showAlert(
        message, title, closeLabel, otherLabel, [closeHandler](int index) {
            if (closeHandler)
                closeHandler(index + 1);  // the platform counts from 0, the game from 1
        });
}

// ---- links and rating -------------------------------------------------------------------
void DIZeroroRezor::openStoreForUpdate() {
    const std::string id = sConfig ? sConfig->value("googleid", std::string("0")) : "0";
    const std::string link = "market://details?id=" + id;
    if (!isStoreLink(link)) {
        platform::core::Log::warning("DIZeroroRezor", "refused a store id that is no package name");
        return;
    }
    platform::device::PhoneServices::urls()->open(link);
}

void DIZeroroRezor::showAppInStore(const std::string& appId) {
    const std::string game = gameId(sConfig);
    platform::device::PhoneServices::urls()->open(
        project::config::BackendSettings::attributionHost() + "/" + platform::net::Url::encode(appId) +
        "?pid=af_cross_promotion&af_siteid=" + platform::net::Url::encode(game) +
        "&c=" + platform::net::Url::encode(game));
}

void DIZeroroRezor::openStoreForRating() {
    const std::string id = sConfig ? sConfig->value("googleid", std::string("0")) : "0";
    platform::device::PhoneServices::urls()->open("market://details?id=" + id);
}

bool DIZeroroRezor::tryToShowRatingDialog() {
    auto r = recordSlot();
    if (!r)
        return false;
    const auto stored = r->value("ratingCounter", 0);
    std::int64_t counter = (stored.is_number_integer() ? stored.get<std::int64_t>() : 0) + 1;
    r->set("ratingCounter", counter);
    saveData();
    if (counter > 100)
        return false;
    if (counter != 5 && counter % 10 != 0)
        return false;
    auto dialog = platform::device::PhoneServices::rating();
    if (!dialog || !dialog->isSupported())
        return false;
    dialog->show([](bool rated) {
        if (!rated)
            return;
        if (auto rec = recordSlot()) {
            rec->set("ratingCounter", 101);
            saveData();
        }
    });
    return true;
}

// ---- support mail -----------------------------------------------------------------------
std::vector<DIZeroroRezor::MailReason> DIZeroroRezor::supportReasons() {
    return {{"Purchases",
             std::string("Please describe the problem below. If you haven't received purchased "
                         "items, please include the Transaction ID of your purchase. It's "
                         "available on ") +
                 PAYMENTS_PAGE + ".\nTransaction ID:"},
            {"Gameplay / Progress",
             "Please describe the problem below. Include the number of the level where you have "
             "the problem."},
            {"Bug / Crash",
             "Please describe the problem below. If possible, include a screenshot of the "
             "problem."},
            {"Privacy", "Enter your privacy questions here:"}};
}

std::string DIZeroroRezor::supportSubject(const std::string& title, const std::string& reason) {
    return title + " " + gameId(sConfig) + " - " + reason;
}

std::string DIZeroroRezor::supportBody(const nlohmann::ordered_json& data,
                                       const std::string& description,
                                       const std::string& keepText) {
    auto text = [](const nlohmann::ordered_json& v) {
        return v.is_string() ? v.get<std::string>()
                             : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string body = description.empty() ? "Please describe your issue" : description;
    body += std::string(6, '\n') + std::string(34, '-') + "\n" + keepText + "\n\n";
    body += "Game: " + gameId(sConfig) + "\n";
    body += "Game version: " + std::to_string(sConfig ? sConfig->value("version", 100) : 100) + "\n";
    body += "Device: " + getDeviceModel().value_or("null") + "\n";
    body += "OS: " + getDeviceOS().value_or("null") + "\n";
    auto facts = platform::device::DeviceFacts::shared();
    std::string language = facts && !facts->preferredLanguages().empty()
                               ? facts->preferredLanguages().front().substr(0, 2)
                               : "en";
    body += "Language: " + language + "\n";
    auto r = recordSlot();
    body += std::string("IAP: ") + (r && r->value("payinguser", false) == true ? "true" : "false");
    if (data.is_object()) {
        for (const auto& [k, v] : data.items())
            if (k != "Errors")
                body += "\n" + k + ": " + text(v);
        if (data.contains("Errors"))
            body += "\n\nErrors: " + text(data["Errors"]);
    }
    return body;
}

std::string DIZeroroRezor::supportLink(const nlohmann::ordered_json& data,
                                       const std::string& title, const std::string& reason,
                                       const std::string& description,
                                       const std::string& keepText) {
    return std::string("mailto:") + SUPPORT_EMAIL +
           "?subject=" + platform::net::Url::encode(supportSubject(title, reason)) +
           "&body=" + platform::net::Url::encode(supportBody(data, description, keepText));
}

void DIZeroroRezor::sendSupportEmail(const nlohmann::ordered_json& data) {
    std::vector<std::string> choices;
    for (const auto& r : supportReasons())
        choices.push_back(r.reason);
    platform::device::SdlAlertService::shared().showActionSheet(
        "Select your problem", "", choices, "Cancel", [data](int index) {
            const auto reasons = supportReasons();
            if (index < 0 || std::size_t(index) >= reasons.size())
                return;  // cancelled
            sendSupportEmailNew(data, MAIL_TITLE, reasons[std::size_t(index)].reason,
                                reasons[std::size_t(index)].description, KEEP_TEXT);
        });
}

void DIZeroroRezor::sendSupportEmailNew(const nlohmann::ordered_json& data,
                                        const std::string& title, const std::string& reason,
                                        const std::string& description,
                                        const std::string& keepText, std::function<void()>,
                                        std::function<void()> onMailSent,
                                        std::function<void()> onMailCancelled,
                                        std::function<void()> onMailFailed) {
    auto mail = platform::device::PhoneServices::mail();
    if (!mail || !mail->canSendMail()) {
        sendSupportEmailSimple(data, title, reason, description, keepText);
        return;
    }
    using Result = platform::device::MailComposer::Result;
    mail->compose(SUPPORT_EMAIL, supportSubject(title, reason),
                  supportBody(data, description, keepText), [=](Result result) {
                      const auto& cb = result == Result::Sent        ? onMailSent
                                       : result == Result::Cancelled ? onMailCancelled
                                                                     : onMailFailed;
                      if (cb)
                          cb();
                  });
}

void DIZeroroRezor::sendSupportEmailSimple(const nlohmann::ordered_json& data,
                                           const std::string& title, const std::string& reason,
                                           const std::string& description,
                                           const std::string& keepText) {
    platform::device::PhoneServices::urls()->open(
        supportLink(data, title, reason, description, keepText));
}

// ---- attribution and analytics ----------------------------------------------------------
void DIZeroroRezor::initAttribution() {
    // The developer key and the push sender id are build settings; neither is logged.
    sAttributionStarted = true;
}

void DIZeroroRezor::registerTutorialComplete() {
    registerAttributionEvent("af_tutorial_completion");
    logFireBaseEvent("tutorial_complete");
}

void DIZeroroRezor::registerLevelAchieved(std::int32_t level) {
    registerAttributionEvent("af_level_achieved", {{"af_level", level}});
}

void DIZeroroRezor::registerAttributionEvent(const std::string& name, const nlohmann::json& params) {
    if (!sAttributionStarted)
        return;
    platform::device::PhoneServices::analytics()->logEvent(
        "attribution", name,
        params.is_null() ? "" : params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DIZeroroRezor::logFireBaseEvent(const std::string& name, const nlohmann::json& params) {
    platform::device::PhoneServices::analytics()->logEvent(
        "analytics", name,
        params.is_null() ? "" : params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DIZeroroRezor::registerPlayerID(const std::string&) {}

void DIZeroroRezor::resetPublisherForTests() {
    recordSlot().reset();
    storeSlot().reset();
    sConfig = nullptr;
    sNotFlushed = false;
    sLastDeactivate = 0;
    sStaticsURL.clear();
    sGameData = nlohmann::json::object();
    sAttributionStarted = false;
    sUpdateHandler = nullptr;
    WIDTH = HEIGHT = 0;
    BANNERAD_HEIGHT = BANNERAD_WIDTH = 0;
    BANNERAD_BOTTOM_RECT = {0, 1, 0, 0};
    BANNERAD_TOP_RECT = {0, 0, 0, 0};
}

std::optional<std::string> DIZeroroRezor::getLevelsXML() {
    sNewCachedLevelsAvailable = false;
    if (sCachedLevelsRead)
        return sCachedLevelsXml;
    sCachedLevelsRead = true;
    const auto path = platform::device::DataFolder::get() / CACHED_LEVELS_FILE;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The level reader refuses larger files; do not read one into memory for nothing.
    constexpr std::uintmax_t MAX_BYTES = 32u << 20;
    if (ec || size > MAX_BYTES)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    sCachedLevelsXml = std::string(std::istreambuf_iterator<char>(in), {});
    return sCachedLevelsXml;
}

namespace {
// The fields go back to their start with every other service.
[[maybe_unused]] const bool registered =
    platform::core::ServiceContext::atReset(&DIZeroroRezor::resetForTests);
}  // namespace
