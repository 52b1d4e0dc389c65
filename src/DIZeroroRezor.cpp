/*
 * Runs the game's publisher services through static methods: device facts, the saved record, ads,
 * notifications, policy and consent, promoted games, the downloaded level file and sale offers.
 * init stores the configuration, opens the record, loads the saved ad strategy and sets up
 * attribution and notifications; setRemoteConfig later overlays remote values, opens the ad gate,
 * releases waiting ads and may start a level download. The parts share static fields and one
 * record held in the service context, and with no record open they fall back to defaults or do
 * nothing. A store given to setStore therefore has to come before init. Replies from alerts, ad
 * providers and web requests arrive through callbacks, which read the record again when they run.
 */
#include "DIZeroroRezor.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PhoneServices.h"

// An empty id and a text of eight zeros are both answered as nullopt, just as when there are no
// device facts, so a caller has one case to handle.
std::optional<std::string> DIZeroroRezor::getDeviceID() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts)
        return std::nullopt;
    std::string id = facts->deviceId();
    if (id.empty() || id == "00000000")
        return std::nullopt;
    return id;
}

// Maker and model are joined with one space: "Acme" and "X1" give "Acme X1". When this gives
// nullopt, supportBody prints the word "null" in its place.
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
// Accepts 1 to 200 characters made of letters, digits, dots and underscores, so "com.example.game"
// passes and "com.example&x=1" stops at the ampersand. It checks the form alone, not whether such
// a package exists. The cast to unsigned char is needed because isalnum is undefined for the
// negative values a plain char can hold.
bool isPackageId(const std::string& id) {
    if (id.empty() || id.size() > 200)
        return false;
    for (const char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'))
            return false;
    return true;
}
}  // namespace

// Recognises two kinds of link; rfind with position 0 is a starts-with test. After the market
// prefix the rest must be a bare package id, so a link with further query parameters is refused.
// The 2000 character limit applies to web links, since isPackageId already bounds the other kind.
bool DIZeroroRezor::isStoreLink(const std::string& url) {
    static constexpr std::string_view MARKET = "market://details?id=";
    if (url.rfind(MARKET, 0) == 0)
        return isPackageId(url.substr(MARKET.size()));
    if (url.size() > 2000)
        return false;
    // The slash that ends each prefix also ends the host name, so a longer host that merely begins
    // with the same letters does not match. Once a prefix fits, the answer depends on the link
    // having no space, quote, angle bracket, backslash or line control character.
    for (const std::string_view store :
         {"https://play.google.com/", "https://apps.apple.com/", "https://itunes.apple.com/"})
        if (url.rfind(store, 0) == 0)
            return url.find_first_of(" \"<>\\\n\r\t") == std::string::npos;
    return false;
}

// ==== the publisher utility's start-up, record, links, mail and events ====================
// Sections: start-up and banner metrics; the publisher record; activation; alerts; links and
// rating; support mail; attribution and analytics.

#include <cctype>
#include <cmath>
#include <ctime>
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
// Returns a reference, so callers can assign to the slot as well as read it. The Slot struct is
// local to this function and so is a different type from the Slot in recordSlot; that is what
// keeps the two entries of the service context apart.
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
// Gives "test" when there is no configuration or no gameid in it. The id becomes part of the
// record's name, the support mail's subject and the promotion links, so changing it for a released
// game would make loadSaveData open another record.
std::string gameId(const nlohmann::ordered_json* config) {
    return config ? config->value("gameid", std::string("test")) : std::string("test");
}
// Gives 0 when there is no storage service or it knows no creation time, so a caller can't tell an
// unknown time from the start of the epoch.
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
    // The stage is checked before anything is changed, so a refused call leaves the state of an
    // earlier init as it was.
    if (!stage)
        throw std::invalid_argument("DIZeroroRezor.init: Stage can not be null!");
    auto facts = platform::device::DeviceFacts::shared();
    configSizes(stage->fullScreenWidth, stage->fullScreenHeight, facts ? facts->dpi() : 0);
    // sConfig keeps a pointer, so the fallback object is static to outlive this call, and a
    // configuration passed in has to outlive its use in the same way. verifyConfig writes its
    // defaults straight into that object, which means the caller's own configuration gains the
    // missing keys.
    static nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    sConfig = config ? config : &empty;
    verifyConfig(*sConfig);
    // Chooses the base address that promotion pictures and the level file are fetched from. This
    // needs verifyConfig to have run, as the publisher path contains the gameid: with the default
    // id it ends in "/scripts/ios/test".
    if (sConfig->value("noserver", false))
        sStaticsURL = std::string(PUBLISHER_HOST) + "/scripts/ios/" + gameId(sConfig);
    else
        sStaticsURL = project::config::BackendSettings::serverUrl();
    sUpdateHandler = std::move(updateHandler);
    // The record must be open before the next steps: loadSavedAdStrategy reads the strategy kept
    // from an earlier remote configuration, and a push token that arrives after initNotifications
    // is written to it. The record's name comes from sConfig, so this can't move above the
    // configuration steps either.
    loadSaveData();
    loadSavedAdStrategy();
    if (sConfig->value("paid", false)) {
        disableBannerAds();
        disableFSAds();
    }
    initAttribution();
    initNotifications();
    idle("keepAwake");
    // Being static, this optional lets the pair of listeners be added once per process, however
    // often init runs. A second pair would handle each activation twice. The listeners capture
    // nothing and call static methods, so they hold no object that could go away.
    static std::optional<platform::device::Lifecycle::ListenerId> listening;
    if (!listening) {
        auto& lifecycle = platform::device::Lifecycle::shared();
        listening = lifecycle.addListener(platform::device::AppEvent::Activate, [] { onActivate(); });
        lifecycle.addListener(platform::device::AppEvent::Deactivate, [] { onDeactivate(); });
    }
}

// Derives orientation, tablet flag and banner size from pixels and density. For 1080 by 1920 at
// 480 dpi: portrait, 1080/1920 = 0.56 so no tablet, 1920 * 160 / 480 = 640 units high so a 50 unit
// banner, which is 150 pixels, and the bottom rectangle starts at 1770. A square screen counts as
// landscape. promoInterstitialPath reads TABLET and ORIENTATION later.
void DIZeroroRezor::configSizes(int width, int height, double dpi) {
    WIDTH = width;
    HEIGHT = height;
    ORIENTATION = WIDTH < HEIGHT ? PORTRAIT : LANDSCAPE;
    const double shorter = std::min(width, height), longer = std::max(width, height);
    // Compares the shorter side with the longer one, so turning the screen does not change the
    // result: 1536 by 2048 gives 0.75 and is a tablet. The test for a positive longer side avoids
    // dividing by zero when no size is known yet.
    TABLET = longer > 0 && shorter / longer > 0.7;
    RETINA = RETINA_X3 = IPHONEX = false;
    BANNERAD_WIDTH = WIDTH;
    if (dpi > 0) {
        const double units = HEIGHT * 160.0 / dpi;
        const int banner = units <= 720 ? 50 : 90;
        // Rounds up so the banner is not cut by a pixel. The tiny subtraction keeps floating-point
        // noise from lifting a whole result to the next number: 150.0000000001 stays 150 instead
        // of becoming 151.
        BANNERAD_HEIGHT = int(std::ceil(banner * dpi / 160.0 - 1e-9));
    } else {
        BANNERAD_HEIGHT = 0;  // a density the runtime does not report
    }
    BANNERAD_TOP_RECT = {0, 0, float(WIDTH), float(BANNERAD_HEIGHT)};
    BANNERAD_BOTTOM_RECT = {0, float(HEIGHT - BANNERAD_HEIGHT), float(WIDTH), float(BANNERAD_HEIGHT)};
}

// Adds defaults for missing keys and leaves existing ones alone; a key that is present with a null
// value counts as existing. Anything that is not an object is replaced by an empty object first,
// because looking up and adding keys below needs one.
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
    // Without a pushsenderid the value of batchsenderid is taken over, and with neither the
    // setting becomes an empty text.
    fill("pushsenderid", config.contains("batchsenderid") ? config["batchsenderid"]
                                                           : nlohmann::ordered_json(""));
    fill("pushsandbox", false);
    fill("noserver", false);
    fill("cachelevelsxml", true);
}

// ---- the publisher record ---------------------------------------------------------------
void DIZeroroRezor::setStore(std::shared_ptr<platform::store::Store> store) {
    // Dropping the open record makes sure later writes do not go to the old store. Until
    // loadSaveData runs again there is no record, and a null store here makes that call use the
    // device's store.
    storeSlot() = std::move(store);
    recordSlot().reset();
}

std::shared_ptr<platform::store::Record> DIZeroroRezor::saveRecord() {
    return recordSlot();
}

void DIZeroroRezor::seedMissing(platform::store::Record& r) {
    // Gives missing keys a starting value and keeps stored ones, so it can run at each start on
    // records that lack newer keys. It does not save; loadSaveData does that once afterwards.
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
    // Both reward times start at the present. If lastRewardedTime were absent, recordMs would read
    // it as 0, and showFullscreenAd would take a new player for someone who has seen no rewarded
    // ad in decades and switch to the other interval straight away.
    seed("lastRewardedAdTime", now);
    seed("rewardedCount", 0);
    seed("lastRewardedTime", now);
    // These three keys start as one group, decided by pptosAccepted alone. With both dates at 0
    // the accepted date is not behind the policy date, so the policy update alert stays quiet
    // until a remote ppDate arrives.
    if (!r.has("pptosAccepted")) {
        r.set("pptosAccepted", false);
        r.set("ppDate", 0);
        r.set("ppAcceptedDate", 0);
    }
    seed("deviceToken", nullptr);
    // The level file version starts at ten times the game's version: version 100 gives 1000.
    // setRemoteConfig downloads a newer file when the remote levelsVersion is above this number,
    // so 1000 would do nothing and 1001 would start a download.
    seed("levelsversion", version * 10);
}

// Opens the record named after the game, such as "qbdata_test", marks whether this is the first
// launch, fills in missing keys and saves. A store set through setStore takes the place of the
// device's.
void DIZeroroRezor::loadSaveData() {
    auto store = storeSlot() ? storeSlot() : platform::store::Store::device();
    const std::string name = "qbdata_" + gameId(sConfig);
    std::shared_ptr<platform::store::Record> r;
    try {
        r = store->open(name);
    } catch (const std::exception&) {
        r = store->openFresh(name);  // an unreadable record starts over; the store keeps it aside
    }
    // The slot is filled before saveData is called at the end, because saveData finds the record
    // through the slot and would otherwise return without writing.
    recordSlot() = r;
    // The mere presence of firstlaunch tells a new record from a used one; its value says whether
    // the present launch is the first. showFullscreenAd reads that value for placements with
    // notonfirst, and the time stored beside it for afterHours.
    if (!r->has("firstlaunch")) {
        r->set("firstlaunch", true);
        r->set("firstlaunchtime", nowMs());
        r->set("lastFullscreenAdTime", nowMs());
    } else {
        r->set("firstlaunch", false);
        // A used record that lacks the first launch time gets the creation time of the storage, or
        // 0 if that is unknown, which makes time-based limits treat the player as an old one.
        if (!r->has("firstlaunchtime"))
            r->set("firstlaunchtime", storageCreated());
    }
    seedMissing(*r);
    saveData();
}

// A failed flush is remembered in sNotFlushed, and onDeactivate then tries once more before the
// game goes to the background. The changed values stay in the open record meanwhile. With no
// record open, the flag keeps its last value.
void DIZeroroRezor::saveData() {
    auto r = recordSlot();
    if (!r)
        return;
    sNotFlushed = !r->flush().ok;
}

// Empties the record and writes back a first-launch state. Keys that seedMissing knows but this
// method does not write, such as deviceToken and pptosAccepted, stay absent until the next
// loadSaveData; readers use their own defaults until then. The consent answer is removed as well.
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
    // A policy update is announced on return from the background, not on the activation that
    // belongs to start-up, as sLastDeactivate is still 0 then. It needs an earlier acceptance with
    // a date before the current policy date.
    if (sLastDeactivate > 0 && isPPAccepted() &&
        r->value("ppAcceptedDate", 0) < r->value("ppDate", 0))
        showPPUpdated();
    // A pause shorter than 300000 ms, which is five minutes, is not taken as a new launch: coming
    // back after 4:59 leaves the launch fields alone, coming back after 5:00 goes on to update
    // them.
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
    // This time is what onActivate measures the pause from. The retry of a failed save belongs
    // here because the system may end the process while it is in the background. Setting the idle
    // mode to normal undoes the keepAwake mode that init and onActivate ask for.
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
    // After the shift by one, closeLabel answers 1 and otherLabel answers 2, and callers such as
    // the update alert and the sale dialog test for 1 as agreement. The handler is captured by
    // value because the answer comes after this method has returned.
    platform::device::SdlAlertService::shared().showAlert(
        message, title, closeLabel, otherLabel, [closeHandler](int index) {
            if (closeHandler)
                closeHandler(index + 1);  // the platform counts from 0, the game from 1
        });
}

// ---- links and rating -------------------------------------------------------------------
void DIZeroroRezor::openStoreForUpdate() {
    // The id comes from configuration, so the finished link goes through isStoreLink before it is
    // opened. An id with a space or an ampersand is logged and nothing opens.
    const std::string id = sConfig ? sConfig->value("googleid", std::string("0")) : "0";
    const std::string link = "market://details?id=" + id;
    if (!isStoreLink(link)) {
        platform::core::Log::warning("DIZeroroRezor", "refused a store id that is no package name");
        return;
    }
    platform::device::PhoneServices::urls()->open(link);
}

void DIZeroroRezor::showAppInStore(const std::string& appId) {
    // Both ids are encoded, so a character such as an ampersand in one of them can't begin a new
    // query parameter. The link names this game as the source in the same way as promoLinkQuery.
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
    // Counts calls and offers the dialog at counts 5, 10, 20 and so on up to 100. A stored 4
    // becomes 5 and shows it, a stored 5 becomes 6 and does not. A stored value that is no whole
    // number starts the count again at 1. The new count is saved before the dialog is looked for,
    // so calls without a supported dialog count too.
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
    // A rating puts the counter at 101, and the next call makes it 102, which is over the limit,
    // so the player is not asked again. Other outcomes leave the count alone, and the next mark
    // brings the dialog back. The record is looked up anew because it may have been replaced while
    // the dialog was open.
    dialog->show({}, [](platform::device::RatingDialog::Outcome outcome) {
        if (outcome != platform::device::RatingDialog::Outcome::Rated)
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
    // The order of this list matters: sendSupportEmail shows the reasons as choices and uses the
    // chosen position to find the reason and description again. Each description is the opening
    // text of the mail's body for that reason.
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
    // Texts go in without quotes, other values as compact JSON. The replace handler puts a
    // substitute character where bytes are not valid UTF-8; with the default handler dump would
    // throw and the mail could not be made.
    auto text = [](const nlohmann::ordered_json& v) {
        return v.is_string() ? v.get<std::string>()
                             : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Puts the text for the player first, then six line breaks and a row of 34 dashes, and below
    // that the facts about game and device. The blank space is where the player writes, and
    // keepText stands directly under the dashes.
    std::string body = description.empty() ? "Please describe your issue" : description;
    body += std::string(6, '\n') + std::string(34, '-') + "\n" + keepText + "\n\n";
    body += "Game: " + gameId(sConfig) + "\n";
    body += "Game version: " + std::to_string(sConfig ? sConfig->value("version", 100) : 100) + "\n";
    body += "Device: " + getDeviceModel().value_or("null") + "\n";
    body += "OS: " + getDeviceOS().value_or("null") + "\n";
    auto facts = platform::device::DeviceFacts::shared();
    // Takes the first preferred language and its first two characters, so "en-US" becomes "en".
    // Without device facts or with an empty list the mail says "en" as well.
    std::string language = facts && !facts->preferredLanguages().empty()
                               ? facts->preferredLanguages().front().substr(0, 2)
                               : "en";
    body += "Language: " + language + "\n";
    auto r = recordSlot();
    // Comparing with true rather than converting means a stored value of another type prints as
    // false and does not throw.
    body += std::string("IAP: ") + (r && r->value("payinguser", false) == true ? "true" : "false");
    // The entry called Errors is held back in the loop and added at the end after a blank line, so
    // a long error text does not separate the short entries from each other.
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
    // Subject and body are encoded because they hold spaces, line breaks and possibly ampersands,
    // which would otherwise break or cut the mail link.
    return std::string("mailto:") + SUPPORT_EMAIL +
           "?subject=" + platform::net::Url::encode(supportSubject(title, reason)) +
           "&body=" + platform::net::Url::encode(supportBody(data, description, keepText));
}

void DIZeroroRezor::sendSupportEmail(const nlohmann::ordered_json& data) {
    // Asks for the reason first and writes the mail in the callback. data is copied into the
    // callback, since the caller's object may be gone by the time the player chooses. The list of
    // reasons is built again there and has the same order as the choices.
    std::vector<std::string> choices;
    for (const auto& r : supportReasons())
        choices.push_back(r.reason);
    platform::device::SdlAlertService::shared().showActionSheet(
        "Select your problem", "", choices, "Cancel", [data](int index) {
            const auto reasons = supportReasons();
            // Anything outside the list, such as a negative index, is treated as a cancel. The
            // check on the sign comes first because casting a negative number to size_t would give
            // a huge value.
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
    // Uses the in-app composer when the phone can send mail, and a mail link otherwise. With the
    // link, the outcome is not reported, so none of the sent, cancelled and failed callbacks run.
    // The unnamed callback parameter is ignored in both cases.
    auto mail = platform::device::PhoneServices::mail();
    if (!mail || !mail->canSendMail()) {
        sendSupportEmailSimple(data, title, reason, description, keepText);
        return;
    }
    using Result = platform::device::MailComposer::Result;
    // The three callbacks are copied into the lambda because the composer answers later. A result
    // that is neither Sent nor Cancelled goes to onMailFailed, and an empty callback is skipped.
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

// Drops events until initAttribution has run; logFireBaseEvent has no such gate. Missing
// parameters are passed as an empty text, others as compact JSON in which invalid UTF-8 is
// replaced so that dump does not throw.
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

// The id is ignored; calls have no effect.
void DIZeroroRezor::registerPlayerID(const std::string&) {}

void DIZeroroRezor::resetPublisherForTests() {
    // Clears the slots, the pointer to the configuration and the start-up fields. The lifecycle
    // listeners added by init stay, since the static that guards them is local to init, and a
    // later init does not add them again.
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
    // The file is read from disk once. The first call marks it as read before trying, so a
    // missing, oversized or unreadable file is also remembered and later calls return the held
    // text without another look at the disk. The sign that newer levels are available is cleared
    // on each call, as the caller is about to receive the current text.
    sNewCachedLevelsAvailable = false;
    if (sCachedLevelsRead)
        return sCachedLevelsXml;
    sCachedLevelsRead = true;
    const auto path = platform::device::DataFolder::get() / CACHED_LEVELS_FILE;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The level reader refuses larger files; do not read one into memory for nothing.
    constexpr std::uintmax_t MAX_BYTES = 32u << 20;
    // The limit is 32 * 1048576 = 33554432 bytes. file_size reports a missing file through ec, so
    // this one test covers both cases before the file is opened.
    if (ec || size > MAX_BYTES)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    sCachedLevelsXml = std::string(std::istreambuf_iterator<char>(in), {});
    return sCachedLevelsXml;
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<DIZeroroRezor>().
const bool DIZeroroRezor::_resetRegistered =
    platform::core::ServiceContext::atReset<DIZeroroRezor>(&DIZeroroRezor::resetFields);

// ==== remote configuration, the ads provider, full-screen, rewarded and banner ads ==========
// Sections: helpers; remote configuration; the ads provider; full-screen pacing; rewarded ads;
// the banner.

#include "RandomUtil.h"
#include "ads/AdsProviderBannerPosition.h"
#include "ads/AdsProviderEventType.h"
#include "ads/IronSourceAdsProvider.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/app/Runtime.h"
#include "platform/app/RuntimeTimers.h"

namespace {
using orrinFramework::util::DynamicValue;
using AdEvent = ads::AdsProviderEventType;

// Listener owners on the provider: the same (owner, event) is one listener, so listening
// again replaces, and each path stops its own listeners only.
const char kFullscreenListener = 0;
// The values of these constants are not used; their addresses serve as owner keys. Being separate
// objects they have separate addresses although the values are equal, so they can't be merged into
// one.
const char kRewardedInterstitialListener = 0;
const char kRewardedVideoListener = 0;

// The longest lists of the configuration that are kept.
constexpr std::size_t MAX_PROMO_GAMES = 50;

// The strategy used until a remote one has been saved: the same placement for three locations,
// with an interval of 180 seconds. networks is a list of lists, and showFullscreenAd draws one
// inner list. The code "en" is not one showFSAdNetworks acts on, so this strategy on its own ends
// in an answer of false.
nlohmann::json builtInStrategy() {
    const nlohmann::json placement = {{"networks", nlohmann::json::array({{"en"}})},
                                      {"interval", 180}};
    return {{DIZeroroRezor::ADLOCATION_DEFAULT, placement},
            {DIZeroroRezor::ADLOCATION_INTERLEVEL, placement},
            {DIZeroroRezor::ADLOCATION_GAMEOVER, placement}};
}

// Reads a time or other number from the record; a missing record or a value that is no number
// gives 0. Callers subtract the result from the present, so 0 acts as a very long time ago.
std::int64_t recordMs(const char* key) {
    auto r = recordSlot();
    if (!r)
        return 0;
    const auto v = r->value(key);
    return v.is_number() ? DynamicValue::toInt64(v) : 0;
}

// Changes the open record without calling saveData, so the caller has to save when its group of
// changes is complete.
void setRecord(const char* key, nlohmann::json value) {
    if (auto r = recordSlot())
        r->set(key, std::move(value));
}

// Loose equality of a remote value with a whole number: the text "374" matches 374.
bool looselyEquals(const nlohmann::json& v, std::int64_t number) {
    // A boolean counts as 1 or 0. Numbers and texts are compared as doubles, and the test for a
    // finite value rejects text that holds no number. A fraction such as "3.5" equals no whole
    // number.
    if (v.is_boolean())
        return (v.get<bool>() ? 1 : 0) == number;
    if (v.is_number() || v.is_string()) {
        const double d = DynamicValue::toNumber(v);
        return std::isfinite(d) && d == double(number);
    }
    return false;
}

// Turns a JSON list into texts and stops at 50 entries, which limits how many pictures
// loadPromoImages may request. Anything but a list gives an empty result.
std::vector<std::string> texts(const nlohmann::json& v) {
    std::vector<std::string> out;
    if (!v.is_array())
        return out;
    for (const auto& item : v) {
        if (out.size() >= MAX_PROMO_GAMES)
            break;
        out.push_back(DynamicValue::toText(item));
    }
    return out;
}

platform::app::RuntimeTimers*& testTimers() {
    struct Slot {
        platform::app::RuntimeTimers* timers = nullptr;
    };
    return platform::core::ServiceContext::current().get<Slot>().timers;
}

// Timers set by a test come first, then those of the running program. The result is null when
// there is neither, and showFullscreenAd then works without a timeout.
platform::app::RuntimeTimers* adTimers() {
    if (testTimers())
        return testTimers();
    if (auto* runtime = platform::app::Runtime::current())
        return &runtime->timers();
    return nullptr;
}
}  // namespace

// ---- helpers --------------------------------------------------------------------------------
bool DIZeroroRezor::isPaid() {
    return sConfig && sConfig->value("paid", false) == true;
}

// Reads the version through a loose conversion, as the value may come from a configuration that
// holds it as text. The result is what remote version and reviewVersion are compared with.
std::int32_t DIZeroroRezor::configVersion() {
    return sConfig ? DynamicValue::toInt(sConfig->value("version", nlohmann::ordered_json(100)))
                   : 100;
}

void DIZeroroRezor::setTimersForTests(platform::app::RuntimeTimers* timers) {
    testTimers() = timers;
}

void DIZeroroRezor::setPurchaseInProgressCheck(std::function<bool()> check) {
    sPurchaseInProgress = std::move(check);
}

// ---- remote configuration -------------------------------------------------------------------
void DIZeroroRezor::setRemoteConfig(const nlohmann::json& config) {
    // Without an object, the strategies keep what init loaded or an earlier call set. The gate
    // must still open, because requests made before this point are waiting for it.
    if (!config.is_object()) {
        // A failed request (or a reply without the section) still opens the gate.
        sAdConfigReady = true;
        rescheduleComeBackNotifications();
        showWaitingBanners();
        return;
    }
    // Returns a pointer into config, or null when the key is missing; a key with a null value
    // still counts as present. For most settings a missing key keeps the earlier value, but
    // iapsale, iappush and reviewVersion are reset when they are missing, so an offer disappears
    // once the server stops sending it.
    auto present = [&](const char* key) -> const nlohmann::json* {
        auto it = config.find(key);
        return it == config.end() ? nullptr : &*it;
    };
    if (auto v = present("gamedata"))
        sGameData = *v;
    if (auto v = present("fullscreenAds"))
        sFullscreenAdStrategy = DynamicValue::toInt(*v);
    // The strategy is also written to the record, where loadSavedAdStrategy finds it at the next
    // start and can use it before a new configuration arrives. Paid games skip this.
    if (auto v = present("fsAds"); v && !isPaid()) {
        sFSAdStrategy = *v;
        setRecord("fsadstrategy", *v);
    }
    if (auto v = present("bannerAds"))
        sBannerAdStrategy = DynamicValue::toInt(*v);
    if (auto v = present("promoGames"))
        sPromoGames = texts(*v);
    if (auto v = present("promoIDs"))
        sPromoIDs = texts(*v);
    if (!sPromoGames.empty())
        loadPromoImages();
    // A sale without allusers is stored with true, so paying players see it too unless the server
    // says otherwise. A sale that is not an object is stored as it came, and getIAPDealData treats
    // that as no sale.
    if (auto v = present("iapsale"); v && v->is_object()) {
        nlohmann::json sale = *v;
        if (!sale.contains("allusers"))
            sale["allusers"] = true;
        setRecord("iapsaledata", sale);
    } else {
        setRecord("iapsaledata", v ? *v : nlohmann::json(nullptr));
    }
    if (auto v = present("iappush"))
        setRecord("iappushdata", *v);
    else
        setRecord("iappushdata", nullptr);
    // The flag is worked out anew on each configuration. With a configured version of 374 both 374
    // and "374" switch it on, and a missing reviewVersion switches it off.
    const auto* review = present("reviewVersion");
    sShowHiddenIAPs = review && looselyEquals(*review, configVersion());
    if (auto v = present("maxRewInts"))
        sMaxRewInts = DynamicValue::toInt(*v);
    if (auto v = present("noRewDays"))
        sNoRewDays = DynamicValue::toInt(*v);
    if (auto v = present("noRewInterval"))
        sNoRewInterval = DynamicValue::toInt(*v);
    // The new date goes into the record before the alert is started, because the answer in
    // showPPUpdated copies ppDate from there as the accepted date. The alert is meant for players
    // who accepted an earlier policy; those who have not accepted yet are left to showPPAccept.
    if (auto v = present("ppDate")) {
        setRecord("ppDate", *v);
        auto r = recordSlot();
        const double date = DynamicValue::toNumber(*v);
        if (r && r->value("pptosAccepted", false) == true &&
            DynamicValue::toNumber(r->value("ppAcceptedDate", 0)) < date)
            onPolicyDateUpdated();
    }
    if (auto v = present("consentVersion"))
        consentVersion = DynamicValue::toText(*v);

    // The gate has to be open before showWaitingBanners runs below. With it closed,
    // showNativeBannerAd and showFullscreenAd would put the released requests back in the queue.
    sAdConfigReady = true;
    saveData();

    const auto* version = present("version");
    // An update is announced when the remote version is a JSON number above the game's, for
    // example 101 against 100; a version given as text is passed over. In that case waiting ads
    // are not released here unless the player chooses Later, so an ad does not cover the alert.
    if (version && version->is_number() && DynamicValue::toNumber(*version) > configVersion()) {
        const std::int32_t announced = DynamicValue::toInt(*version);
        const auto* force = present("forceupdate");
        const bool forced = force && force->is_boolean() && force->get<bool>();
        // A handler given to init takes over the announcement completely. Otherwise a forced
        // update has a single button that leads to the store, and an optional one has a second
        // button for later.
        if (sUpdateHandler) {
            sUpdateHandler(announced, forced);
        } else if (forced) {
            showAlert("There's an update available for this game. It's required to update it now!",
                      "Update Available", "Update Now!", "", [](int) { openStoreForUpdate(); });
        } else {
            showAlert("There's an update available for this game. We recommend to update it now!",
                      "Update Available", "Update Now!", "Later", [](int button) {
                          // Button 1 is "Update Now!". The other answer goes on with what the
                          // branch without an update does at once: time the reminders and show
                          // waiting ads.
                          if (button == 1) {
                              openStoreForUpdate();
                              return;
                          }
                          rescheduleComeBackNotifications();
                          showWaitingBanners();
                      });
        }
    } else {
        rescheduleComeBackNotifications();
        showWaitingBanners();
    }

    const auto* levels = present("levelsVersion");
    // Newer levels are fetched when the game has a configuration that allows caching and the
    // remote number is above the saved one. The saved number is not raised here but in
    // takeLevelsFile, after the file has been accepted, so a failed download is tried again with a
    // later configuration.
    if (levels && levels->is_number() && sConfig &&
        sConfig->value("cachelevelsxml", true) == true) {
        const std::int32_t next = DynamicValue::toInt(*levels);
        auto r = recordSlot();
        const std::int32_t saved = r ? DynamicValue::toInt(r->value("levelsversion", 0)) : 0;
        if (next > saved) {
            // Must be set before cacheURL is called, which copies it into the request so that the
            // version can be stored with the file that arrives.
            sNextLevelsVersion = next;
            if (sLevelsDownloader)
                sLevelsDownloader(next);
            else
                cacheURL(sStaticsURL + "/" + CACHED_LEVELS_FILE, CACHED_LEVELS_FILE,
                         LEVELS_FRESH_DAYS);
        }
    }
}

void DIZeroroRezor::rescheduleComeBackNotifications() {
    // The come-back reminders are timed anew from now on each application.
    comeBackReschedules += 1;
    scheduleNotifications();
}

void DIZeroroRezor::onPolicyDateUpdated() {
    policyUpdateRequests += 1;
    showPPUpdated();
}

// Releases at most one banner and one full-screen request that were made before the configuration
// arrived. The checks are repeated here because the new configuration may have switched ads off.
void DIZeroroRezor::showWaitingBanners() {
    if (isPaid())
        return;
    if (sBannerVisible && sNativeBannerWaiting && sBannerRect && sBannerAdStrategy != NO_ADS) {
        // The waiting mark is cleared before the banner is shown, as showNativeBannerAd may set it
        // again.
        sNativeBannerWaiting = false;
        showNativeBannerAd(*sBannerRect);
    }
    if (sAdWaiting && sFullscreenAdStrategy != NO_ADS) {
        // The location is copied before the reset because showFullscreenAd takes it by reference,
        // and a reference into the emptied optional would no longer be valid. The stored callbacks
        // are passed by value, so the copies survive when the method assigns the same fields
        // again.
        const std::string location = *sAdWaiting;
        sAdWaiting.reset();
        showFullscreenAd(location, sFSAdContinueCallback, _rewardedAdsStartShowCallback);
    }
}

void DIZeroroRezor::loadSavedAdStrategy() {
    // Prefers the strategy saved by an earlier remote configuration and falls back to the built-in
    // one, so a launch without a connection keeps the last pacing it was given.
    auto r = recordSlot();
    sFSAdStrategy = r && r->has("fsadstrategy") ? r->value("fsadstrategy") : builtInStrategy();
}

// ---- the ads provider -----------------------------------------------------------------------
void DIZeroroRezor::initAdsProvider() {
    // Does nothing where the provider is not available or the configuration has no app key. A
    // provider that is already initialised is kept, while one that did not get that far is
    // replaced by a new one.
    if (!ads::IronSourceAdsProvider::available() || !sConfig ||
        !sConfig->contains("adsProviderAppKey"))
        return;
    if (sAdsProvider && sAdsProvider->initialized())
        return;
    auto provider = std::make_shared<ads::IronSourceAdsProvider>();
    sAdsProvider = provider;
    // A saved consent answer is handed over before init, so the provider starts with the player's
    // choice. If no true or false has been stored, the provider is told nothing.
    if (auto r = recordSlot(); r && r->value("eabTCF").is_boolean())
        provider->setConsent(r->value("eabTCF").get<bool>());
    provider->init(DynamicValue::toText((*sConfig)["adsProviderAppKey"]));
    provider->registerAdNetwork();
    provider->setAdvertiserTrackingEnabled(true);
}

std::shared_ptr<ads::IAdsProvider> DIZeroroRezor::adsProvider() {
    return sAdsProvider;
}

void DIZeroroRezor::setAdsProviderForTests(std::shared_ptr<ads::IAdsProvider> provider) {
    sAdsProvider = std::move(provider);
}

void DIZeroroRezor::appActivatedHandler() {
    if (sAdsProvider)
        sAdsProvider->appActivatedHandler();
}

void DIZeroroRezor::appDeactivatedHandler() {
    if (sAdsProvider)
        sAdsProvider->appDeactivatedHandler();
}

void DIZeroroRezor::validateAdsIntegration() {
    if (sAdsProvider)
        sAdsProvider->validateIntegration();
}

// ---- full-screen pacing ---------------------------------------------------------------------
void DIZeroroRezor::answerFullscreen(bool shown) {
    // Moves the callback out and empties the field before calling it. That gives a request at most
    // one answer when several events arrive, such as a timeout and a later close, and it lets the
    // callback start a new full-screen request without losing the new callback. A moved-from
    // function has no defined content, hence the explicit null.
    if (auto callback = std::move(sFSAdContinueCallback)) {
        sFSAdContinueCallback = nullptr;
        callback(shown);
    }
}

// Safe to call with no timer pending. The id is dropped even when there are no timers to clear it
// with, so it can't be used later against another set of timers.
void DIZeroroRezor::stopFullscreenTimeout() {
    if (sFSTimout) {
        if (auto* timers = adTimers())
            timers->clear(*sFSTimout);
        sFSTimout.reset();
    }
}

// Runs a request through a series of checks. One that fails answers onContinue with false at once,
// a request made before the configuration is known waits in sAdWaiting, and one that passes goes
// to showFSAdNetworks, whose events give the answer.
void DIZeroroRezor::showFullscreenAd(const std::string& location,
                                     std::function<void(bool)> onContinue,
                                     std::function<void()> onStartShow, double timeout) {
    // The callbacks are stored first because answerFullscreen reads them from the fields, even for
    // a refusal on the next lines. One request is held at a time.
    sFSAdContinueCallback = std::move(onContinue);
    _rewardedAdsStartShowCallback = std::move(onStartShow);
    if (isPaid() || sFullscreenAdStrategy == NO_ADS ||
        (sPurchaseInProgress && sPurchaseInProgress())) {
        answerFullscreen(false);
        return;
    }
    if (!sAdConfigReady) {
        sAdWaiting = location;  // answered when the configuration arrives
        return;
    }
    if (!hasInternetConnection()) {
        answerFullscreen(false);
        return;
    }
    const nlohmann::json& strategies = sFSAdStrategy;
    const nlohmann::json* placement = nullptr;
    // The location has to have its own entry in the strategy; there is no fallback to the default
    // location, and an entry that is not an object counts as missing.
    if (strategies.is_object())
        if (auto it = strategies.find(location); it != strategies.end() && it->is_object())
            placement = &*it;
    if (!placement) {
        answerFullscreen(false);
        return;
    }
    const std::int64_t now = nowMs();
    // Keeps new players free of ads for a number of hours after the first launch: 24 means
    // 86400000 ms. A value that does not convert to a number makes the comparison false, so it
    // sets no limit.
    if (auto it = placement->find("afterHours"); it != placement->end()) {
        const double hours = DynamicValue::toNumber(*it);
        if (double(now - recordMs("firstlaunchtime")) < hours * 3600000.0) {
            answerFullscreen(false);
            return;
        }
    }
    // The placement gives seconds and the record milliseconds, so 180 becomes 180000. A missing or
    // non-finite value means no pause between ads.
    double interval = 0;
    if (auto it = placement->find("interval"); it != placement->end()) {
        const double seconds = DynamicValue::toNumber(*it);
        interval = std::isfinite(seconds) ? seconds * 1000.0 : 0.0;
    }
    // A player who has gone more than sNoRewDays days without a rewarded video gets the interval
    // of sNoRewInterval seconds in place of the placement's. With 365 and 180, day 366 uses 180000
    // ms whatever the placement says.
    if (double(now - recordMs("lastRewardedTime")) / 86400000.0 > double(sNoRewDays))
        interval = double(sNoRewInterval) * 1000.0;
    // The limit itself still refuses: with 180000 ms an ad is possible from 180001 ms after the
    // last one. loadSaveData writes this time at the first launch, so the first pause is counted
    // from there even if no ad has been shown.
    if (auto r = recordSlot(); r && r->has("lastFullscreenAdTime") &&
                               double(now - recordMs("lastFullscreenAdTime")) <= interval) {
        answerFullscreen(false);
        return;
    }
    // A strategy of 0 switches the location off, and a missing entry leaves it on.
    if (auto it = placement->find("strategy");
        it != placement->end() && DynamicValue::toInt(*it) == 0) {
        answerFullscreen(false);
        return;
    }
    // On the first launch such a placement is refused, and the pause starts again from now.
    // Another location asked shortly afterwards is then held back by the interval as well, so the
    // change is saved at once.
    if (auto it = placement->find("notonfirst");
        it != placement->end() && DynamicValue::toBool(*it)) {
        auto r = recordSlot();
        if (r && r->value("firstlaunch", false) == true) {
            r->set("lastFullscreenAdTime", now);
            saveData();
            answerFullscreen(false);
            return;
        }
    }
    const auto networks = placement->find("networks");
    if (networks == placement->end() || !networks->is_array() || networks->empty()) {
        answerFullscreen(false);
        return;
    }
    // Draws one of the inner lists at random; the codes in it are then tried in order. A drawn
    // entry that is not a list leaves no codes, and showFSAdNetworks answers that with false.
    const auto& drawn =
        (*networks)[std::size_t(RandomUtil::generateRandom(0, std::int32_t(networks->size())))];
    std::vector<std::string> list;
    if (drawn.is_array())
        for (const auto& code : drawn)
            list.push_back(DynamicValue::toText(code));
    // The flag and the timer of an earlier request are cleared before a new timer is set, or the
    // old timer could end the new request. The timer is set before the provider is asked, so an ad
    // that is ready at once finds it and stops it.
    sFSTimeoutFlag = false;
    stopFullscreenTimeout();
    if (auto* timers = adTimers())
        sFSTimout = timers->setTimeout(timeout, [] {
            // The id is forgotten first because the timer has already fired. The flag makes the
            // ready listener ignore an ad that loads after the caller has been told false.
            sFSTimout.reset();
            sFSTimeoutFlag = true;
            answerFullscreen(false);
        });
    showFSAdNetworks(location, std::move(list));
}

// Takes codes from the front and skips those it can't serve. With "en", "is", "is" the first is
// skipped, the second is asked and the third is kept in sFSRemaining; a load failure calls this
// method again with that rest. When the list is used up, the timeout is stopped and the caller
// gets false.
void DIZeroroRezor::showFSAdNetworks(const std::string& location, std::vector<std::string> list) {
    while (!list.empty()) {
        const std::string code = list.front();
        list.erase(list.begin());
        if (code != "is" || !sAdsProvider)
            continue;  // a network this build does not carry
        sFSShowFlag = true;
        sFSLocation = location;
        sFSRemaining = std::move(list);
        auto& p = *sAdsProvider;
        const void* owner = &kFullscreenListener;
        // The pause to the next ad is counted from the moment this one appears, not from its
        // close. The load failure listener is removed here, so a failure reported after the ad has
        // appeared does not start the next network.
        p.addEventListener(AdEvent::INTERSTITIAL_SHOWN, owner, [](platform::display::Event&) {
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_SHOWN, &kFullscreenListener);
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_FAILED, &kFullscreenListener);
            sFSShowFlag = true;
            stopFullscreenTimeout();
            setRecord("lastFullscreenAdTime", nowMs());
            saveData();
        });
        // The caller gets its answer when the ad is closed, so the game goes on only after the
        // player is back from it.
        p.addEventListener(AdEvent::INTERSTITIAL_CLOSED, owner, [](platform::display::Event&) {
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_CLOSED, &kFullscreenListener);
            answerFullscreen(sFSShowFlag);
            sFSShowFlag = false;
        });
        // The close listener is removed as well, so a close event that follows the failed display
        // is not taken for a finished ad.
        p.addEventListener(AdEvent::INTERSTITIAL_SHOW_FAILED, owner, [](platform::display::Event&) {
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_SHOW_FAILED,
                                              &kFullscreenListener);
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_CLOSED, &kFullscreenListener);
            answerFullscreen(false);
        });
        p.addEventListener(
            AdEvent::INTERSTITIAL_READY_TO_SHOW, owner, [](platform::display::Event&) {
                sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_READY_TO_SHOW,
                                                  &kFullscreenListener);
                if (sFSTimeoutFlag)
                    return;  // the caller was answered already; the ad stays loaded for the next
                // From here on the time limit no longer applies, as it covers loading and not
                // watching. The start callback is called before the ad is shown, and through a
                // copy, so it may replace the stored one while it runs.
                stopFullscreenTimeout();
                if (auto startShow = _rewardedAdsStartShowCallback)
                    startShow();
                sAdsProvider->showInterstitial();
            });
        p.addEventListener(AdEvent::INTERSTITIAL_FAILED, owner, [](platform::display::Event&) {
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_SHOWN, &kFullscreenListener);
            sAdsProvider->removeEventListener(AdEvent::INTERSTITIAL_FAILED, &kFullscreenListener);
            showFSAdNetworks(sFSLocation, std::move(sFSRemaining));
        });
        // Comes after the listeners are in place, because an event sent during this call would
        // otherwise be missed. The loop ends here, and any further network is tried from the
        // failure listener.
        p.startShowInterstitial(location);
        return;
    }
    stopFullscreenTimeout();
    answerFullscreen(false);
}

void DIZeroroRezor::disableFSAds() {
    sFullscreenAdStrategy = NO_ADS;
}

// ---- rewarded ads ---------------------------------------------------------------------------
bool DIZeroroRezor::isRewardedAdAvailable(bool defaultToRegular) {
    if (double(nowMs() - recordMs("lastRewardedTime")) > DELAY_BETWEEN_REWARDED_VIDEO * 1000.0 &&
        sAdsProvider)
        return sAdsProvider->rewardedVideoAvailable() ||
               (defaultToRegular && sAdsProvider->interstitialReady());
    return sAdsProvider != nullptr;
}

// Outcome 0 completes, 1 is incomplete, and any other number fails. The three callbacks are moved
// out and cleared before one of them is called, so a request ends once and the callback may start
// another rewarded ad without its new callbacks being wiped.
void DIZeroroRezor::finishRewarded(int outcome) {
    auto complete = std::move(_rewardedVideoCompleteCallback);
    auto incomplete = std::move(_rewardedVideoCanceledCallback);
    auto failed = std::move(_rewardedVideoFailedCallback);
    _rewardedVideoCompleteCallback = _rewardedVideoCanceledCallback = _rewardedVideoFailedCallback =
        nullptr;
    const auto& call = outcome == 0 ? complete : outcome == 1 ? incomplete : failed;
    if (call)
        call();
}

// Raises and saves the count that showRewardedAd compares with sMaxRewInts, which is how a player
// moves from interstitials to rewarded videos, even across launches.
void DIZeroroRezor::countRewardedRequest() {
    auto r = recordSlot();
    if (!r)
        return;
    r->set("rewardedCount", DynamicValue::toInt(r->value("rewardedCount", 0)) + 1);
    saveData();
}

void DIZeroroRezor::showRewardedAd(std::function<void()> onComplete,
                                   std::function<void()> onIncomplete,
                                   std::function<void()> onFailed,
                                   std::function<void()> onStartShow, bool defaultToRegular) {
    if (!sAdsProvider) {
        if (onFailed)
            onFailed();
        return;
    }
    // Run just in the branches that start an ad. A refused request so leaves the stored callbacks
    // alone, and its own onFailed has not been moved away and can still be called.
    auto store = [&] {
        _rewardedVideoCompleteCallback = std::move(onComplete);
        _rewardedVideoCanceledCallback = std::move(onIncomplete);
        _rewardedVideoFailedCallback = std::move(onFailed);
        _rewardedStartShowCallback = std::move(onStartShow);
    };
    auto r = recordSlot();
    const std::int32_t count = r ? DynamicValue::toInt(r->value("rewardedCount", 0)) : 0;
    // The first sMaxRewInts requests use an interstitial, later ones a video. With a limit of 2,
    // counts 0 and 1 give an interstitial; from 2 on a loaded video is used, without one an
    // interstitial if defaultToRegular is set, and otherwise the request fails.
    if (count < sMaxRewInts) {
        store();
        runRewardedInterstitial();
    } else if (sAdsProvider->rewardedVideoAvailable()) {
        store();
        runRewardedVideo();
    } else if (defaultToRegular) {
        store();
        runRewardedInterstitial();
    } else if (onFailed) {
        onFailed();
    }
}

void DIZeroroRezor::runRewardedInterstitial() {
    // Rewards the player for an ordinary interstitial. Closing it counts as completed, since this
    // kind of ad reports no early end, so the outcomes here are 0 and 2. A separate owner key
    // keeps these listeners from replacing those of showFSAdNetworks.
    sFSShowFlag = false;
    auto& p = *sAdsProvider;
    const void* owner = &kRewardedInterstitialListener;
    auto stop = [](const char* type) {
        sAdsProvider->removeEventListener(type, &kRewardedInterstitialListener);
    };
    p.addEventListener(AdEvent::INTERSTITIAL_READY_TO_SHOW, owner,
                       [stop](platform::display::Event&) {
                           stop(AdEvent::INTERSTITIAL_READY_TO_SHOW);
                           if (auto startShow = _rewardedStartShowCallback)
                               startShow();
                           sAdsProvider->showInterstitial();
                       });
    // Counted when the ad appears, so a failed load does not use up one of the first requests;
    // runRewardedVideo counts as soon as it asks.
    p.addEventListener(AdEvent::INTERSTITIAL_SHOWN, owner, [stop](platform::display::Event&) {
        stop(AdEvent::INTERSTITIAL_SHOWN);
        countRewardedRequest();
        sFSShowFlag = true;
    });
    p.addEventListener(AdEvent::INTERSTITIAL_CLOSED, owner, [stop](platform::display::Event&) {
        stop(AdEvent::INTERSTITIAL_CLOSED);
        sFSShowFlag = false;
        finishRewarded(0);
    });
    // The close listener goes too, so that a following close event can't report a reward after the
    // failure.
    p.addEventListener(AdEvent::INTERSTITIAL_SHOW_FAILED, owner, [stop](platform::display::Event&) {
        stop(AdEvent::INTERSTITIAL_SHOW_FAILED);
        stop(AdEvent::INTERSTITIAL_CLOSED);
        finishRewarded(2);
    });
    // After a failed load none of the other events is expected for this request, so the five
    // listeners are removed together. One left behind could react to an interstitial that another
    // request shows.
    p.addEventListener(AdEvent::INTERSTITIAL_FAILED, owner, [stop](platform::display::Event&) {
        for (const char* type : {AdEvent::INTERSTITIAL_READY_TO_SHOW, AdEvent::INTERSTITIAL_SHOWN,
                                 AdEvent::INTERSTITIAL_CLOSED, AdEvent::INTERSTITIAL_SHOW_FAILED,
                                 AdEvent::INTERSTITIAL_FAILED})
            stop(type);
        finishRewarded(2);
    });
    p.startShowInterstitial(REWARDED_PLACEMENT);
}

void DIZeroroRezor::runRewardedVideo() {
    auto& p = *sAdsProvider;
    const void* owner = &kRewardedVideoListener;
    // Rewarded, cancelled and failed exclude each other. The first to arrive removes all three
    // listeners, so a video has one outcome.
    auto stopOutcomes = [] {
        for (const char* type : {AdEvent::REWARDED_VIDEO_REWARDED, AdEvent::REWARDED_VIDEO_CANCELED,
                                 AdEvent::REWARDED_VIDEO_FAILED})
            sAdsProvider->removeEventListener(type, &kRewardedVideoListener);
    };
    p.addEventListener(AdEvent::REWARDED_VIDEO_START_SHOW, owner, [](platform::display::Event&) {
        if (auto startShow = _rewardedStartShowCallback)
            startShow();
    });
    p.addEventListener(AdEvent::REWARDED_VIDEO_REWARDED, owner,
                       [stopOutcomes](platform::display::Event&) {
                           stopOutcomes();
                           const std::int64_t now = nowMs();
                           // A completed video also restarts the pause for full-screen ads, so the
                           // player does not get one right after it. The second time feeds the
                           // check for days without a reward in showFullscreenAd.
                           setRecord("lastFullscreenAdTime", now);
                           setRecord("lastRewardedTime", now);
                           saveData();
                           finishRewarded(0);
                       });
    p.addEventListener(AdEvent::REWARDED_VIDEO_CANCELED, owner,
                       [stopOutcomes](platform::display::Event&) {
                           stopOutcomes();
                           finishRewarded(1);
                       });
    p.addEventListener(AdEvent::REWARDED_VIDEO_FAILED, owner,
                       [stopOutcomes](platform::display::Event&) {
                           stopOutcomes();
                           finishRewarded(2);
                       });
    p.showRewardedVideo();
    countRewardedRequest();  // counted when asked, before any outcome
}

// ---- the banner -----------------------------------------------------------------------------
void DIZeroroRezor::showNativeBannerAd(const platform::display::Rectangle& rect) {
    // Paid games, switched-off banners, a missing connection and paying players end the call
    // before the rectangle is stored, so such a request is not repeated later by
    // showWaitingBanners.
    if (isPaid() || sBannerAdStrategy == NO_ADS)
        return;
    if (!hasInternetConnection())
        return;
    if (auto r = recordSlot(); r && r->value("payinguser", false) == true)
        return;
    // Rectangle and visibility are kept before the gate is checked, because showWaitingBanners
    // needs both to show the banner once the configuration is there.
    sBannerRect = rect;
    sBannerVisible = true;
    if (!sAdConfigReady) {
        sNativeBannerWaiting = true;
        return;
    }
    // The provider knows top and bottom, not a rectangle: y exactly 0, as in BANNERAD_TOP_RECT,
    // means top, and another value means bottom. Size and x are not passed on.
    if (sAdsProvider)
        sAdsProvider->showBanner(rect.y == 0 ? ads::AdsProviderBannerPosition::TOP
                                             : ads::AdsProviderBannerPosition::BOTTOM);
}

void DIZeroroRezor::hideNativeBannerAd() {
    // Clearing this also calls off a banner that still waits for the configuration, since
    // showWaitingBanners tests it.
    sBannerVisible = false;
    if (sAdsProvider)
        sAdsProvider->hideBanner();
}

// Besides hiding the banner this drops the waiting request and its rectangle. A later remote
// bannerAds value can set the strategy again; for a paid game the check in showNativeBannerAd
// still holds.
void DIZeroroRezor::disableBannerAds() {
    sBannerAdStrategy = NO_ADS;
    hideNativeBannerAd();
    sNativeBannerWaiting = false;
    sBannerRect.reset();
}

void DIZeroroRezor::resetAdsForTests() {
    sAdConfigReady = false;
    sFullscreenAdStrategy = SHOW_ADS;
    sBannerAdStrategy = SHOW_ADS;
    sFSAdStrategy = builtInStrategy();
    sPromoGames.clear();
    sPromoIDs.clear();
    sShowHiddenIAPs = false;
    sMaxRewInts = 0;
    sNoRewDays = 365;
    sNoRewInterval = 180;
    sNextLevelsVersion.reset();
    consentVersion.clear();
    sAdsProvider.reset();
    sFSAdContinueCallback = nullptr;
    _rewardedAdsStartShowCallback = nullptr;
    sAdWaiting.reset();
    // Needs the test's timers to cancel a pending timeout, so the timers are released at the very
    // end of this method.
    stopFullscreenTimeout();
    sFSTimeoutFlag = false;
    sFSShowFlag = false;
    sFSRemaining.clear();
    _rewardedVideoCompleteCallback = _rewardedVideoCanceledCallback = _rewardedVideoFailedCallback =
        nullptr;
    _rewardedStartShowCallback = nullptr;
    sBannerVisible = false;
    sNativeBannerWaiting = false;
    sBannerRect.reset();
    sBannerTappedCallback = nullptr;
    sPurchaseInProgress = nullptr;
    sLevelsDownloader = nullptr;
    comeBackReschedules = 0;
    policyUpdateRequests = 0;
    testTimers() = nullptr;
}

// ==== notifications ========================================================================
// Sections: set-up; permission and registration; the come-back series and custom ones.

#include "platform/notifications/NotificationServices.h"

namespace {
using platform::notifications::Authorisation;
using platform::notifications::NotificationServices;
using PushEvent = platform::notifications::PushNotificationService::Event;

// Gives null JSON when the block is missing or not an object, so callers need one is_object test
// before they read from it.
nlohmann::ordered_json notificationsBlock(const nlohmann::ordered_json* config) {
    if (!config || !config->contains("notifications"))
        return nullptr;
    const auto& block = (*config)["notifications"];
    return block.is_object() ? block : nlohmann::ordered_json();
}
}  // namespace

// ---- set-up -------------------------------------------------------------------------------
void DIZeroroRezor::initNotifications() {
    // The services are set up once per process; a later init (a test's) finds them ready.
    if (sNotificationsInitialised)
        return;
    sNotificationsInitialised = true;
    auto local = NotificationServices::local();
    auto push = NotificationServices::push();
    // Listeners are added before the set-up calls, so an event sent while a service is being set
    // up is not lost. The two empty ones take notifications without acting on them.
    if (local) {
        local->addNotificationListener([](const auto&) {});
        local->addSelectedListener([](const auto&) {});
        local->setUp(NOTIFICATION_CHANNEL_ID, NOTIFICATION_CHANNEL_NAME);
    }
    if (push) {
        push->addListener([](PushEvent event, const std::string& text) {
            // Failures keep the token as it was; this game gives no received handler.
            if (event == PushEvent::RegistrationSucceeded || event == PushEvent::RegistrationChanged)
                onPushToken(text);
        });
        if (push->supports("fcm"))
            push->setUp("fcm", true, {NOTIFICATION_CHANNEL_ID, NOTIFICATION_CHANNEL_NAME, PUSH_SOUND});
    }
    // Registers when permission is already there and does not ask for it; asking is left to
    // tryToAskNotificationsAuthorisation. Both services have to exist for this.
    if (local && push && local->authorisationStatus() == Authorisation::Authorised)
        local->registerService();
}

// An empty token is ignored, so a good one that was stored earlier is not overwritten.
void DIZeroroRezor::onPushToken(const std::string& token) {
    auto r = recordSlot();
    if (!r || token.empty())
        return;
    r->set("deviceToken", token);
    saveData();
}

// ---- permission and registration ----------------------------------------------------------
void DIZeroroRezor::tryToAskNotificationsAuthorisation() {
    auto local = NotificationServices::local();
    auto push = NotificationServices::push();
    const auto block = notificationsBlock(sConfig);
    const bool autoregister = block.is_object() && block.value("autoregister", false) == true;
    // A player who has already given permission is registered whatever autoregister says; that
    // setting controls asking. The two checks below act when nothing has been decided yet, so a
    // player who refused is not asked again.
    if (push && push->authorisationStatus() == Authorisation::Authorised)
        push->registerService();
    if (local && autoregister && local->authorisationStatus() == Authorisation::NotDetermined)
        registerForNotifications();
    if (push && autoregister && push->authorisationStatus() == Authorisation::NotDetermined)
        registerForNotifications();
}

void DIZeroroRezor::registerForNotifications() {
    // Takes either service, as both have the same calls. It registers with permission, asks when
    // undecided and leaves a refusal alone.
    auto act = [](auto& service) {
        switch (service->authorisationStatus()) {
            case Authorisation::Authorised:
                service->registerService();
                break;
            case Authorisation::NotDetermined:
                service->requestAuthorisation();
                break;
            case Authorisation::Denied:
                break;
        }
    };
    if (auto local = NotificationServices::local()) {
        // The listener is stored in the service itself. Holding a shared pointer there would make
        // the service keep itself alive, so a weak one is taken and locked when the answer comes.
        // The listener is added before act asks, so a quick answer is not missed.
        const std::weak_ptr<platform::notifications::LocalNotificationService> weak = local;
        local->addAuthorisationListener([weak](Authorisation a) {
            auto service = weak.lock();
            if (!service || a != Authorisation::Authorised)
                return;
            service->registerService();
            // Permission for local notifications may cover push as well, so push is registered
            // here if its own status says it is allowed.
            if (auto push = NotificationServices::push();
                push && push->authorisationStatus() == Authorisation::Authorised)
                push->registerService();
        });
        act(local);
    }
    if (auto push = NotificationServices::push()) {
        const std::weak_ptr<platform::notifications::PushNotificationService> weak = push;
        push->addAuthorisationListener([weak](Authorisation a) {
            if (auto service = weak.lock(); service && a == Authorisation::Authorised)
                service->registerService();
        });
        act(push);
    }
}

bool DIZeroroRezor::isRegisteredForNotifications() {
    auto local = NotificationServices::local();
    return local && local->authorisationStatus() == Authorisation::Authorised;
}

// seedMissing stores null until a token arrives; that and a value of another type are answered as
// nullopt.
std::optional<std::string> DIZeroroRezor::getPushDeviceToken() {
    auto r = recordSlot();
    if (!r)
        return std::nullopt;
    const auto token = r->value("deviceToken", nullptr);
    if (!token.is_string())
        return std::nullopt;
    return token.get<std::string>();
}

// ---- the come-back series and custom ones -------------------------------------------------
void DIZeroroRezor::scheduleNotifications() {
    auto local = NotificationServices::local();
    const auto block = notificationsBlock(sConfig);
    if (!local || !block.is_object())
        return;
    // Entries belong together by position: day i uses text i and the id NOT_INVITATION + i. The
    // fixed ids are what let a new series replace the one before it.
    const auto days = block.value("days", nlohmann::ordered_json::array());
    const auto texts = block.value("texts", nlohmann::ordered_json::array());
    const auto titleValue = block.value("title", nlohmann::ordered_json(""));
    const std::string title = titleValue.is_string() ? titleValue.get<std::string>() : "";
    if (!days.is_array())
        return;
    // A configuration is outside input: the series stays within the day ids a phone keeps.
    constexpr std::size_t MAX_DAYS = 64;
    constexpr std::int64_t DAY_MS = 24 * 3600 * 1000LL;
    const std::int64_t now = nowMs();
    // Each one replaces the pending one of its id; the series goes to the service at once.
    std::vector<platform::notifications::LocalNotification> series;
    for (std::size_t i = 0; i < days.size() && i < MAX_DAYS; ++i) {
        const int id = NOT_INVITATION + int(i);
        // A day must be a whole number from 0 to 3660. The type is tested first because reading
        // the number from a text would throw.
        const bool valid = days[i].is_number_integer() && days[i].get<std::int64_t>() >= 0 &&
                           days[i].get<std::int64_t>() <= 3660;
        // An unusable entry cancels the notification of its id, or one from an earlier series
        // would still appear.
        if (!valid) {
            local->cancel(id);
            continue;
        }
        const std::int64_t day = days[i].get<std::int64_t>();
        // Calendar days keep the local time of day across a daylight-saving change.
        std::time_t t = static_cast<std::time_t>(now / 1000);
        std::tm local_tm{};
        localtime_r(&t, &local_tm);
        // mktime turns an overflowing day into the right month: day 29 plus 3 in a 30 day month is
        // 32 and becomes day 2 of the next. The value -1 makes it find out for itself whether
        // summer time holds on that day; keeping the present setting could shift the hour.
        local_tm.tm_mday += int(day);
        local_tm.tm_isdst = -1;
        const std::time_t when = std::mktime(&local_tm);
        // If mktime gives no time, whole days of 24 hours are added. In the normal case now % 1000
        // puts back the milliseconds lost in the division: 5250 ms gives second 5 and then 5250
        // again for day 0.
        const std::int64_t at = when == std::time_t(-1) ? now + day * DAY_MS
                                                        : std::int64_t(when) * 1000 + now % 1000;
        platform::notifications::LocalNotification n;
        n.id = id;
        n.fireAtMs = at;
        n.title = title;
        // A missing text or one of another type leaves the body empty, and the notification is
        // still scheduled.
        n.body = texts.is_array() && i < texts.size() && texts[i].is_string()
                     ? texts[i].get<std::string>()
                     : "";
        n.smallIcon = NOTIFICATION_SMALL_ICON;
        n.largeIcon = NOTIFICATION_LARGE_ICON;
        n.sound = NOTIFICATION_SOUND;
        series.push_back(std::move(n));
    }
    local->scheduleAll(series);
}

void DIZeroroRezor::scheduleCustomNotification(std::int64_t dateMs, const std::string& title,
                                               const std::string& message, const std::string&,
                                               int id) {
    auto local = NotificationServices::local();
    if (!local)
        return;
    // Cancelling first makes sure at most one notification with this id is pending. The unnamed
    // text parameter is not used.
    local->cancel(id);
    platform::notifications::LocalNotification n;
    n.id = id;
    n.fireAtMs = dateMs;
    n.title = title;
    n.body = message;
    n.largeIcon = NOTIFICATION_LARGE_ICON;
    n.sound = NOTIFICATION_SOUND;
    local->schedule(n);
}

void DIZeroroRezor::cancelCustomNotification(int id) {
    if (auto local = NotificationServices::local())
        local->cancel(id);
}

void DIZeroroRezor::cancelAllNotifications() {
    if (auto local = NotificationServices::local())
        local->cancelAll();
}

// ==== privacy policy and consent ===========================================================
// Sections: alert texts; the policy alerts; the consent answer and its version; pages.

namespace {
std::shared_ptr<platform::device::AlertService>& alertSlot() {
    struct Slot {
        std::shared_ptr<platform::device::AlertService> s;
    };
    return platform::core::ServiceContext::current().get<Slot>().s;
}
// A service given to setAlertService is used for the policy alerts; with none set they go to the
// same service as showAlert.
std::shared_ptr<platform::device::AlertService> alerts() {
    if (!alertSlot())
        return platform::device::SdlAlertService::sharedPointer();
    return alertSlot();
}
// Reduces a language tag to what the text tables compare with: "pt-BR" becomes "pt" and "DE"
// becomes "de". An empty tag stays empty and ends in the English texts.
std::string twoLetters(const std::string& lang) {
    std::string l = lang.substr(0, 2);
    for (auto& c : l)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return l;
}
}  // namespace

// ---- alert texts --------------------------------------------------------------------------
DIZeroroRezor::AlertTexts DIZeroroRezor::acceptAlertTexts(const std::string& lang) {
    // The order of the buttons is part of the behaviour: showPPAccept takes 1 as confirmed, 2 as
    // the terms and 3 as the privacy policy. A new translation has to keep it. Languages not
    // listed get English.
    const std::string l = twoLetters(lang);
    if (l == "nl")
        return {"Belangrijk",
                "Bevestig dat u ouder bent dan zestien jaar en de Servicevoorwaarden en het "
                "Privacybeleid van Quillbury hebt gelezen, begrepen en geaccepteerd.",
                {"Bevestigen", "Servicevoorwaarden", "Privacybeleid"}};
    if (l == "de")
        return {"Wichtig",
                "Bitte bestätige, dass du über sechzehn Jahre alt bist und die "
                "Nutzungsbedingungen und Datenschutzbestimmungen von Quillbury gelesen, "
                "verstanden und akzeptiert hast.",
                {"Bestätigen", "Nutzungsbedingungen", "Datenschutzrichtlinie"}};
    if (l == "fr")
        return {"Important",
                "Veuillez confirmer que vous avez plus de seize ans et que vous avez lu, compris "
                "et accepté les conditions d'utilisation et la politique de termes de service de "
                "Quillbury.",
                {"Confirmer", "Termes de service", "Politique de Confidentialité"}};
    if (l == "es")
        return {"Importante",
                "Confirma que tienes más de dieciséis años y que has leído, entendido y aceptado "
                "las Condiciones de servicio y la Política de privacidad de Quillbury.",
                {"Confirmar", "Condiciones de servicio", "Política de privacidad"}};
    if (l == "pt")
        return {"Importante",
                "Confirme se você tem mais de dezesseis anos, se leu, entendeu e aceitou os "
                "Termos de serviço e as Política de Privacidade do Quillbury.",
                {"Confirme", "Termos de serviço", "Política de Privacidade"}};
    if (l == "it")
        return {"Importante",
                "Conferma di aver compiuto 16 anni e di aver letto e accettato le condizioni di "
                "servizio e la politica sulla privacy di Quillbury.",
                {"Confermare", "Condizioni di servizio", "Informativa sulla privacy"}};
    return {"Important",
            "Please confirm that you're over the age of sixteen and have read, understood and "
            "accepted Quillbury's Terms of Service and Privacy Policy.",
            {"Confirm", "Terms of Service", "Privacy Policy"}};
}

DIZeroroRezor::AlertTexts DIZeroroRezor::updatedAlertTexts(const std::string& lang) {
    // The first button opens the policy and the second just closes; showPPUpdated relies on this
    // order.
    const std::string l = twoLetters(lang);
    if (l == "nl")
        return {"Belangrijk", "Ons privacybeleid is bijgewerkt.", {"Privacybeleid", "OK"}};
    if (l == "de")
        return {"Wichtig", "Unsere Datenschutzrichtlinie wurde aktualisiert.",
                {"Datenschutzrichtlinie", "OK"}};
    if (l == "fr")
        return {"Important", "Notre politique de confidentialité a été mise à jour.",
                {"Politique de Confidentialité", "OK"}};
    if (l == "es")
        return {"Importante", "Nuestra política de privacidad fue actualizada.",
                {"Política de privacidad", "OK"}};
    if (l == "pt")
        return {"Importante", "Nossa Política de Privacidade foi atualizada.",
                {"Política de Privacidade", "OK"}};
    if (l == "it")
        return {"Importante", "La nostra politica sulla privacy è stata aggiornata.",
                {"Informativa sulla privacy", "OK"}};
    return {"Important", "Our Privacy Policy has been updated.", {"Privacy Policy", "OK"}};
}

DIZeroroRezor::AlertTexts DIZeroroRezor::settingsAlertTexts(const std::string& lang) {
    // The first button reads the policy and the second changes the consent; showPrivacySettings
    // tests for 2.
    const std::string l = twoLetters(lang);
    if (l == "nl")
        return {"Privacy instellingen",
                "Lees ons Privacybeleid of wijzig of herroep uw toestemming voor "
                "gepersonaliseerde advertenties.",
                {"Lees Privacybeleid", "Toestemming wijzigen/intrekken"}};
    if (l == "de")
        return {"Datenschutzeinstellungen",
                "Lesen Sie unsere Datenschutzrichtlinie oder ändern oder widerrufen Sie Ihre "
                "Zustimmung für personalisierte Anzeigen.",
                {"Lesen Sie die Datenschutzrichtlinie", "Zustimmung ändern/widerrufen"}};
    if (l == "fr")
        return {"Paramètres de confidentialité",
                "Lisez notre politique de confidentialité ou modifiez ou révoquez votre "
                "consentement pour les annonces personnalisées.",
                {"Lire la politique de confidentialité", "Modifier/révoquer le consentement"}};
    if (l == "es")
        return {"Anuncios personalizados",
                "Lea nuestra política de privacidad o cambie o revoque su consentimiento para "
                "anuncios personalizados.",
                {"Lea la política de privacidad", "Cambiar/revocar consentimiento"}};
    if (l == "pt")
        return {"Configurações de privacidade",
                "Leia nossa Política de Privacidade ou altere ou revogue seu consentimento para "
                "anúncios personalizados.",
                {"Leia a Política de Privacidade", "Alterar/revogar consentimento"}};
    if (l == "it")
        return {"Impostazioni della privacy",
                "Leggi la nostra politica sulla privacy o modifica o revoca il tuo consenso per "
                "gli annunci personalizzati.",
                {"Leggi l'informativa sulla privacy", "Modifica/Revoca consenso"}};
    return {"Privacy Settings",
            "Read our Privacy Policy or change or revoke your consent for personalized ads.",
            {"Read Privacy Policy", "Change/Revoke Consent"}};
}

std::string DIZeroroRezor::alertLanguage() {
    auto facts = platform::device::DeviceFacts::shared();
    if (!facts || facts->preferredLanguages().empty())
        return "";
    return facts->preferredLanguages().front();
}

void DIZeroroRezor::setAlertService(std::shared_ptr<platform::device::AlertService> service) {
    alertSlot() = std::move(service);
}

// ---- the policy alerts --------------------------------------------------------------------
bool DIZeroroRezor::isPPAccepted() {
    auto r = recordSlot();
    return r && r->value("pptosAccepted", false) == true;
}

void DIZeroroRezor::showPolicyAlert(const AlertTexts& texts, std::function<void(int)> onClose) {
    auto service = alerts();
    if (!service || !service->isSupported())
        return;
    platform::device::AlertRequest request{texts.title, texts.message, texts.buttons, false};
    service->show(request, [onClose = std::move(onClose)](int index) {
        if (onClose)
            onClose(index + 1);  // the platform counts from 0, the game from 1
    });
}

// Builds a number of the form year, month, day, in UTC: 0 ms gives 1970 * 10000 + 1 * 100 + 1 =
// 19700101. tm counts years from 1900 and months from 0, hence the additions. Such numbers sort
// like the days they stand for, so they can be compared directly with ppDate.
std::int64_t DIZeroroRezor::utcDateNumber(std::int64_t msSinceEpoch) {
    std::time_t t = static_cast<std::time_t>(msSinceEpoch / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return std::int64_t(utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

void DIZeroroRezor::showPPAccept(std::function<void()> acceptedHandler) {
    // The handler is stored even when a dialog is already open, so the latest caller hears of the
    // acceptance and no second dialog appears.
    sPPAcceptedHandler = std::move(acceptedHandler);
    if (sPPDialogVisible)
        return;
    sPPDialogVisible = true;
    showPolicyAlert(acceptAlertTexts(alertLanguage()), [](int option) {
        // Cleared before the answer is handled, so the handler may open another policy dialog.
        // Reading the terms or the policy closes this one without acceptance: the record stays as
        // it was, and the caller has to ask again.
        sPPDialogVisible = false;
        if (option == 1) {
            if (auto r = recordSlot()) {
                r->set("pptosAccepted", true);
                r->set("ppAcceptedDate", utcDateNumber(nowMs()));
            }
            saveData();
            if (auto handler = sPPAcceptedHandler)
                handler();
        } else if (option == 2) {
            openTerms();
        } else if (option == 3) {
            openPrivacyPolicy();
        }
    });
}

void DIZeroroRezor::showPPUpdated() {
    if (sPPDialogVisible)
        return;
    sPPDialogVisible = true;
    showPolicyAlert(updatedAlertTexts(alertLanguage()), [](int option) {
        sPPDialogVisible = false;
        // Both buttons count as acceptance. Copying ppDate as the accepted date makes the two
        // equal, which ends the reminders from onActivate until a later policy date arrives.
        if (auto r = recordSlot()) {
            r->set("pptosAccepted", true);
            r->set("ppAcceptedDate", r->value("ppDate", 0));
        }
        saveData();
        if (option == 1)
            openPrivacyPolicy();
    });
}

void DIZeroroRezor::showPrivacySettings(std::function<void(bool)> consentHandler) {
    showPolicyAlert(settingsAlertTexts(alertLanguage()), [consentHandler](int option) {
        // Option 2 without a handler opens the policy page, like the other answers, so the tap
        // still has a visible effect.
        if (option == 2 && consentHandler)
            consentHandler(true);
        else
            openPrivacyPolicy();
    });
}

// ---- the consent answer and its version ---------------------------------------------------
bool DIZeroroRezor::isConsentVersionChanged(const std::string& saved, const std::string& remote) {
    // Without a saved or a remote version there is nothing to compare, and the answer is that it
    // changed, which makes isConsentAsked ask again.
    if (saved.empty() || remote.empty())
        return true;
    // Cuts the text at its dots and keeps empty parts: "1.2" gives two parts, "1..2" gives three,
    // and a text without a dot gives one.
    auto split = [](const std::string& v) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            const auto dot = v.find('.', start);
            parts.push_back(v.substr(start, dot == std::string::npos ? dot : dot - start));
            if (dot == std::string::npos)
                return parts;
            start = dot + 1;
        }
    };
    const auto a = split(saved), b = split(remote);
    // A different number of parts is a change in itself, as "1.2" against "1.2.0", and it keeps
    // the loop below within both lists. With equal counts, "1.2" to "1.3" is a change and "1.3" to
    // "1.2" is not.
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (b[i] > a[i])  // as text: "10" < "9"
            return true;
    return false;
}

// Needs both a stored answer and a consent version that has not moved on since. While
// consentVersion is empty the result is false even with an answer on record.
bool DIZeroroRezor::isConsentAsked() {
    auto r = recordSlot();
    if (!r || !r->has("eabTCF"))
        return false;
    const auto saved = r->value("eabTCFVersion", nullptr);
    return !isConsentVersionChanged(saved.is_string() ? saved.get<std::string>() : "",
                                    consentVersion);
}

namespace {
void saveConsent(bool answer, const std::function<void(bool)>& handler, const std::string& version) {
    auto r = recordSlot();
    // The old answer is read before it is overwritten, because the handler should hear of changes.
    // If true is stored and the player opts in again, the handler stays silent, but the provider
    // is told and the new version is saved. A first answer, with nothing stored before, does reach
    // the handler.
    const auto before = r ? r->value("eabTCF", nullptr) : nlohmann::json();
    if (auto provider = DIZeroroRezor::adsProvider())
        provider->setConsent(answer);
    if (r) {
        r->set("eabTCF", answer);
        r->set("eabTCFVersion", version);
    }
    DIZeroroRezor::saveData();
    if (handler && !(before.is_boolean() && before.get<bool>() == answer))
        handler(answer);
}
}  // namespace

void DIZeroroRezor::consentOptIn(std::function<void(bool)> consentHandler) {
    saveConsent(true, consentHandler, consentVersion);
}

void DIZeroroRezor::consentOptOut(std::function<void(bool)> consentHandler) {
    saveConsent(false, consentHandler, consentVersion);
}

bool DIZeroroRezor::isConsentGiven() {
    auto r = recordSlot();
    return r && r->value("eabTCF", false) == true;
}

// ---- pages --------------------------------------------------------------------------------
void DIZeroroRezor::openPrivacyPolicy(const std::string&) {
    platform::device::PhoneServices::urls()->open(PRIVACY_URL);
}

void DIZeroroRezor::openTerms(const std::string&) {
    platform::device::PhoneServices::urls()->open(TOS_URL);
}

void DIZeroroRezor::resetPrivacyForTests() {
    sPPDialogVisible = false;
    sPPAcceptedHandler = nullptr;
    // Lets the next init set up notifications again, which initNotifications otherwise does once.
    sNotificationsInitialised = false;
    alertSlot().reset();
}

// ==== cross-promotion, cached files and the newer level file ================================
// Sections: helpers; promotion pictures; the promoted game; cached files; the newer level file.

#include <chrono>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"

namespace {
constexpr std::int64_t DAY_MS = 24ll * 3600 * 1000;
// Larger answers are no picture of ours.
constexpr std::size_t MAX_PROMO_PICTURE_BYTES = 8u << 20;

std::filesystem::path storageFile(const std::string& name) {
    return platform::device::DataFolder::get() / name;
}

// The file's modification time on the device clock's scale; now when the system gives none.
std::int64_t modifiedMs(const std::filesystem::path& path) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(path, ec);
    if (ec)
        return platform::core::Clock::device().nowMs();
    // The file clock may count from another start than the system clock, so the time is converted
    // before it is compared with the device clock's milliseconds. When the time can't be read, the
    // present is returned and isFresh sees an age of 0.
    const auto sys = std::chrono::file_clock::to_sys(when);
    return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

// A missing file is not fresh. The limit itself still is: 3 days means an age of up to 259200000
// ms. A file dated in the future has a negative age and counts as fresh.
bool isFresh(const std::filesystem::path& path, int days) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::int64_t age = platform::core::Clock::device().nowMs() - modifiedMs(path);
    return age <= std::int64_t(days) * DAY_MS;
}

// The size is checked before memory is taken. An empty file gives an empty list, which differs
// from nullopt for a file that is missing, too large or can't be read in full.
std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path,
                                                   std::size_t limit) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > limit)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::nullopt;
    return bytes;
}

// Writes through a temporary file beside the target, renamed at the end: a failed write
// leaves the old file (or none) and no partial one.
bool writeWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // An error here is not looked at, because without the folder the file below can't be opened,
    // and the test after close reports that.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing writes out what is still buffered, so a full disk may show up only now. The
        // stream is therefore tested after close and not straight after write.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary file lies in the same folder, for example "a.png.part" beside "a.png", so the
    // rename stays within one file system and swaps the file in a single step.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Bytes that can't be decoded are logged and give null. Callers depend on that: setPromoPicture
// removes an entry for null, and the download callback stops before writing the file.
std::shared_ptr<platform::display::Texture> decodePicture(const std::vector<std::uint8_t>& bytes) {
    platform::assets::DecodedPicture picture;
    std::string error;
    if (!platform::assets::PictureDecoder::decode(bytes, picture, error)) {
        platform::core::Log::warning("DIZeroroRezor", "a promotion picture is unusable: " + error);
        return nullptr;
    }
    return platform::display::Texture::fromPixels(picture.width, picture.height,
                                                  std::move(picture.rgba));
}

std::int32_t lastLevel() {
    const auto& data = project::app::Application::instance().data;
    return data ? data->maxLevelCount()
                : project::managers::LevelsDecodingManager::DEFAULT_LEVEL_COUNT;
}
}  // namespace

// ---- promotion pictures ---------------------------------------------------------------------
bool DIZeroroRezor::isPromoName(const std::string& game) {
    // The name becomes part of a file name and of a web path, so dots and slashes are refused:
    // "farm_2" passes, "../x" stops at its first dot. The length is limited to 100 characters.
    if (game.empty() || game.size() > 100)
        return false;
    for (const char c : game)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    return true;
}

// For the game "farm" on a phone held upright this gives "/farm_phone_portrait.jpg". It reads
// fields set by configSizes, so init has to come first.
std::string DIZeroroRezor::promoInterstitialPath(const std::string& game) {
    return "/" + game + (TABLET ? "_tablet" : "_phone") +
           (ORIENTATION == LANDSCAPE ? "_landscape" : "_portrait") + ".jpg";
}

void DIZeroroRezor::setPromoPicture(const std::string& game,
                                    std::shared_ptr<platform::display::Texture> picture,
                                    bool fullScreen) {
    auto& pictures = fullScreen ? sPromoInterstitials : sPromoImages;
    if (picture)
        pictures[game] = std::move(picture);
    else
        pictures.erase(game);
}

void DIZeroroRezor::loadPromoImages() {
    // previous catches repeats that stand next to each other. A name that returns later in the
    // list gets past it, and loadPromoPicture stops it if the picture is already in memory.
    std::string previous;
    for (const auto& game : sPromoGames) {
        // A run of one name loads once; a name unfit for a file or a path is skipped.
        if (game == previous)
            continue;
        previous = game;
        if (!isPromoName(game)) {
            platform::core::Log::warning("DIZeroroRezor", "a promoted game's name is refused");
            continue;
        }
        loadPromoPicture(game, true);
        loadPromoPicture(game, false);
    }
}

void DIZeroroRezor::loadPromoPicture(const std::string& game, bool fullScreen) {
    // Looks for a picture in memory, then in the storage folder, then in the package, and last on
    // the web. The package is tried for small pictures when nothing is stored; a stored file that
    // is too old leads to a download.
    const auto& pictures = fullScreen ? sPromoInterstitials : sPromoImages;
    if (pictures.count(game))
        return;
    // Both kinds are stored with a .png ending, though full-screen pictures are fetched as .jpg.
    // The decoder is given the bytes and not the name, so the ending does not matter to it.
    const auto stored = storageFile("promo_" + game + (fullScreen ? "_fs.png" : ".png"));
    std::error_code ec;
    std::optional<std::filesystem::path> use;
    if (std::filesystem::exists(stored, ec)) {
        if (isFresh(stored, PROMO_FRESH_DAYS))
            use = stored;
    } else if (!fullScreen) {
        const auto packaged =
            platform::assets::AssetPaths::applicationDirectory() / "assets" / (game + ".png");
        if (std::filesystem::is_regular_file(packaged, ec))
            use = packaged;
    }
    // Once a local file is chosen, the search ends here, and no download is started even if the
    // file can't be read.
    if (use) {
        if (auto bytes = readBytes(*use, MAX_PROMO_PICTURE_BYTES))
            setPromoPicture(game, decodePicture(*bytes), fullScreen);
        return;
    }
    const std::string url =
        sStaticsURL + (fullScreen ? promoInterstitialPath(game) : "/" + game + ".png");
    // The callback holds copies of the name, the kind and the path, since the reply comes after
    // this method has returned.
    platform::net::HttpClient::device()->send(
        platform::net::HttpRequest::of(platform::net::Method::Get, url),
        [game, fullScreen, stored](const platform::net::HttpResponse& reply) {
            if (!reply.ok() || reply.body.size() > MAX_PROMO_PICTURE_BYTES)
                return;
            const std::vector<std::uint8_t> bytes(reply.body.begin(), reply.body.end());
            auto picture = decodePicture(bytes);
            // Decoding comes before writing, so an answer that is no picture, such as an error
            // page, is not stored and read again at later launches.
            if (!picture)
                return;
            setPromoPicture(game, std::move(picture), fullScreen);
            if (!writeWhole(stored, reply.body))
                platform::core::Log::warning("DIZeroroRezor", "a promotion picture was not kept");
        });
}

// ---- the promoted game ----------------------------------------------------------------------
std::shared_ptr<platform::display::Texture> DIZeroroRezor::getPromoImage() {
    if (sPromoGames.empty())
        return nullptr;
    const auto count = std::int32_t(sPromoGames.size());
    // Starts at a random game and walks round the list until one has a picture. With three games
    // and start 2 the order is 2, 0, 1; back at 2 the loop stops and the result is null.
    const std::int32_t start = RandomUtil::generateRandom(0, count);
    std::int32_t at = start;
    makePromoCurrent(at);
    while (!sPromoImages.count(sPromoGame)) {
        at = (at + 1) % count;
        if (at == start)
            break;
        makePromoCurrent(at);
    }
    registerCrossPromoImpression();
    const auto it = sPromoImages.find(sPromoGame);
    return it == sPromoImages.end() ? nullptr : it->second;
}

// Sets name and store id together, so the picture, the impression and the link in openPromoGame
// belong to the same game. An index outside the list gives empty texts.
void DIZeroroRezor::makePromoCurrent(std::int32_t index) {
    const auto i = std::size_t(index);
    sPromoGame = i < sPromoGames.size() ? sPromoGames[i] : "";
    // A list of ids shorter than the games gives those games no store page.
    sPromoGameID = i < sPromoIDs.size() ? sPromoIDs[i] : "";
}

std::shared_ptr<platform::display::Texture> DIZeroroRezor::getPromoInterstitial() {
    // Uses the game that getPromoImage chose last and does not choose one itself, so without such
    // a call there is nothing to show.
    if (sPromoGames.empty() || sPromoGame.empty())
        return nullptr;
    registerCrossPromoImpression();
    const auto it = sPromoInterstitials.find(sPromoGame);
    return it == sPromoInterstitials.end() ? nullptr : it->second;
}

std::string DIZeroroRezor::promoLinkQuery() {
    const std::string game = gameId(sConfig);
    return "?pid=af_cross_promotion&af_siteid=" + platform::net::Url::encode(game) +
           "&c=" + platform::net::Url::encode(game);
}

std::string DIZeroroRezor::promoClickLink(const std::string& storeId) {
    return project::config::BackendSettings::attributionHost() + "/" +
           platform::net::Url::encode(storeId) + promoLinkQuery();
}

std::string DIZeroroRezor::promoImpressionLink(const std::string& storeId) {
    return project::config::BackendSettings::impressionHost() + "/" +
           platform::net::Url::encode(storeId) + promoLinkQuery();
}

bool DIZeroroRezor::openPromoGame() {
    // Without a store id there is no page to open, and the caller gets false, the same as when the
    // phone does not open the link.
    if (sPromoGame.empty() || sPromoGameID.empty())
        return false;
    return platform::device::PhoneServices::urls()->open(promoClickLink(sPromoGameID));
}

void DIZeroroRezor::registerCrossPromoImpression() {
    promoImpressions += 1;
    if (sPromoGameID.empty())
        return;
    // The answer and any error are of no interest.
    platform::net::HttpClient::device()->send(
        platform::net::HttpRequest::of(platform::net::Method::Get,
                                       promoImpressionLink(sPromoGameID)),
        [](const platform::net::HttpResponse&) {});
}

// ---- cached files ---------------------------------------------------------------------------
void DIZeroroRezor::cacheURL(const std::string& url, const std::string& filename,
                             int refreshDays) {
    // Only a plain name in the storage folder.
    if (filename.empty() || filename.find_first_of("/\\") != std::string::npos ||
        filename == "." || filename == "..")
        return;
    const auto path = storageFile(filename);
    // A file that is young enough is kept and nothing is requested, so repeated calls cost no
    // traffic.
    if (isFresh(path, refreshDays))
        return;
    // The level file takes its own way: takeLevelsFile checks its content before it replaces the
    // old one, while other files are stored as they arrive.
    const bool levels = filename == CACHED_LEVELS_FILE;
    // Copied now because another configuration may change sNextLevelsVersion while the request is
    // under way, and the file has to be recorded with the version it was asked for.
    const std::optional<std::int32_t> version = sNextLevelsVersion;
    platform::net::HttpClient::device()->send(
        platform::net::HttpRequest::of(platform::net::Method::Get, url),
        [path, levels, version](const platform::net::HttpResponse& reply) {
            if (!reply.ok())
                return;
            if (levels) {
                takeLevelsFile(path, reply.body, version);
                return;
            }
            if (!writeWhole(path, reply.body))
                platform::core::Log::warning("DIZeroroRezor", "a cached file was not kept");
        });
}

std::optional<std::vector<std::uint8_t>> DIZeroroRezor::getCachedFile(const std::string& filename) {
    if (filename.empty() || filename.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    return readBytes(storageFile(filename), project::managers::LevelFile::MAX_FILE_BYTES);
}

// ---- the newer level file -------------------------------------------------------------------
bool DIZeroroRezor::isUsableLevelsFile(std::string_view text, std::string* why) {
    // Three things are required: the text can be parsed, it is of the built-in kind, and it holds
    // the game's last level. If the game counts 400 levels, a file that ends at 399 is refused, as
    // it would take a level away from the player. why may be null when the caller does not need
    // the reason.
    std::string error;
    const auto file = project::managers::LevelFile::parse(text, &error);
    if (!file) {
        if (why)
            *why = error;
        return false;
    }
    const std::int32_t last = lastLevel();
    if (file->kind() != project::managers::LevelFile::Kind::BuiltIn || !file->holdsLevel(last)) {
        if (why)
            *why = "it has no level " + std::to_string(last);
        return false;
    }
    return true;
}

void DIZeroroRezor::takeLevelsFile(const std::filesystem::path& path, const std::string& text,
                                   std::optional<std::int32_t> version) {
    std::string why;
    // The order protects the levels in use: check the text, write the file, hand it to the game,
    // and record the version last. If the file is refused or can't be written, the saved version
    // stays low, and a later configuration starts the download again.
    if (!isUsableLevelsFile(text, &why)) {
        platform::core::Log::warning("DIZeroroRezor", "the downloaded level file is refused: " + why);
        return;
    }
    if (!writeWhole(path, text)) {
        platform::core::Log::warning("DIZeroroRezor", "the downloaded level file was not kept");
        return;
    }
    setCachedLevelsXML(text, true);
    if (version) {
        setRecord("levelsversion", *version);
        saveData();
    }
    sNextLevelsVersion.reset();
}

void DIZeroroRezor::setPromoListForTests(std::vector<std::string> games,
                                         std::vector<std::string> ids) {
    sPromoGames = std::move(games);
    sPromoIDs = std::move(ids);
}
// ---- sale offers ----------------------------------------------------------------------------
#include <regex>

#include "orrinFramework/util/TimeUtils.h"

namespace {
constexpr double MS_PER_DAY = 86'400'000;
constexpr double MS_PER_MINUTE = 60'000;
constexpr double MINUTES_PER_DAY = 24 * 60;
// A push offer without a cycle length runs once: its next cycle would begin this many days on.
constexpr double ONE_CYCLE_REPEAT = 10000;
constexpr std::int64_t SALE_ALERT_INTERVAL_MS = 180 * 60'000;
// Longer date texts are not dates.
constexpr std::size_t MAX_DATE_TEXT = 64;

// A number of an offer's field; NaN when absent or not a number (so no comparison holds).
double offerNumber(const nlohmann::json& offer, const char* key) {
    const auto it = offer.find(key);
    if (it == offer.end() || !(it->is_number() || it->is_string()))
        return std::nan("");
    return DynamicValue::toNumber(*it);
}

// Gives null when no lookup is set, the offer has no product text, or the lookup knows no price.
// The offer is still valid then and carries a null price.
nlohmann::json priceOf(const nlohmann::json& offer, const DIZeroroRezor::PriceLookup& lookup) {
    const auto product = offer.find("product");
    if (!lookup || product == offer.end() || !product->is_string())
        return nullptr;
    if (auto price = lookup(product->get<std::string>()))
        return *price;
    return nullptr;
}
}  // namespace

std::int32_t DIZeroroRezor::offerLevel(const nlohmann::json& offer) {
    // A missing, unreadable or non-finite level gives 0, so callers get a plain number for an
    // offer without one.
    const double level = offer.is_object() ? offerNumber(offer, "level") : std::nan("");
    return std::isfinite(level) ? DynamicValue::toInt(nlohmann::json(level)) : 0;
}

std::string DIZeroroRezor::offerProduct(const nlohmann::json& offer) {
    if (!offer.is_object())
        return {};
    const auto it = offer.find("product");
    return it != offer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool DIZeroroRezor::isPayingUser() {
    auto r = recordSlot();
    return r && DynamicValue::toBool(r->value("payinguser", false));
}

// The store counts as available as soon as a function that starts purchases has been set.
bool DIZeroroRezor::isStoreAvailable() {
    return static_cast<bool>(sPurchaseStarter);
}

std::optional<std::int64_t> DIZeroroRezor::parseOfferDate(const nlohmann::json& value) {
    // A number is taken as milliseconds since the epoch and loses its fraction. Values that are
    // not finite are refused first, because converting them to an integer is undefined.
    if (value.is_number()) {
        const double ms = value.get<double>();
        if (!std::isfinite(ms))
            return std::nullopt;
        return static_cast<std::int64_t>(ms);
    }
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > MAX_DATE_TEXT)
        return std::nullopt;
    // Groups 1 to 3 are the date, 4 to 7 the optional time and 8 the optional zone. Without a time
    // the date means midnight, and without a zone it is read as UTC. The expression is static
    // because building it is costly compared with using it.
    static const std::regex iso(
        R"(\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?)"
        R"((Z|[+-]\d{2}:?\d{2})?\s*)");
    std::smatch m;
    if (!std::regex_match(text, m, iso))
        return std::nullopt;
    // An optional group that did not match counts as 0, which gives midnight for a date alone and
    // second 0 for a time without seconds.
    const auto field = [&](int i) -> std::int64_t { return m[i].matched ? std::stoll(m[i]) : 0; };
    const std::int64_t month = field(2), day = field(3), hours = field(4), minutes = field(5),
                       seconds = field(6);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hours > 23 || minutes > 59 ||
        seconds > 59)
        return std::nullopt;
    std::int64_t ms = 0;
    if (m[7].matched) {
        std::string fraction = m[7];
        // Fills the fraction up to three digits so it can be read as milliseconds: ".5" becomes
        // "500" and not 5.
        fraction.resize(3, '0');
        ms = std::stoll(fraction);
    }
    std::int64_t instant = orrinFramework::util::TimeUtils::utcInstant(field(1), month, day, hours,
                                                                       minutes, seconds, ms);
    // A zone ahead of UTC means an earlier instant, so its offset is taken off. For 12:00 with
    // +02:30 the colon is removed, 2 * 60 + 30 = 150 minutes are subtracted, and the result is
    // 09:30 UTC. Removing the colon lets both ways of writing the zone share the same positions.
    if (m[8].matched && m[8].str() != "Z") {
        std::string zone = m[8];
        const int sign = zone[0] == '-' ? -1 : 1;
        zone.erase(std::remove(zone.begin(), zone.end(), ':'), zone.end());
        const std::int64_t zh = std::stoll(zone.substr(1, 2)), zm = std::stoll(zone.substr(3, 2));
        if (zh > 23 || zm > 59)
            return std::nullopt;
        instant -= sign * (zh * 60 + zm) * 60'000;
    }
    return instant;
}

nlohmann::json DIZeroroRezor::getPushSaleData() {
    auto r = recordSlot();
    if (!r)
        return nullptr;
    nlohmann::json offers = r->value("iappushdata");
    if (!offers.is_array() || isPayingUser())
        return nullptr;
    // The player's age in days since the first launch, with its fraction. Push offers are placed
    // on this scale and not on the calendar, so two players can see the same offer at different
    // times.
    const double d =
        (static_cast<double>(nowMs()) - static_cast<double>(recordMs("firstlaunchtime"))) /
        MS_PER_DAY;
    nlohmann::json found = nullptr;
    const std::size_t count = std::min(offers.size(), MAX_PUSH_OFFERS);
    for (std::size_t i = 0; i < count; ++i) {
        auto& offer = offers[i];
        if (!offer.is_object())
            continue;
        // The length is written into the offer itself and goes back into the record with it.
        if (!offer.contains("repeat"))
            offer["repeat"] = ONE_CYCLE_REPEAT;
        const double start = offerNumber(offer, "start");
        const double duration = offerNumber(offer, "duration");
        const double repeat = offerNumber(offer, "repeat");
        // NaN (a missing or bad field, a zero cycle) fails every comparison: not active.
        const double p = std::fmod(d - start, repeat);
        if (!(start <= d && p < duration))
            continue;
        offer["price"] = priceOf(offer, sPriceLookup);
        offer["timepassed"] = p * MINUTES_PER_DAY;
        offer["timeremaining"] = (duration - p) * MINUTES_PER_DAY;
        found = offer;
        // The first active offer in the list wins, so the order from the server is also the order
        // of preference.
        break;
    }
    // The whole list goes back into the open record, with the added cycle lengths and the active
    // offer's price and times. This method does not save it.
    r->set("iappushdata", offers);
    return found;
}

nlohmann::json DIZeroroRezor::getIAPDealData() {
    auto r = recordSlot();
    if (!r)
        return nullptr;
    nlohmann::json deal = r->value("iapsaledata");
    if (!deal.is_object())
        return nullptr;
    const auto start = parseOfferDate(deal.value("start", nlohmann::json()));
    const auto end = parseOfferDate(deal.value("end", nlohmann::json()));
    const std::int64_t now = nowMs();
    // A deal needs two readable dates and runs strictly between them; at the exact start or end it
    // is not active.
    if (!start || !end || !(*start < now && now < *end))
        return nullptr;
    // A deal without this entry is open to everyone. With false, paying players do not get it.
    const auto allUsers = deal.find("allusers");
    const bool forAll = allUsers == deal.end() || DynamicValue::toBool(*allUsers);
    if (!forAll && isPayingUser())
        return nullptr;
    deal["price"] = priceOf(deal, sPriceLookup);
    // Both times are in minutes, as in a push offer, so the result of getIAPSaleData can be used
    // without knowing which kind it is: 90 minutes after the start gives 90.
    deal["timepassed"] = static_cast<double>(now - *start) / MS_PER_MINUTE;
    deal["timeremaining"] = static_cast<double>(*end - now) / MS_PER_MINUTE;
    r->set("iapsaledata", deal);
    return deal;
}

nlohmann::json DIZeroroRezor::getIAPSaleData() {
    // An active push offer goes before the dated deal, which is looked at just when there is none.
    auto push = getPushSaleData();
    if (!push.is_null())
        return push;
    return getIAPDealData();
}

bool DIZeroroRezor::tryToShowIAPSaleDialog() {
    if (!isStoreAvailable())
        return false;
    const auto offer = getIAPSaleData();
    auto r = recordSlot();
    // At least three hours lie between two sale alerts: 180 * 60000 = 10800000 ms, and the exact
    // limit still refuses. seedMissing sets lastsale to 0, so a new player can get the first alert
    // straight away.
    if (offer.is_null() || !r || nowMs() - recordMs("lastsale") <= SALE_ALERT_INTERVAL_MS)
        return false;
    // The time is saved before the alert opens, so a second call while it is on screen, or a
    // restart soon after, does not bring another one.
    r->set("lastsale", nowMs());
    saveData();
    const std::string product = offerProduct(offer);
    // The product is copied for the callback because the offer ends with this method. The purchase
    // starter is tested again there, as it may have been removed while the alert was open.
    showAlert(DynamicValue::toText(offer.value("text", nlohmann::json(""))), "AWESOME DEAL!",
              "I want it!", "No thanks", [product](int button) {
                  if (button == 1 && sPurchaseStarter)
                      sPurchaseStarter(product);
              });
    return true;
}
