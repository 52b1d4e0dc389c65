/*
 * Holds the player's saved state in plain fields and mirrors it to one stored record. The
 * constructor opens the record, and initialize() then either stores first-launch defaults through
 * clear(true) or runs migrate() and read(). Afterwards the fields are the working copy: write()
 * copies them back into the record, lets the modules add their parts and flushes once. A few keys
 * have no field and go straight to the record through their own accessors. Level lookups at the
 * end map a level number to authored level data, using the endless levels' record for numbers past
 * the authored ones.
 */
#include "project/data/AppData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Log.h"
#include "platform/store/Date.h"
#include "platform/store/Record.h"
#include "platform/store/RecordError.h"
#include "platform/store/Store.h"
#include "project/app/AnimationData.h"
#include "project/app/Application.h"
#include "project/app/customAnimation/CustomAnimation.h"
#include "project/cloud/ParseDB.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/config/Config.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/data/rateUs/RateUsData.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"
#include "project/managers/statistic/data/StatisticSavableData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

namespace project::data {

using nlohmann::json;
using orrinFramework::util::DynamicValue;
using orrinFramework::util::EventSender;

namespace {

constexpr const char* TAG = "AppData";
constexpr std::int32_t HINT_TIME_FIRST = 3;  // the first of the hint button's delays

// The furthest a date reaches from 1970: 100 million days either way, in milliseconds.
constexpr double MAX_DATE_MS = 8.64e15;

// NaN stands for "no time yet". Comparisons such as < and > with it are false, so it passes range
// tests and has to be asked for explicitly.
double notANumber() {
    return std::numeric_limits<double>::quiet_NaN();
}

// A stored null counts as absent. migrate() relies on this when it retires an old key by setting
// it to null, and so do the optional values that are stored as null.
bool missing(const platform::store::Record& record, const char* key) {
    const json* v = record.find(key);
    return !v || v->is_null();
}

// No value becomes null, which the reader treats like an absent key, so the optional comes back
// empty on the next start.
json storeOptionalText(const std::optional<std::string>& v) {
    return v ? json(*v) : json(nullptr);
}

}  // namespace

// Reads typed values from the record. A key that is absent or null reads as the fallback; a
// value of the wrong kind does too, and its key is remembered for one error report.
class AppData::RecordReader {
public:
    // Only a reference is kept, so the record must outlive the reader. Lookups are live: a default
    // set in the record after the reader was made is found by the next read.
    explicit RecordReader(const platform::store::Record& record) : _record(record) {}

    // The pointer leads into the record, so the value must be used before the same key is set
    // again.
    const json* present(const char* key) const {
        const json* v = _record.find(key);
        return v && !v->is_null() ? v : nullptr;
    }
    bool boolean(const char* key, bool fallback = false) {
        const json* v = present(key);
        if (!v)
            return fallback;
        if (v->is_boolean())
            return v->get<bool>();
        wrong(key);
        return fallback;
    }
    // Takes a number of either kind, whole or fractional, and leaves the conversion to
    // DynamicValue. Text holding digits is not converted: it counts as the wrong kind.
    std::int32_t integer(const char* key, std::int32_t fallback = 0) {
        const json* v = present(key);
        if (!v)
            return fallback;
        if (v->is_number())
            return DynamicValue::toInt(*v);
        wrong(key);
        return fallback;
    }
    double real(const char* key, double fallback = 0) {
        const json* v = present(key);
        if (!v)
            return fallback;
        if (v->is_number())
            return DynamicValue::toNumber(*v);
        wrong(key);
        return fallback;
    }
    std::string text(const char* key, const std::string& fallback = "") {
        const json* v = present(key);
        if (!v)
            return fallback;
        if (v->is_string())
            return v->get<std::string>();
        wrong(key);
        return fallback;
    }
    // The store's own date form is tried first; a bare number is then accepted as the millisecond
    // value itself. Anything else is reported and gives the fallback.
    std::int64_t date(const char* key, std::int64_t fallback) {
        const json* v = present(key);
        if (!v)
            return fallback;
        if (auto ms = platform::store::dateMs(*v))
            return *ms;
        if (v->is_number())
            return DynamicValue::toInt64(*v);
        wrong(key);
        return fallback;
    }
    // A map or nothing (absent, null or of the wrong kind).
    const json* map(const char* key) {
        const json* v = present(key);
        if (!v)
            return nullptr;
        if (v->is_object())
            return v;
        wrong(key);
        return nullptr;
    }
    const json* list(const char* key) {
        const json* v = present(key);
        if (!v)
            return nullptr;
        if (v->is_array())
            return v;
        wrong(key);
        return nullptr;
    }
    // Keeps each key once, in the order of first sighting, so a list with hundreds of bad entries
    // adds a single name to the report.
    void wrong(const std::string& key) {
        if (std::find(wrongKeys.begin(), wrongKeys.end(), key) == wrongKeys.end())
            wrongKeys.push_back(key);
    }

    std::vector<std::string> wrongKeys;

private:
    const platform::store::Record& _record;
};

// 1. Keys ------------------------------------------------------------------------------------

const std::vector<std::string>& AppData::KEYS() {
    static const std::vector<std::string> keys = {
        // identity and accounts
        "wasPlay", "personId", "deviceName", "playerId", "deviceId", "userName",
        "wasUserNameSavedOnline", "installDateTime", "deviceToken", "appleUserId", "appleActive",
        "isConnectedToPlayerWithSocialSave", "isFacebookConnected", "facebookUserId",
        // privacy, consent and error collection
        "PRIVACY_wasCheckedForGDPRRegion", "PRIVACY_isUserInsideGDPRRegion", "PRIVACY_ATT_Asked",
        "PRIVACY_lastVersionShown", "isPlayerAllowingErrorDataCollecting",
        "hasPlayerDecidedConcerningErrorDataCollecting", "consentDataRecordedOffline",
        "localErrorsVector",
        // progress
        "maxDoneLevel", "maxDonePlayCount", "scores", "stars", "awards", "sessionsCount",
        "adsCount", "pendingProgressReset",
        // boosters and purchases
        "bomb1Count", "bomb2Count", "bomb3Count", "hammerCount", "timeCount", "wasAnyPurchase",
        "iapsCounter", "potSaveData", "pendingGrants", "giftsAwaitingClaim", "grantedPurchases",
        // settings, tips and engagement
        "hintTime", "isTimeRight", "currLangNum", "languageUpdated", "wasTip1", "wasTip4",
        "wasTip6", "wasTip8", "wasTip10", "wasTip11", "wasTip12", "wasTip13", "wasTip14",
        "wasHelperTip", "canShowFbDialog", "wasFBConnected", "wasFbNameApplied", "fbCounter",
        "wasFbLoaded", "friendsBehindYouIds", "pressedRateIt", "lastShare", "isServerTimeEnabled",
        "lastSmartDailyBonusTimestamp", "smartDailyBonusIndex", "lastSmartDailyBonusDate",
        // developer level editor
        "editorColorCount", "editorLevelNum", "editorLevelTime", "editorLevelMoves",
        "editorLevelScore", "isPrivateLevels",
        // records of other subsystems
        "xmasGiftEventData", "competitionData", "levelUp", "rateUsData", "statisticData",
        "rewardedAdsData", "accountDeletionLocalData", "endlessLevelsLocalData",
        // flushed by their own accessors
        "lastSaleShown", "lastUpdateVersionSkipped", "wasLastUpdatedForced", "sndMuted", "musMuted",
        // older copies
        "lastWatchRewardedAdDate1", "rvPreDefeatCount"};
    return keys;
}

// 2. Life cycle ------------------------------------------------------------------------------

AppData::AppData(std::shared_ptr<platform::store::Store> store)
    : lastSmartDailyBonusTimestamp(notANumber()),
      _store(store ? std::move(store) : platform::store::Store::device()) {
    // The events must exist before initialize() runs: both clear(true) and read() reach
    // setPlayerId(), which dispatches onPlayerIdChanged without testing the pointer.
    onPlayerIdChanged = EventSender::create();
    onMaxDoneChangedEvent = EventSender::create();
    bomb1Changed = EventSender::create(this);
    bomb2Changed = EventSender::create(this);
    bomb3Changed = EventSender::create(this);
    hammerChanged = EventSender::create(this);
    timerChanged = EventSender::create(this);
    hintsAreChanged = EventSender::create(this);
    languageIsChangedEvent = EventSender::create(this);
    pushSalePurchased = EventSender::create(this);
    awesomeDealPurchased = EventSender::create(this);
    savedLevelEvent = EventSender::create(this);

    // The nested records start as default objects, so their pointers can be used between
    // construction and initialize(), which replaces most of them with the stored or cleared ones.
    santaQuestEventData =
        specialEvents::xmasGift::data::SantaQuestSavableDataHelper::DefineDefaultData();
    competitionData = std::make_shared<specialEvents::competition::data::CompetitionSaveData>();
    levelUp = std::make_shared<specialEvents::levelUp::LevelUpSavableData>();
    rateUsData = rateUs::RateUsData::freshObject();
    statisticData = std::make_shared<managers::statistic::data::StatisticSavableData>();
    rewardedAdsData = std::make_shared<RewardedAdsSaveData>();
    endlessLevelsLocalData = std::make_shared<managers::endlessLevels::EndlessLevelsLocalData>();

    try {
        sharedObject = _store->open(RECORD_NAME);
    } catch (const platform::store::RecordError& e) {
        // The store keeps the unreadable copy aside; this start goes on as a first launch, and
        // the stored copy is replaced only by the next successful flush.
        platform::core::Log::error(TAG, std::string("unreadable save record: ") + e.what());
        sharedObject = _store->openFresh(RECORD_NAME);
        reportError(UNREADABLE_RECORD_MESSAGE, e.what());
    }
}

AppData::~AppData() = default;

// A failed report ends in the log. Standard exceptions must not escape, because this is called
// from the constructor, from read() and from flush(), none of which should fail over a report.
void AppData::reportError(const std::string& message, const std::string& description) {
    try {
        cloud::ParseDB::instance().saveErrorData(config::Config::VERSION, message, description);
    } catch (const std::exception& e) {
        platform::core::Log::error(TAG, std::string("error report failed: ") + e.what());
    }
}

// The module list comes first because clear(), migrate() and read() all loop over it. The first
// launch is told by the missing "wasPlay" key, so a fresh record opened after a read error takes
// the same path as a new installation.
void AppData::initialize() {
    modules = {&common::accountDeletion::AccountDeletionManager::getInstance(),
               &managers::endlessLevels::EndlessLevelsModel::getInstance()};
    _wasFirstLaunch = missing(*sharedObject, "wasPlay");
    if (_wasFirstLaunch) {
        // Set before clear(true), whose closing flush stores it along with the defaults. Without
        // the key the next start would count as a first launch again and wipe the progress.
        sharedObject->set("wasPlay", true);
        clear(true);
    } else {
        migrate();
        read();
    }
    // Emptied first, so that a second initialize() does not add the same entry twice. The sizes
    // are adapted to the device and then cut to whole numbers.
    textsData.clear();
    textsData.emplace_back("buttonWord_", static_cast<std::int32_t>(adaptSizeOf(68)),
                           static_cast<std::int32_t>(adaptSizeOf(40)),
                           static_cast<std::int32_t>(adaptSizeOf(8)));
    animations.clear();
    // The object is a local and is not kept; it is created for what its constructor does with this
    // AppData.
    app::AnimationData animationData(*this);
}

double AppData::adaptSizeOf(double designUnits) {
    return orrinFramework::util::DeviceAdapt::adaptSize(designUnits);
}

// Saves the record as it stands, without copying any fields into it; that is the work of write().
// A failure sets notFlushed, which lets onDeactivate() try again, and the next success clears it.
bool AppData::flush() {
    auto result = sharedObject->flush();
    if (result) {
        notFlushed = false;
        return true;
    }
    notFlushed = true;
    platform::core::Log::error(TAG, "flush failed: " + result.error);
    // No context of its own: the writer adds the current one. Never queued.
    reportError(FLUSH_FAILED_MESSAGE, "");
    return false;
}

// Retries only after a failed flush. It does not call write(), so field changes made since the
// last write() are not picked up here.
void AppData::onDeactivate() {
    if (notFlushed)
        flush();
}

// Brings an older record up to date before read() sees it. The order with read() matters: some
// defaults differ from the reader's fallbacks, for example isServerTimeEnabled and isTimeRight,
// which are filled with true here but would read as false if still missing. Steps only touch the
// record, and one flush at the end saves them together.
void AppData::migrate() {
    auto& r = *sharedObject;
    RecordReader reader(r);
    // 1. The rewarded-ads record, built from the top-level keys of older copies.
    if (!r.has("rewardedAdsData")) {
        // Runs only while the record has no "rewardedAdsData" key. Storing that key at the end of
        // the block is what stops the old values from being moved a second time.
        RewardedAdsSaveData fresh;
        // The old date may be in the store's date form or a bare number; any other kind leaves the
        // default of the fresh record. The value is taken before the key is set to null, since the
        // pointer leads to that same value.
        if (const json* date = reader.present("lastWatchRewardedAdDate1")) {
            if (auto ms = platform::store::dateMs(*date))
                fresh.lastWatchRewardedAdDate1 = *ms;
            else if (date->is_number())
                fresh.lastWatchRewardedAdDate1 = DynamicValue::toInt64(*date);
            r.set("lastWatchRewardedAdDate1", nullptr);
        }
        if (const json* count = reader.present("rvPreDefeatCount")) {
            fresh.rvPreDefeatCount = DynamicValue::toInt(*count);
            r.set("rvPreDefeatCount", nullptr);
        }
        r.set("rewardedAdsData", fresh.toObject());
    }
    // Writes only where the key is absent or null, so an existing choice of the player survives.
    // The value argument is built on every call, even when it is then not used.
    auto fill = [&r](const char* key, json value) {
        if (missing(r, key))
            r.set(key, std::move(value));
    };
    // 2.
    fill("isConnectedToPlayerWithSocialSave", false);
    fill("appleActive", false);
    fill("appleUserId", "");
    fill("isServerTimeEnabled", true);
    // 3.
    if (missing(r, "xmasGiftEventData"))
        r.set("xmasGiftEventData",
              specialEvents::xmasGift::data::SantaQuestSavableDataHelper::DefineDefaultData()
                  ->toObject());
    fill("competitionData", specialEvents::competition::data::CompetitionSaveData().toObject());
    fill("levelUp", specialEvents::levelUp::LevelUpSavableData().toObject());
    // 4.
    fill("maxDonePlayCount", 0);
    fill("sessionsCount", 0);
    fill("pressedRateIt", false);
    fill("playerId", "");
    fill("lastSmartDailyBonusDate", platform::store::makeDate(LONG_AGO_DATE_MS));
    fill("deviceId", "");
    fill("currLangNum", 0);
    fill("adsCount", 0);
    // 5. This start picks the language from the device (a first launch stores true instead).
    fill("languageUpdated", false);
    // 6.
    fill("facebookUserId", "");
    fill("wasFbLoaded", false);
    fill("isTimeRight", true);
    // Null still counts as missing, so this only makes the key exist; readPlainKeys() reads it as
    // no token.
    fill("deviceToken", nullptr);
    // 7.
    fill("rateUsData", rateUs::RateUsData::freshObject());
    fill("statisticData", managers::statistic::data::StatisticSavableData().toObject());
    // 8. One star and score entry for every authored level.
    json stars = r.value("stars");
    json scores = r.value("scores");
    if (!stars.is_array())
        stars = json::array();
    if (!scores.is_array())
        scores = json::array();
    bool changed = false;
    // The star list leads: a level without a star entry gets 0 for its score too. The padding
    // loops fill gaps with null first. With 5 stars and 2 scores stored, index 5 pads the scores
    // with null at 2, 3 and 4 and then writes 0 at 5; readLevelLists() later reads those nulls as
    // 0.
    for (std::size_t i = 0; i < static_cast<std::size_t>(DefaultMaxLevelsCount); ++i) {
        if (i < stars.size() && !stars[i].is_null())
            continue;
        while (stars.size() <= i)
            stars.push_back(nullptr);
        while (scores.size() <= i)
            scores.push_back(nullptr);
        stars[i] = 0;
        scores[i] = 0;
        changed = true;
    }
    // The flag alone is not enough. With a complete star list and a scores value that is not a
    // list, nothing was added, yet the stored value still has to be replaced by an array, so the
    // stored kinds are tested too.
    if (changed || !r.value("stars").is_array() || !r.value("scores").is_array()) {
        r.set("stars", std::move(stars));
        r.set("scores", std::move(scores));
    }
    // 9.
    for (auto* module : modules)
        module->init(*this);
    // 10.
    flush();
}

// One reader is passed through all steps so that wrong kinds from every part end in one report,
// which therefore comes last. The modules must be read before the level lists, whose length
// depends on the endless levels.
void AppData::read() {
    RecordReader in(*sharedObject);
    readResendQueues(in);
    readNestedRecords(in);
    readDailyBonus(in);
    readStoredDefaults(in);
    readPlainKeys(in);
    readModules();
    readLevelLists(in);
    reportWrongKinds(in);
}

void AppData::readResendQueues(RecordReader& in) {
    // 1. Consent rows waiting for a re-send, without the ones already sent.
    consentDataRecordedOffline.reset();
    // An absent list leaves the optional empty, while a stored empty list gives an engaged, empty
    // vector. write() treats the two differently.
    if (const json* list = in.list("consentDataRecordedOffline")) {
        consentDataRecordedOffline.emplace();
        for (const auto& e : *list)
            if (!e.is_null())
                consentDataRecordedOffline->push_back(e);
    }
    localErrorsVector.reset();
    if (const json* list = in.list("localErrorsVector")) {
        localErrorsVector.emplace();
        // A null entry is dropped silently. An entry that cannot be turned into an error record is
        // dropped as well, but marks the key as damaged; the good entries around it are kept.
        for (const auto& e : *list) {
            if (auto rec = error::ErrorRecord::fromObject(e))
                localErrorsVector->push_back(std::move(*rec));
            else if (!e.is_null())
                in.wrong("localErrorsVector");
        }
    }
}

// Each record type parses its own stored value. The untyped maps are only checked for being a map,
// and a bad one is replaced by an empty or fresh object so that later code can add keys to it.
void AppData::readNestedRecords(RecordReader& in) {
    // 2. Nested records through their owners' readers.
    auto& r = *sharedObject;
    rewardedAdsData = RewardedAdsSaveData::fromObject(r.value("rewardedAdsData"));
    santaQuestEventData = specialEvents::xmasGift::data::SantaQuestSavableDataHelper::Parse(
        r.value("xmasGiftEventData"));
    competitionData = specialEvents::competition::data::CompetitionSaveData::fromObject(
        r.value("competitionData"));
    levelUp = specialEvents::levelUp::LevelUpSavableData::fromObject(r.value("levelUp"));
    statisticData =
        managers::statistic::data::StatisticSavableData::fromObject(r.value("statisticData"));
    if (const json* rate = in.map("rateUsData"))
        rateUsData = *rate;
    else
        rateUsData = rateUs::RateUsData::freshObject();
    // A missing pot record is an empty one, so the next write stores a map again.
    if (const json* pot = in.map("potSaveData"))
        potSaveData = *pot;
    else
        potSaveData = json::object();
    if (const json* grants = in.map("pendingGrants"))
        pendingGrants = *grants;
    else
        pendingGrants = json::object();
    // The number of slots is fixed by the field. A shorter stored list leaves the remaining slots
    // at 0, and entries past the last slot are ignored.
    giftsAwaitingClaim = {};
    if (const json* gifts = in.list("giftsAwaitingClaim")) {
        for (std::size_t i = 0; i < giftsAwaitingClaim.size() && i < gifts->size(); ++i) {
            const json& g = (*gifts)[i];
            // Accepts whole numbers from 1 to the largest 32-bit value. A stored 2 is kept, while
            // 0, -1 or a number too large quietly becomes 0; 2.5, text or null also gives 0 but is
            // reported as the wrong kind.
            if (g.is_number_integer() && g.get<std::int64_t>() > 0 &&
                g.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
                giftsAwaitingClaim[i] = std::int32_t(g.get<std::int64_t>());
            else if (!g.is_number_integer())
                in.wrong("giftsAwaitingClaim");
        }
    }
}

// The range test lets NaN through, because a comparison with it is false, so "never" stays "never"
// and is not reported as damage. Only a real number beyond the limit, in either direction, is
// replaced.
void AppData::readDailyBonus(RecordReader& in) {
    // 3.
    lastSmartDailyBonusTimestamp = in.real("lastSmartDailyBonusTimestamp", notANumber());
    // A time no date can hold is damage, read as never: the level map compares it with today
    // and the cloud merge turns it into a calendar day.
    if (std::abs(lastSmartDailyBonusTimestamp) > MAX_DATE_MS) {
        in.wrong("lastSmartDailyBonusTimestamp");
        lastSmartDailyBonusTimestamp = notANumber();
    }
    smartDailyBonusIndex = in.integer("smartDailyBonusIndex");
}

// Defaults are put into the record and then read back with the same values as fallbacks. The
// fallbacks still matter for a value of the wrong kind: it is present, so keepDefault leaves it,
// and the field takes true or 3. Nothing is flushed here; the stored defaults wait for the next
// flush.
void AppData::readStoredDefaults(RecordReader& in) {
    // 4. Defaults stored when missing.
    auto& r = *sharedObject;
    auto keepDefault = [&r](const char* key, json value) {
        if (missing(r, key))
            r.set(key, std::move(value));
    };
    keepDefault("canShowFbDialog", true);
    keepDefault("fbCounter", 3);
    keepDefault("wasFBConnected", false);
    keepDefault("wasFbNameApplied", false);
    canShowFbDialog = in.boolean("canShowFbDialog", true);
    fbCounter = in.integer("fbCounter", 3);
    wasFBConnected = in.boolean("wasFBConnected");
    wasFbNameApplied = in.boolean("wasFbNameApplied");
}

// Mostly assigns the fields directly instead of using the public setters, since those may dispatch
// events or save the record while half of the state is still unread. A key added here normally
// needs its counterpart in a store function and in clear().
void AppData::readPlainKeys(RecordReader& in) {
    // 5. Everything else as stored.
    personId = in.text("personId");
    // Dispatches onPlayerIdChanged in the middle of the load. Listeners can rely on the new id,
    // but the fields read below still hold their earlier values at that moment.
    setPlayerId(in.text("playerId"));
    pendingProgressReset = in.text("pendingProgressReset");
    deviceId = in.text("deviceId");
    _userName = in.text("userName");
    wasUserNameSavedOnline = in.boolean("wasUserNameSavedOnline");
    installDateTime = in.text("installDateTime");
    deviceToken.reset();
    // Read by hand because no token and an empty token are different states: absent or null leaves
    // the optional empty, while any stored text, even an empty one, fills it.
    if (const json* token = in.present("deviceToken")) {
        if (token->is_string())
            deviceToken = token->get<std::string>();
        else
            in.wrong("deviceToken");
    }
    appleUserId = in.text("appleUserId");
    appleActive = in.boolean("appleActive");
    isConnectedToPlayerWithSocialSave = in.boolean("isConnectedToPlayerWithSocialSave");
    isFacebookConnected = in.boolean("isFacebookConnected");
    facebookUserId = in.text("facebookUserId");
    PRIVACY_wasCheckedForGDPRRegion = in.boolean("PRIVACY_wasCheckedForGDPRRegion");
    PRIVACY_isUserInsideGDPRRegion = in.boolean("PRIVACY_isUserInsideGDPRRegion");
    PRIVACY_ATT_Asked = in.boolean("PRIVACY_ATT_Asked");
    PRIVACY_lastVersionShown = in.integer("PRIVACY_lastVersionShown");
    isPlayerAllowingErrorDataCollecting = in.boolean("isPlayerAllowingErrorDataCollecting");
    hasPlayerDecidedConcerningErrorDataCollecting =
        in.boolean("hasPlayerDecidedConcerningErrorDataCollecting");
    // Must not go through setMaxDoneLevel(). That would call write() and overwrite the stored
    // record with fields that have not been read yet.
    _maxDoneLevel = in.integer("maxDoneLevel");
    maxDonePlayCount = in.integer("maxDonePlayCount");
    offlineSessionsCount = in.integer("sessionsCount");
    adsCount = in.integer("adsCount");
    // The booster fields are set without their change events; a listener that shows the counts has
    // to read them after loading.
    _bomb1Count = in.integer("bomb1Count");
    _bomb2Count = in.integer("bomb2Count");
    _bomb3Count = in.integer("bomb3Count");
    _hammerCount = in.integer("hammerCount");
    _timeCount = in.integer("timeCount");
    wasAnyPurchase = in.boolean("wasAnyPurchase");
    iapsCounter = in.integer("iapsCounter");
    hintTime = in.integer("hintTime");
    isTimeRight = in.boolean("isTimeRight");
    // Goes through the setter for its range check, so a stored 9 or -1 becomes 0.
    setCurrLangNum(in.integer("currLangNum"));
    _languageUpdated = in.boolean("languageUpdated");
    wasTip1 = in.boolean("wasTip1");
    wasTip4 = in.boolean("wasTip4");
    wasTip6 = in.boolean("wasTip6");
    wasTip8 = in.boolean("wasTip8");
    wasTip10 = in.boolean("wasTip10");
    wasTip11 = in.boolean("wasTip11");
    wasTip12 = in.boolean("wasTip12");
    wasTip13 = in.boolean("wasTip13");
    wasTip14 = in.boolean("wasTip14");
    wasHelperTip = in.boolean("wasHelperTip");
    wasFbLoaded = in.boolean("wasFbLoaded");
    // Cleared first, so that a repeated read() replaces the ids instead of appending them. Entries
    // that are not text are left out one by one, and the rest of the list is kept.
    grantedPurchases.clear();
    if (const json* ids = in.list("grantedPurchases")) {
        for (const auto& id : *ids) {
            if (id.is_string())
                grantedPurchases.push_back(id.get<std::string>());
            else
                in.wrong("grantedPurchases");
        }
    }
    friendsBehindYouIds.clear();
    if (const json* ids = in.list("friendsBehindYouIds")) {
        for (const auto& id : *ids) {
            if (id.is_string())
                friendsBehindYouIds.push_back(id.get<std::string>());
            else
                in.wrong("friendsBehindYouIds");
        }
    }
    pressedRateIt = in.boolean("pressedRateIt");
    lastShare = in.real("lastShare");
    isServerTimeEnabled = in.boolean("isServerTimeEnabled");
    // A missing date becomes the fixed long-ago date rather than 0 or NaN, the same value that
    // migrate() and clear() store.
    lastSmartDailyBonusDate = in.date("lastSmartDailyBonusDate", LONG_AGO_DATE_MS);
    editorColorCount = in.integer("editorColorCount");
    editorLevelNum = in.integer("editorLevelNum");
    editorLevelTime = in.integer("editorLevelTime");
    editorLevelMoves = in.integer("editorLevelMoves");
    editorLevelScore = in.integer("editorLevelScore");
    isPrivateLevels = in.integer("isPrivateLevels");
}

void AppData::readModules() {
    // 6. The modules, so that the level count is known.
    for (auto* module : modules)
        module->read(*this);
}

void AppData::readLevelLists(RecordReader& in) {
    // 7. Stars and scores of every playable level.
    const auto count = static_cast<std::size_t>(maxLevelCount());
    // Gives the field exactly one entry per level, whatever the stored length. For 4 levels and a
    // stored list of 3, null and a text, the field becomes 3, 0, 0, 0, and only the text marks the
    // key as wrong.
    auto copyLevels = [&](const char* key, std::vector<std::int32_t>& field) {
        field.assign(count, 0);
        const json* list = in.list(key);
        if (!list)
            return;
        // Stored entries past the level count are not loaded, but writeLevelList() leaves them in
        // the record.
        const std::size_t n = std::min(count, list->size());
        for (std::size_t i = 0; i < n; ++i) {
            const json& e = (*list)[i];
            if (e.is_number())
                field[i] = DynamicValue::toInt(e);
            else if (!e.is_null())
                in.wrong(key);
        }
    };
    copyLevels("scores", scores);
    copyLevels("stars", stars);
}

// Joins the remembered keys with commas into one log line and one cloud report, so a badly damaged
// record does not cause a report for each value. With no wrong keys it does nothing.
void AppData::reportWrongKinds(const RecordReader& in) {
    if (!in.wrongKeys.empty()) {
        std::string keys;
        for (const auto& k : in.wrongKeys)
            keys += (keys.empty() ? "" : ", ") + k;
        platform::core::Log::warning(TAG, std::string(WRONG_KIND_MESSAGE) + ": " + keys);
        reportError(WRONG_KIND_MESSAGE, "keys=" + keys);
    }
}

void AppData::writeLevelList(const char* key, const std::vector<std::int32_t>& values) {
    // The longer of the two lengths is used: levels without a value are stored as 0, and values
    // beyond the current level count are still written.
    const auto count = std::max(static_cast<std::size_t>(maxLevelCount()), values.size());
    // A list as long as the levels is updated in place: every write would otherwise build
    // thousands of entries and release as many. Entries beyond the count stay as they are.
    if (json* stored = sharedObject->edit(key);
        stored && stored->is_array() && stored->size() >= count) {
        auto& arr = stored->get_ref<json::array_t&>();
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t v = i < values.size() ? values[i] : 0;
            // The pointer is null unless the entry is a whole number, so a null, text or
            // fractional entry is replaced even if it would compare equal. Entries that already
            // match are not touched.
            const auto* n = arr[i].get_ptr<const json::number_integer_t*>();
            if (!n || *n != v)
                arr[i] = v;
        }
        return;
    }
    // Reached when the stored value is absent, is not a list or is too short, for example after
    // the number of levels has grown.
    json list = json::array();
    auto& arr = list.get_ref<json::array_t&>();
    arr.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        arr.emplace_back(i < values.size() ? values[i] : 0);
    // Entries beyond the level count (a record that lost its endless levels) are kept.
    if (const json* stored = sharedObject->find(key); stored && stored->is_array())
        for (std::size_t i = count; i < stored->size(); ++i)
            arr.push_back((*stored)[i]);
    sharedObject->set(key, std::move(list));
}

// Copies the fields that both kinds of clear() deal with into the record, without flushing.
// write() and clear() share it, so a field left out here would be neither saved nor reset in the
// record. The keys that must survive clear(false) belong in storeFullKeys() instead.
void AppData::storeEveryKeys() {
    auto& r = *sharedObject;
    r.set("userName", _userName);
    r.set("wasUserNameSavedOnline", wasUserNameSavedOnline);
    r.set("deviceToken", storeOptionalText(deviceToken));
    r.set("appleUserId", appleUserId);
    r.set("appleActive", appleActive);
    r.set("isConnectedToPlayerWithSocialSave", isConnectedToPlayerWithSocialSave);
    r.set("isFacebookConnected", isFacebookConnected);
    r.set("facebookUserId", facebookUserId);
    // No list is stored as null, which replaces an earlier list in the record; leaving the key
    // alone would bring errors back on the next start that are no longer in the field.
    if (localErrorsVector) {
        json list = json::array();
        for (const auto& e : *localErrorsVector)
            list.push_back(e.toObject());
        r.set("localErrorsVector", std::move(list));
    } else {
        r.set("localErrorsVector", nullptr);
    }
    r.set("maxDoneLevel", _maxDoneLevel);
    r.set("maxDonePlayCount", maxDonePlayCount);
    r.set("sessionsCount", offlineSessionsCount);
    r.set("adsCount", adsCount);
    r.set("bomb1Count", _bomb1Count);
    r.set("bomb2Count", _bomb2Count);
    r.set("bomb3Count", _bomb3Count);
    r.set("hammerCount", _hammerCount);
    r.set("timeCount", _timeCount);
    r.set("wasAnyPurchase", wasAnyPurchase);
    r.set("iapsCounter", iapsCounter);
    r.set("potSaveData", potSaveData);
    r.set("pendingGrants", pendingGrants);
    r.set("giftsAwaitingClaim", json(giftsAwaitingClaim));
    r.set("grantedPurchases", grantedPurchases);
    r.set("hintTime", hintTime);
    r.set("isTimeRight", isTimeRight);
    r.set("currLangNum", _currLangNum);
    r.set("languageUpdated", _languageUpdated);
    r.set("wasTip1", wasTip1);
    r.set("wasTip4", wasTip4);
    r.set("wasTip6", wasTip6);
    r.set("wasTip8", wasTip8);
    r.set("wasTip10", wasTip10);
    r.set("wasTip11", wasTip11);
    r.set("wasTip12", wasTip12);
    r.set("wasTip13", wasTip13);
    r.set("wasTip14", wasTip14);
    r.set("wasHelperTip", wasHelperTip);
    r.set("canShowFbDialog", canShowFbDialog);
    r.set("wasFBConnected", wasFBConnected);
    r.set("wasFbNameApplied", wasFbNameApplied);
    r.set("fbCounter", fbCounter);
    r.set("wasFbLoaded", wasFbLoaded);
    r.set("friendsBehindYouIds", friendsBehindYouIds);
    r.set("pressedRateIt", pressedRateIt);
    r.set("lastShare", lastShare);
    r.set("isServerTimeEnabled", isServerTimeEnabled);
    r.set("lastSmartDailyBonusTimestamp", lastSmartDailyBonusTimestamp);
    r.set("smartDailyBonusIndex", smartDailyBonusIndex);
    // Stored in the store's date form, which RecordReader::date() recognises first, so the
    // milliseconds come back as a date and not as a plain number.
    r.set("lastSmartDailyBonusDate", platform::store::makeDate(lastSmartDailyBonusDate));
    r.set("editorColorCount", editorColorCount);
    r.set("editorLevelNum", editorLevelNum);
    r.set("editorLevelTime", editorLevelTime);
    r.set("editorLevelMoves", editorLevelMoves);
    r.set("editorLevelScore", editorLevelScore);
    r.set("isPrivateLevels", isPrivateLevels);
    r.set("rewardedAdsData",
          rewardedAdsData ? rewardedAdsData->toObject() : RewardedAdsSaveData().toObject());
}

// Copies the identity, privacy and event fields, which clear() resets only when asked for all
// data. A clear(false) does not call this, so these keys keep their last stored values.
void AppData::storeFullKeys() {
    auto& r = *sharedObject;
    r.set("personId", personId);
    r.set("playerId", _playerId);
    r.set("pendingProgressReset", pendingProgressReset);
    r.set("deviceId", deviceId);
    r.set("PRIVACY_wasCheckedForGDPRRegion", PRIVACY_wasCheckedForGDPRRegion);
    r.set("PRIVACY_isUserInsideGDPRRegion", PRIVACY_isUserInsideGDPRRegion);
    r.set("PRIVACY_ATT_Asked", PRIVACY_ATT_Asked);
    r.set("PRIVACY_lastVersionShown", PRIVACY_lastVersionShown);
    r.set("isPlayerAllowingErrorDataCollecting", isPlayerAllowingErrorDataCollecting);
    r.set("hasPlayerDecidedConcerningErrorDataCollecting",
          hasPlayerDecidedConcerningErrorDataCollecting);
    // A null pointer is stored as null. The key then counts as missing, and migrate() fills in a
    // default record on the next start; the same holds for the three other records behind pointers
    // below.
    r.set("xmasGiftEventData",
          santaQuestEventData ? santaQuestEventData->toObject() : json(nullptr));
    r.set("competitionData", competitionData ? competitionData->toObject() : json(nullptr));
    r.set("levelUp", levelUp ? levelUp->toObject() : json(nullptr));
    r.set("rateUsData", rateUsData);
    r.set("statisticData", statisticData ? statisticData->toObject() : json(nullptr));
}

// The full save: every field goes into the record first, then the modules add theirs, then a
// single flush makes it lasting. The result of the flush is not passed on; after a failure the
// data is still in the record and notFlushed is set.
void AppData::write() {
    auto& r = *sharedObject;
    // An empty optional leaves the stored consent list as it is. Removing that list therefore
    // takes an explicit null, as in clear().
    if (consentDataRecordedOffline)
        r.set("consentDataRecordedOffline", *consentDataRecordedOffline);
    storeEveryKeys();
    storeFullKeys();
    // Stored here and not in the two shared functions, so that clear(), which does not touch
    // installDateTime, leaves the stored install time alone.
    r.set("installDateTime", installDateTime);
    writeLevelList("scores", scores);
    writeLevelList("stars", stars);
    for (auto* module : modules)
        module->write(*this);
    flush();
}

// Resets the state and saves it. With allData false the identity, privacy answers, pending grants
// and event records stay; with true they go back to their defaults as well. Fields are assigned
// directly, so apart from the player id no change events are dispatched for them.
void AppData::clear(bool allData) {
    auto& r = *sharedObject;
    ++clearCount;
    if (allData) {
        santaQuestEventData =
            specialEvents::xmasGift::data::SantaQuestSavableDataHelper::DefineDefaultData();
        personId = "";
        deviceName = "";
        // The event goes out at the start of the reset: its listeners see an empty player id while
        // the progress, boosters and purchases still have their old values.
        setPlayerId("");
        pendingProgressReset = "";
        deviceId = "";
        // Some of these differ from what readPlainKeys() falls back to: inside the GDPR region is
        // true here and false there, and the last version shown is -1 here and 0 there. They have
        // to be stored rather than left missing.
        PRIVACY_wasCheckedForGDPRRegion = false;
        PRIVACY_isUserInsideGDPRRegion = true;
        PRIVACY_ATT_Asked = false;
        PRIVACY_lastVersionShown = -1;
        isPlayerAllowingErrorDataCollecting = true;
        hasPlayerDecidedConcerningErrorDataCollecting = true;
        levelUp = std::make_shared<specialEvents::levelUp::LevelUpSavableData>();
        rateUsData = rateUs::RateUsData::freshObject();
        pendingGrants = json::object();
        statisticData = std::make_shared<managers::statistic::data::StatisticSavableData>();
        competitionData = std::make_shared<specialEvents::competition::data::CompetitionSaveData>();
        storeFullKeys();
        // Stored separately because neither store function writes deviceName.
        r.set("deviceName", deviceName);
    }

    _userName = "";
    wasUserNameSavedOnline = true;
    deviceToken.reset();
    appleUserId = "";
    appleActive = false;
    isConnectedToPlayerWithSocialSave = false;
    isFacebookConnected = false;
    facebookUserId = "";
    consentDataRecordedOffline.reset();
    localErrorsVector.reset();
    // Assigned directly, since setMaxDoneLevel() would save the half-reset state and tell its
    // listeners.
    _maxDoneLevel = 0;
    maxDonePlayCount = 0;
    offlineSessionsCount = 0;
    adsCount = 0;
    _bomb1Count = START_BOMB_COUNT;
    _bomb2Count = START_BOMB_COUNT;
    _bomb3Count = START_BOMB_COUNT;
    _hammerCount = START_HAMMER_COUNT;
    _timeCount = START_TIME_COUNT;
    wasAnyPurchase = false;
    iapsCounter = 0;
    potSaveData = json::object();
    hintTime = HINT_TIME_FIRST;
    isTimeRight = true;
    _currLangNum = 0;
    _languageUpdated = true;
    wasTip1 = wasTip4 = wasTip6 = wasTip8 = wasTip10 = wasTip11 = wasTip12 = wasTip13 = wasTip14 =
        false;
    wasHelperTip = false;
    canShowFbDialog = true;
    wasFBConnected = false;
    wasFbNameApplied = false;
    fbCounter = 3;
    wasFbLoaded = false;
    friendsBehindYouIds.clear();
    pressedRateIt = false;
    lastShare = 0;
    isServerTimeEnabled = true;
    lastSmartDailyBonusTimestamp = notANumber();
    smartDailyBonusIndex = 0;
    lastSmartDailyBonusDate = LONG_AGO_DATE_MS;
    editorColorCount = 6;
    editorLevelNum = 1;
    editorLevelTime = 300;
    editorLevelMoves = 20;
    editorLevelScore = 5000;
    isPrivateLevels = 0;
    rewardedAdsData = std::make_shared<RewardedAdsSaveData>();
    // giftsAwaitingClaim and grantedPurchases are not reset by either kind of clear, so this
    // stores them back with their current contents.
    storeEveryKeys();
    // The empty optional would leave the old list in the record, so the key is set to null by
    // hand.
    r.set("consentDataRecordedOffline", nullptr);
    r.set("awards", json::array());

    // The level count before the modules clear: the lists keep the endless levels' length.
    const auto count = static_cast<std::size_t>(maxLevelCount());
    scores.assign(count, 0);
    stars.assign(count, 0);
    // Replaces the whole stored list. writeLevelList() would keep entries past the level count,
    // and with them old scores and stars.
    r.set("scores", json(scores));
    r.set("stars", json(stars));

    // Each module resets its own data last, after the lists have taken their length from the
    // endless levels, and the flush below saves everything together.
    for (auto* module : modules)
        module->clear(*this);
    flush();
}

// 3. Properties ------------------------------------------------------------------------------

std::string AppData::userName() const {
    // The chosen name wins; otherwise one is made from the first three characters of the player
    // id, so "abc123" gives "Playerabc". A shorter id is used whole.
    if (!_userName.empty())
        return _userName;
    if (!_playerId.empty())
        return "Player" + _playerId.substr(0, 3);
    return "Player_default";
}

// Setting the same level again changes nothing, so the play count goes on. A different level,
// higher or lower, restarts the count at 0 before the save, which stores both values together.
// Listeners are told last, when the record already holds the new level.
void AppData::setMaxDoneLevel(std::int32_t value) {
    if (value == _maxDoneLevel)
        return;
    maxDonePlayCount = 0;
    _maxDoneLevel = value;
    write();
    onMaxDoneChangedEvent->dispatch();
}

void AppData::setCurrLangNum(int value) {
    // Above 7 wraps to English; a negative number (only a damaged record holds one) is English
    // too, so the lookup never indexes outside the eight languages.
    _currLangNum = value > 7 || value < 0 ? 0 : value;
}

// Changes the field and tells listeners, even when the id is the same as before. The record gets
// the id only through a later write().
void AppData::setPlayerId(const std::string& value) {
    _playerId = value;
    onPlayerIdChanged->dispatch();
}

// Shared by the booster setters. The value is not checked against a range and is not saved, so the
// caller has to call write() for it to last. The event is dispatched after the assignment, so a
// listener reads the new count.
void AppData::setBooster(std::int32_t& field, std::int32_t value, const EventPtr& event) {
    field = value;
    event->dispatch();
}

void AppData::setBomb1Count(std::int32_t v) {
    setBooster(_bomb1Count, v, bomb1Changed);
}
void AppData::setBomb2Count(std::int32_t v) {
    setBooster(_bomb2Count, v, bomb2Changed);
}
void AppData::setBomb3Count(std::int32_t v) {
    setBooster(_bomb3Count, v, bomb3Changed);
}
void AppData::setHammerCount(std::int32_t v) {
    setBooster(_hammerCount, v, hammerChanged);
}
void AppData::setTimeCount(std::int32_t v) {
    setBooster(_timeCount, v, timerChanged);
}

// 4. Accessor keys ---------------------------------------------------------------------------

namespace {

// Reads a key that has no field behind it. An absent key is given the fallback in the record,
// without a flush, so it is saved along with the next one. A null or a value of the wrong kind
// returns the fallback but stays stored as it is until the setter replaces it.
template <class T, class Check>
T accessorValue(platform::store::Record& r, const char* key, T fallback, Check isKind) {
    const json* v = r.find(key);
    if (!v) {
        r.set(key, fallback);
        return fallback;
    }
    if (!isKind(*v))
        return fallback;
    return v->get<T>();
}

}  // namespace

double AppData::lastSaleShown() {
    return accessorValue<double>(*sharedObject, "lastSaleShown", 0.0,
                                 [](const json& v) { return v.is_number(); });
}
// Saves at once, but only this key and what the record already holds. Changed fields that have not
// been through write() are not included; the other accessor setters below work the same way.
void AppData::setLastSaleShown(double value) {
    sharedObject->set("lastSaleShown", value);
    flush();
}
// Only a whole number is accepted. A version stored as a fraction, even 374.0, reads as 0.
std::int32_t AppData::lastUpdateVersionSkipped() {
    return accessorValue<std::int32_t>(*sharedObject, "lastUpdateVersionSkipped", 0,
                                       [](const json& v) { return v.is_number_integer(); });
}
void AppData::setLastUpdateVersionSkipped(std::int32_t value) {
    sharedObject->set("lastUpdateVersionSkipped", value);
    flush();
}
bool AppData::wasLastUpdatedForced() {
    return accessorValue<bool>(*sharedObject, "wasLastUpdatedForced", false,
                               [](const json& v) { return v.is_boolean(); });
}
void AppData::setWasLastUpdatedForced(bool value) {
    sharedObject->set("wasLastUpdatedForced", value);
    flush();
}
bool AppData::sndMuted() {
    return accessorValue<bool>(*sharedObject, "sndMuted", false,
                               [](const json& v) { return v.is_boolean(); });
}
void AppData::setSndMuted(bool value) {
    sharedObject->set("sndMuted", value);
    flush();
}
bool AppData::musMuted() {
    return accessorValue<bool>(*sharedObject, "musMuted", false,
                               [](const json& v) { return v.is_boolean(); });
}
void AppData::setMusMuted(bool value) {
    sharedObject->set("musMuted", value);
    flush();
}

// 7. Lookups ---------------------------------------------------------------------------------

std::int32_t AppData::maxLevelCount() const {
    // The result never falls below DefaultMaxLevelsCount, so the authored levels stay playable
    // when the endless record is missing or reports fewer.
    if (!endlessLevelsLocalData)
        return DefaultMaxLevelsCount;
    return std::max(DefaultMaxLevelsCount, endlessLevelsLocalData->maxLevelCount());
}

// Maps a playable level number to the authored level behind it. Authored numbers map to
// themselves; later ones index the extra list from 0, so DefaultMaxLevelsCount + 1 uses slot 0 and
// DefaultMaxLevelsCount + 3 uses slot 2. Numbers below 1, above the count or without a slot give
// no value.
std::optional<std::int32_t> AppData::authoredLevelNumFor(std::int32_t n) const {
    if (n < 1 || n > maxLevelCount())
        return std::nullopt;
    if (n <= DefaultMaxLevelsCount)
        return n;
    if (!endlessLevelsLocalData)
        return std::nullopt;
    const auto& extra = endlessLevelsLocalData->extraLevels();
    const auto slot = static_cast<std::size_t>(n - DefaultMaxLevelsCount - 1);
    // The count and the list are separate answers of the endless record, so a number within the
    // count is still checked against the list's real length.
    if (slot >= extra.size())
        return std::nullopt;
    return extra[slot];
}

// Gives null for an unknown level and also while the decoder does not exist yet, which is before
// GamePlayConfig::init(). Callers have to test the result.
std::shared_ptr<LevelData> AppData::getLevelDataByNum(std::int32_t n) const {
    auto authored = authoredLevelNumFor(n);
    if (!authored)
        return nullptr;
    auto config = app::Application::instance().gameConfig;
    if (!config || !config->levels)
        return nullptr;
    return config->levels->decodeSingleLevelFromXML(*authored);
}

std::shared_ptr<LevelData> AppData::getCurrentLevelDataByServerID() const {
    // While the development server's list is held the id is the server's own: it is no level
    // number, so neither the level count nor the endless slots apply to it.
    const auto& config = app::Application::instance().gameConfig;
    if (config && config->levels && config->levels->holdsServerList())
        return config->levels->decodeSingleLevelFromXML(levelServerID);
    // Without a server list the id is taken as an ordinary level number, with the usual range
    // check and endless mapping.
    return getLevelDataByNum(levelServerID);
}

std::vector<std::vector<std::string>> AppData::getTileMatrixByNum(std::int32_t n) const {
    auto level = getLevelDataByNum(n);
    return level ? level->tileMatrix : std::vector<std::vector<std::string>>{};
}

// A result of 0 can mean that the level is unknown as well as that its value is 0. Each of these
// small lookups asks for the level again, so a caller that needs several values does better to
// fetch the level data once.
std::int32_t AppData::getTreeStarTimeByNum(std::int32_t n) const {
    auto level = getLevelDataByNum(n);
    return level ? level->treeStarTime : 0;
}

std::int32_t AppData::getVersionByNum(std::int32_t n) const {
    auto level = getLevelDataByNum(n);
    return level ? level->version : 0;
}

// Levels count from 1 and the list from 0, so level 1 reads entry 0. A level outside the list has
// 0 stars.
std::int32_t AppData::getStarCount(std::int32_t levelNum) const {
    if (levelNum < 1 || static_cast<std::size_t>(levelNum) > stars.size())
        return 0;
    return stars[static_cast<std::size_t>(levelNum - 1)];
}

std::int32_t AppData::getTotalStarCount() const {
    // A damaged record may hold any numbers; the sum saturates rather than overflow.
    std::int64_t total = 0;
    for (auto s : stars)
        total += s;
    // The sum is kept in 64 bits and only narrowed here: two entries of 2147483647 add up to
    // 4294967294 and are returned as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Lists the levels with the fewest stars first, despite the name. The stable sort keeps equal
// levels in number order: stars of 3, 1 and 1 give levels 2, 3, 1.
std::vector<AppData::LevelStars> AppData::getLevelsSortedByStarsDecrease() const {
    std::vector<LevelStars> out;
    const auto count = maxLevelCount();
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t level = 1; level <= count; ++level)
        out.push_back({getStarCount(level), level});
    std::stable_sort(out.begin(), out.end(),
                     [](const LevelStars& a, const LevelStars& b) { return a.stars < b.stars; });
    return out;
}

// Returns the first entry with this name, or null. The pointer leads into textsData, so it must
// not be kept across initialize(), which clears and refills that list.
const TextData* AppData::getTextDataByName(std::string_view name) const {
    for (const auto& t : textsData)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Returns the first match and shares ownership of it, so the animation outlives a later clearing
// of the list. Empty entries are passed over, and an unknown name gives null.
std::shared_ptr<app::customAnimation::CustomAnimation> AppData::getCustomAnimationByName(
    std::string_view name) const {
    for (const auto& a : animations)
        if (a && a->name == name)
            return a;
    return nullptr;
}

}  // namespace project::data
