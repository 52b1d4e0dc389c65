/*
 * Keeps the saved progress of this install and its rows in the cloud in step, one queued job at a
 * time. A sync either binds the install to a player (bootstrap) or fetches the player's row,
 * merges it field by field, sends back what the cloud lacks, then does the same for the level
 * scores. Every job receives a done callback that starts the next one, so each path through a job
 * has to end in it. Replies come later, so callbacks hold a weak _alive, read AppData anew, and in
 * the merges compare player id and clear count with those at the start.
 */
#include "project/cloud/CloudManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/CivilDate.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/TimeZone.h"
#include "platform/device/Lifecycle.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/location/managers/ImageLoader.h"
#include "project/managers/endlessLevels/EndlessLevelsController.h"

namespace project::cloud {

namespace {
using nlohmann::json;
using orrinFramework::util::EventSender;
using platform::core::CivilDate;

constexpr const char* TAG = "CloudManager";

// Returns an owning copy, which keeps the record alive for the caller's scope. It can be null, so
// callers test it, and callbacks ask again instead of capturing an old one.
std::shared_ptr<data::AppData> appData() {
    return app::Application::instance().data;
}

ParseDB& db() {
    return ParseDB::instance();
}

// A cloud object id as the back end makes them; anything else is refused as damaged.
bool isObjectId(const std::string& id) {
    // The empty id needs its own test, because all_of is true for an empty range.
    if (id.empty() || id.size() > 64)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_' || c == '-';
    });
}

// A key that is absent and one of another type both give "", so a caller cannot tell them apart.
// The type tests come first because get<std::string>() throws on a value that is not text.
std::string textOf(const json& object, const char* key) {
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

// The object id of a row, or "".
std::string idOf(const json& row) {
    std::string id = textOf(row, "objectId");
    return isObjectId(id) ? id : std::string();
}

// The player id a row's pointer names, or "".
std::string playerOf(const json& row) {
    // The pointer is an object of its own with an "objectId" inside. A null row is accepted, so
    // the result of firstRow() can be passed straight in.
    if (!row.is_object())
        return {};
    auto p = row.find("playerId");
    if (p == row.end())
        return {};
    return idOf(*p);
}

// A whole number field, when present and within [lo, hi].
std::optional<std::int64_t> wholeIn(const json& row, const char* key, std::int64_t lo,
                                    std::int64_t hi) {
    if (!row.is_object())
        return std::nullopt;
    auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return std::nullopt;
    const double v = it->get<double>();
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined. 3.0 passes as 3, while 3.5 counts as no value, just like an absent field.
    if (!std::isfinite(v) || v != std::floor(v) || v < double(lo) || v > double(hi))
        return std::nullopt;
    return std::int64_t(v);
}

bool boolOf(const json& row, const char* key) {
    if (!row.is_object())
        return false;
    // Only a real JSON true counts; the number 1 or the text "true" reads as false.
    auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

// The first row of a lookup's list, or null.
json firstRow(const std::any& argument) {
    // The pointer form of any_cast gives null for another content type instead of throwing, so an
    // unexpected event argument ends as "no row".
    const json* list = std::any_cast<json>(&argument);
    if (!list || !list->is_array() || list->empty() || !(*list)[0].is_object())
        return nullptr;
    return (*list)[0];
}

std::size_t rowCount(const std::any& argument) {
    const json* list = std::any_cast<json>(&argument);
    return list && list->is_array() ? list->size() : 0;
}

// A booster stock with a gift added, stopping at the largest count the record holds: a saved
// stock may be anything up to it.
std::int32_t plusGift(std::int32_t stock, std::int32_t gift) {
    // Adds in 64 bits, because the 32-bit sum could overflow: 2147483600 + 100 becomes 2147483647.
    return std::int32_t(std::min<std::int64_t>(std::int64_t(stock) + gift,
                                               std::numeric_limits<std::int32_t>::max()));
}

// The month is zero-based, as in Day: 26 September 2020 becomes fullYear 2020, month 8, date 26.
json dayObject(const CloudManager::Day& day) {
    return {{"fullYear", day.year}, {"month", day.month}, {"date", day.day}};
}
}  // namespace

// ---- construction ---------------------------------------------------------------------------
CloudManager::CloudManager()
    : onUserIDsGathered(EventSender::create(this)),
      ePlayerDataReceivedEvent(EventSender::create(this)),
      maxDoneLevelUpdatedEvent(EventSender::create(this)),
      starsUpdatedEvent(EventSender::create(this)),
      switchPlayerEvent(EventSender::create(this)),
      newPlayerCreatedEvent(EventSender::create(this)),
      playerSyncedSuccessEvent(EventSender::create(this)),
      playerSyncFailedEvent(EventSender::create(this)),
      friendsAvatarsLoadedEvent(EventSender::create(this)) {}

// Callbacks hold only weak copies of this flag, which expire with the manager. The false value
// also stops a job's done that arrives while the flag itself still exists.
CloudManager::~CloudManager() {
    *_alive = false;
}

void CloudManager::raiseOnceActive(const Event& event) {
    // Held weakly, so a dispatch that is still waiting for the app to become active does not keep
    // the sender alive.
    std::weak_ptr<EventSender> weak = event;
    platform::device::Lifecycle::shared().callWhenActive([weak] {
        if (auto e = weak.lock())
            e->dispatch();
    });
}

// ---- the job queue --------------------------------------------------------------------------
void CloudManager::enqueue(Job job, bool isSync) {
    // Only sync jobs are folded together. Three sync() calls during a running sync leave one more
    // run in the queue, while other jobs are queued once per call.
    if (isSync) {
        if (_syncQueued)
            return;  // one follow-up run covers every trigger that came during the run
        _syncQueued = true;
    }
    _queue.push_back([this, job = std::move(job), isSync](Done done) {
        // Cleared when the run starts, not when it ends. A trigger that comes during the run may
        // carry changes the run has already passed, so it must be able to queue another one.
        if (isSync)
            _syncQueued = false;
        job(std::move(done));
    });
    // With an idle queue the job starts inside this call, before enqueue() returns.
    if (!_running)
        runNext();
}

void CloudManager::runNext() {
    if (_running || _queue.empty())
        return;
    _running = true;
    // Taken out of the queue before it runs, since the job may queue others. The local copy keeps
    // the callable alive during the call.
    Job job = std::move(_queue.front());
    _queue.pop_front();
    std::weak_ptr<bool> alive = _alive;
    // Makes a second call of done harmless. Otherwise it would clear _running while the next job
    // is at work, and two jobs would change the same record side by side. A job that does not call
    // done at all stops the queue for good.
    auto finished = std::make_shared<bool>(false);
    job([this, alive, finished] {
        if (*finished || alive.expired() || !*alive.lock())
            return;
        *finished = true;
        _running = false;
        runNext();
    });
}

// ---- sync and identity ----------------------------------------------------------------------
void CloudManager::sync(bool shouldLogUserSession) {
    ++_syncs;
    auto d = appData();
    // Counted and written before the job is queued, so a session without a connection is kept
    // until mergePlayerFields() can add it to the row's count.
    if (shouldLogUserSession && d) {
        d->offlineSessionsCount += 1;
        d->write();
    }
    enqueue(
        [this](Done done) {
            // Decided when the job runs, not when it is queued, because a job ahead of it may have
            // created the player.
            if (isCloudCreated())
                fetchAndMerge(std::move(done));
            else
                bootstrap(std::move(done));
        },
        true);
}

void CloudManager::initCloud() {
    // Looks the device up even when a player id is already saved, unlike sync().
    enqueue([this](Done done) { bootstrap(std::move(done)); });
}

// Says only that an id is saved here. Whether its row still exists shows in fetchAndMerge(), which
// goes to recover() when it does not.
bool CloudManager::isCloudCreated() const {
    auto d = appData();
    return d && !d->playerId().empty();
}

void CloudManager::syncPlayerData() {
    enqueue([this](Done done) { fetchAndMerge(std::move(done)); });
}

void CloudManager::syncScores() {
    enqueue([this](Done done) {
        std::weak_ptr<bool> alive = _alive;
        sendPendingReset([this, alive, done](bool clean) {
            if (alive.expired())
                return;
            auto d = appData();
            // While a reset is still owed, the old scores may be in the cloud, and merging would
            // bring them back into the cleared save.
            if (!clean || !d)
                return done();
            // The clear count is read after the reset has gone through, so a clear made while it
            // was on its way is part of the starting state.
            scoreMerge(d->clearCount, done);
        });
    });
}

void CloudManager::applyProgressReset() {
    // The outcome needs no handling here: after a failure the saved mark stays and the next sync
    // or score sync tries again.
    enqueue([this](Done done) { sendPendingReset([done](bool) { done(); }); });
}

// Passes on true when no reset is owed, which is the condition for merging. The mark holds the id
// of the player whose progress was cleared.
void CloudManager::sendPendingReset(std::function<void(bool)> next) {
    auto d = appData();
    if (!d || d->pendingProgressReset.empty())
        return next(true);
    const std::string marked = d->pendingProgressReset;
    if (marked != d->playerId()) {
        // The install plays as another player now; the marked one is not ours to reset.
        d->pendingProgressReset = "";
        d->write();
        return next(true);
    }
    std::weak_ptr<bool> alive = _alive;
    Parse::Code(
        "applyProgressReset", {{"playerId", marked}},
        [alive, next, marked](const json& reply) {
            if (alive.expired())
                return;
            auto data = appData();
            const json* result = reply.is_object() && reply.contains("result")
                                     ? &reply["result"]
                                     : nullptr;
            // The mark goes only when the reply confirms the reset and the mark is still the one
            // that was sent. An unclear reply leaves it for another try.
            if (data && data->pendingProgressReset == marked && result && result->is_object() &&
                result->contains("reset")) {
                data->pendingProgressReset = "";
                data->write();
            }
            // Reports the state of the mark and not of the request, so a mark set for another
            // player in the meantime still holds the merge back.
            next(data && data->pendingProgressReset.empty());
        },
        [alive, next](const std::optional<ParseFailure>&) {
            if (!alive.expired())
                next(false);
        });
}

void CloudManager::bootstrap(Done done) {
    if (!appData())
        return done();
    std::weak_ptr<bool> alive = _alive;
    // The listener is registered before the lookup starts, so an answer that comes at once is not
    // lost.
    db().IFAInDBReceivedEvent->listenOnce(
        [this, alive, done](const EventSender::Sender&, const std::any& argument) {
            if (alive.expired())
                return;
            // The lookup hands the found row itself (or null).
            const json* row = std::any_cast<json>(&argument);
            afterDeviceLookup(row && row->is_object() ? *row : json(nullptr), done);
        });
    db().isDeviceIFAinDB();
}

// Picks the player in a fixed order: the one this device's row names, then one on a device linked
// to the connected Facebook account, and last a new one. Where Apple sign-in is supported and
// Facebook is not connected, it stops before creating a player.
void CloudManager::afterDeviceLookup(const json& device, Done done) {
    auto d = appData();
    if (!d)
        return done();
    const std::string deviceId = idOf(device);
    const std::string playerId = playerOf(device);
    // Both ids must be usable, and a player that recover() found gone counts as not found. Without
    // that test a leftover device row would lead back to the same lost player.
    if (!deviceId.empty() && !playerId.empty() && !_gonePlayers.count(playerId)) {
        d->setPlayerId(playerId);
        d->deviceId = deviceId;
        d->write();
        raiseOnceActive(onUserIDsGathered);
        if (fbProfileData.is_object() && !fbProfileData.empty())
            db().updatePlayer(fbProfileData);
        return fetchAndMerge(std::move(done));
    }
    if (d->isFacebookConnected) {
        std::weak_ptr<bool> alive = _alive;
        db().deviceCountReceivedEvent->listenOnce(
            [this, alive, done](const EventSender::Sender&, const std::any& argument) {
                if (alive.expired())
                    return;
                auto data = appData();
                if (!data)
                    return done();
                // All rows of this lookup belong to the same account, so the first is taken to
                // name the player. This install had no usable device row, so it gets a new one.
                const std::string player = playerOf(firstRow(argument));
                if (!player.empty() && !_gonePlayers.count(player)) {
                    data->setPlayerId(player);
                    data->write();
                    db().createNewDevice();
                    return fetchAndMerge(done);
                }
                // The account has no usable player on another device, so the new player is created
                // with the Facebook id and marked active.
                createPlayer(fbProfileData, data->facebookUserId, true, done);
            });
        db().getDeviceCountLinkedToFb();
        return;
    }
    const auto& apple = app::Application::instance().appleSignIn;
    if (apple && apple->isSupported()) {
        // Apple sign-in takes the bootstrap over where the platform offers it.
        return done();
    }
    createPlayer(fbProfileData, "", false, std::move(done));
}

void CloudManager::createPlayer(json profile, const std::string& fbId, bool fbActive, Done done) {
    std::weak_ptr<bool> alive = _alive;
    db().createNewPlayer(
        [this, alive, done](const json& reply) {
            if (alive.expired())
                return;
            auto d = appData();
            const std::string id = idOf(reply);
            if (!d || id.empty())
                return done();  // the next sync starts the bootstrap again
            // Saved before the steps below, because fetchAndMerge() returns at once while the
            // player id is empty.
            d->setPlayerId(id);
            d->write();
            raiseOnceActive(newPlayerCreatedEvent);
            // The device row, then the fetch and merge; its score merge uploads every scored
            // level (none is in the cloud yet), so no second upload goes beside it.
            std::weak_ptr<bool> alive2 = _alive;
            platform::device::Lifecycle::shared().callWhenActive([this, alive2, done] {
                if (alive2.expired())
                    return;
                db().createNewDevice();
                fetchAndMerge(done);
            });
        },
        profile.is_object() ? std::move(profile) : json(nullptr), fbId, fbActive);
}

void CloudManager::fetchAndMerge(Done done) {
    auto d = appData();
    if (!d || d->playerId().empty())
        return done();
    if (!d->pendingProgressReset.empty()) {
        // A cleared progress reaches the cloud before anything is merged, so the old progress
        // never comes back from there.
        std::weak_ptr<bool> alive = _alive;
        return sendPendingReset([this, alive, done](bool clean) {
            if (alive.expired())
                return;
            if (!clean)
                return done();
            // Starts over from the top. The mark is empty now, so this pass goes on to the fetch;
            // a mark set again in between would be sent first.
            fetchAndMerge(done);
        });
    }
    // Both values are taken before the request and compared at the reply, so a row that arrives
    // after a clear or a change of player is dropped.
    const std::uint32_t clears = d->clearCount;
    const std::string playerId = d->playerId();
    std::weak_ptr<bool> alive = _alive;
    db().findPlayer(playerId, [this, alive, done, clears, playerId](const json& reply) {
        if (alive.expired())
            return;
        auto data = appData();
        if (!data || reply.is_null() || data->playerId() != playerId)
            return done();
        if (data->clearCount != clears)
            return done();  // progress was cleared meanwhile: never merge it back
        // An object holding nothing but a true "error" is taken as "the row is gone" and leads to
        // a new binding. A null reply has already ended the job above and leaves the saved id
        // alone, so a lost connection does not cost the player.
        if (reply.is_object() && reply.size() == 1 && reply.value("error", false) == true)
            return recover(done);
        // A row of another id is ignored, since its fields would be merged into the wrong player.
        if (!reply.is_object() || idOf(reply) != playerId)
            return done();
        mergePlayerRow(reply, done);
    });
}

// Unbinds the install from a player that no longer exists and runs the bootstrap again. The local
// progress stays in the save, so the merge after the new binding uploads it.
void CloudManager::recover(Done done) {
    auto d = appData();
    if (!d)
        return done();
    const std::string oldPlayer = d->playerId();
    const std::string oldDevice = d->deviceId;
    d->setPlayerId("");
    d->deviceId = "";
    d->write();
    platform::core::Log::info(TAG, "the player row is gone: binding the install anew");
    // Remembered before the bootstrap starts, so neither the device lookup nor the Facebook lookup
    // can choose this player again.
    _gonePlayers.insert(oldPlayer);
    // Works only because the saved id was emptied above: removeLevelData() refuses the current
    // player.
    removeLevelData(oldPlayer);
    if (oldDevice.empty())
        return bootstrap(std::move(done));
    // The lookup of the bootstrap must not find the old device row again: it waits for the
    // removal's outcome (and a device of a player known gone counts as not found).
    std::weak_ptr<bool> alive = _alive;
    auto next = [this, alive, done] {
        if (!alive.expired())
            bootstrap(done);
    };
    // A failed removal goes on as well; the entry in _gonePlayers then keeps the old row from
    // being used.
    Parse::Code(
        "removeDevice", {{"deviceId", oldDevice}}, [next](const json&) { next(); },
        [next](const std::optional<ParseFailure>&) { next(); });
}

void CloudManager::removeLevelData(const std::string& playerId, bool isForced) {
    auto d = appData();
    // Guards the level rows of the player in use. Callers that leave a player must therefore save
    // the new id first, or pass isForced.
    if (playerId.empty() || (d && playerId == d->playerId() && !isForced))
        return;
    db().removeAllDataFromParseClass(ParseDB::LEVEL_DATA_CLASS, playerId, {});
}

// ---- the merge ------------------------------------------------------------------------------
CloudManager::PlayerRowMerge CloudManager::mergePlayerFields(const json& row) {
    // Takes the better or newer value of each field into the save and collects in the update what
    // the row lacks. Sends no player update itself: the returned record also says which gifts and
    // which name count as settled once that update succeeds. The saved data is used without a null
    // test, so callers must have it.
    auto d = appData();
    auto& application = app::Application::instance();
    PlayerRowMerge merged;
    json& update = merged.update;

    // 1.
    raiseOnceActive(onUserIDsGathered);
    wasPlayerDataReceivedAtLeastOnce = true;

    // 2. Purchases.
    if (boolOf(row, "isPaid"))
        application.disableAds();
    else if (d->wasAnyPurchase)
        update["isPaid"] = true;

    // 3. Install date.
    if (auto created = textOf(row, "createdAt"); !created.empty() && created.size() <= 64)
        d->installDateTime = created;

    // 4. Name.
    bool& nicknameSent = merged.nicknameSent;
    const std::string nickname = textOf(row, "nickname");
    // Until a name of this install has reached the cloud, the local name is sent even over one in
    // the row. After that the cloud's name wins. A name over MAX_NAME_BYTES changes neither side.
    if (d->wasUserNameSavedOnline) {
        if (!nickname.empty() && nickname.size() <= MAX_NAME_BYTES)
            d->setUserName(nickname);
        else if (nickname.empty()) {
            update["nickname"] = d->userName();
            nicknameSent = true;
        }
    } else {
        update["nickname"] = d->userName();
        nicknameSent = true;
    }

    // 5. Highest level. The endless levels first catch up with the cloud's progress, so that a
    // level beyond this install's count survives the clamp to it.
    const auto cloudMaxDone =
        wholeIn(row, "maxDoneLevel", 0, std::numeric_limits<std::int32_t>::max());
    if (const auto& endless = app::Application::instance().endlessLevelsController;
        endless && cloudMaxDone)
        endless->syncModel(std::int32_t(*cloudMaxDone));
    // Read after syncModel(), which may have raised it. With 4400 in the cloud and a count still
    // at 4297, the clamp would cut the progress to 4297.
    const std::int32_t levels = d->maxLevelCount();
    std::int32_t cloudLevel = 0;
    if (cloudMaxDone)
        cloudLevel = std::int32_t(std::min<std::int64_t>(*cloudMaxDone, levels));
    // The higher level wins. Equal levels take the second branch, so the event is raised then too.
    // An absent or damaged cloud value counts as 0.
    if (cloudLevel < d->maxDoneLevel()) {
        update["maxDoneLevel"] = d->maxDoneLevel();
    } else {
        d->setMaxDoneLevel(cloudLevel);
        raiseOnceActive(maxDoneLevelUpdatedEvent);
    }

    // 6. Purchase count.
    if (auto v = wholeIn(row, "IAPs", 1, std::numeric_limits<std::int32_t>::max()))
        d->iapsCounter = std::int32_t(*v);

    // 7. Version.
    if (wholeIn(row, "version", config::Config::VERSION, config::Config::VERSION) ==
        std::nullopt)
        update["version"] = config::Config::VERSION;

    // 8. Platform.
    const bool isAndroid = app::Application::getDevicePlatform() == "Android";
    // The flag of the current platform is sent only when the row lacks it, the other platform's
    // flag is sent as false each time.
    if (!boolOf(row, "iOS") || isAndroid)
        update["iOS"] = !isAndroid;
    if (!boolOf(row, "android") || !isAndroid)
        update["android"] = isAndroid;

    // 9. Server gifts: credited minus what was credited before and not yet claimed, then
    // claimed by decrementing exactly what the row showed, so gifts added meanwhile survive.
    std::array<std::int32_t, 5> credit{};
    std::array<std::int32_t, 5>& claim = merged.claim;
    bool anyCredit = false;
    bool pendingChanged = false;
    for (std::size_t i = 0; i < 5; ++i) {
        // The amount already credited here whose claim the cloud has not confirmed.
        auto& pending = d->giftsAwaitingClaim[i];
        auto v = wholeIn(row, GIFT_FIELDS[i], std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
        // A negative amount is skipped too, but keeps the pending value, since only an absent
        // field or 0 shows that the claim went through.
        if (!v || *v <= 0) {
            // Nothing unclaimed on the row: an earlier claim went through.
            if (pending != 0 && (!v || *v == 0)) {
                pending = 0;
                pendingChanged = true;
            }
            continue;
        }
        if (*v > MAX_GIFT)
            continue;  // damaged: left as it is
        const auto amount = std::int32_t(*v);
        // A row of 5 with nothing pending credits 5. If the claim is lost, the next merge sees 5
        // with 5 pending and credits 0; with 3 gifts added meanwhile it sees 8 and credits 3. In
        // each case the full amount on the row is claimed.
        credit[i] = amount > pending ? amount - pending : 0;
        claim[i] = amount;
        if (pending != amount) {
            pending = amount;
            pendingChanged = true;
        }
        if (credit[i] > 0)
            anyCredit = true;
        update[GIFT_FIELDS[i]] = ParseDB::increment(-std::int64_t(amount));
    }
    if (anyCredit) {
        // The stocks follow the order of GIFT_FIELDS, so a change in one order needs the same
        // change in the other.
        d->setBomb1Count(plusGift(d->bomb1Count(), credit[0]));
        d->setBomb2Count(plusGift(d->bomb2Count(), credit[1]));
        d->setBomb3Count(plusGift(d->bomb3Count(), credit[2]));
        d->setHammerCount(plusGift(d->hammerCount(), credit[3]));
        d->setTimeCount(plusGift(d->timeCount(), credit[4]));
    }
    if (anyCredit || pendingChanged)
        d->write();
    // The callback is optional and receives only what is new, not the whole amount on the row.
    if (anyCredit && rewardUserWithBonus)
        rewardUserWithBonus(credit);

    // 10. Device row, once per process.
    if (!application.isIFAUpdated) {
        db().updateDevice();
        application.isIFAUpdated = true;
    }

    // 11. Apple.
    const std::string appleUID = textOf(row, "appleUID");
    // Fills an empty local id only; an id already saved here stays even when the row has a
    // different one.
    if (!appleUID.empty() && appleUID.size() <= MAX_NAME_BYTES && d->appleUserId.empty())
        d->appleUserId = appleUID;
    if (!boolOf(row, "appleActive") && d->appleActive)
        update["appleActive"] = true;

    // 12. Reinstall flag.
    const bool appleSignedIn = application.appleSignIn && application.appleSignIn->isSignedIn();
    // True when the row carries a Facebook or Apple id but this install is connected to neither.
    // doFbConnected() uses it to keep such a player instead of removing it on a switch.
    d->isConnectedToPlayerWithSocialSave =
        (!appleUID.empty() || !textOf(row, "fbId").empty()) && !d->isFacebookConnected &&
        !appleSignedIn;

    // 13. Sessions.
    bool& sessionsInside = merged.sessionsInside;
    const auto cloudSessions =
        wholeIn(row, "sessionsCount", 0, std::numeric_limits<std::int32_t>::max()).value_or(0);
    // A row of 12 with 3 offline sessions sends the total 15, not an increment. A row with no
    // count gets one even when no offline session is waiting.
    if (cloudSessions == 0 || d->offlineSessionsCount != 0) {
        update["sessionsCount"] = cloudSessions + d->offlineSessionsCount;
        sessionsInside = true;
    }

    // 14. Daily bonus.
    const json* rowDay = nullptr;
    if (auto it = row.find("SmartDailyBonusDate"); it != row.end() && it->is_object())
        rowDay = &*it;
    const auto rowIndex = wholeIn(row, "SmartDailyBonusIndex", 1, 100000);
    const auto y = rowDay ? wholeIn(*rowDay, "fullYear", 1970, 9999) : std::nullopt;
    // Zero-based like the day objects this class sends, so 8 is September.
    const auto m = rowDay ? wholeIn(*rowDay, "month", 0, 11) : std::nullopt;
    const auto dd = rowDay ? wholeIn(*rowDay, "date", 1, 31) : std::nullopt;
    if (rowDay && rowIndex && y && m && dd) {
        const double rowMs = double(localMidnightMs(std::int32_t(*y), std::int32_t(*m),
                                                    std::int32_t(*dd)));
        // The later moment wins. The row holds only a day and counts as its midnight, so a local
        // bonus taken at 10:00 of the same day is later and is sent. NaN means that no local bonus
        // is known, and the row is taken.
        if (std::isnan(d->lastSmartDailyBonusTimestamp) ||
            d->lastSmartDailyBonusTimestamp < rowMs) {
            d->lastSmartDailyBonusTimestamp = rowMs;
            d->smartDailyBonusIndex = std::int32_t(*rowIndex);
        } else {
            update["SmartDailyBonusDate"] =
                dayObject(localDayOf(std::int64_t(d->lastSmartDailyBonusTimestamp)));
            update["SmartDailyBonusIndex"] = d->smartDailyBonusIndex;
        }
    } else if (rowDay || rowIndex) {
        // Present but damaged: the local values stand and are sent when there are any.
        if (!std::isnan(d->lastSmartDailyBonusTimestamp)) {
            update["SmartDailyBonusDate"] =
                dayObject(localDayOf(std::int64_t(d->lastSmartDailyBonusTimestamp)));
            update["SmartDailyBonusIndex"] = d->smartDailyBonusIndex;
        }
    } else {
        // A row with neither field starts the bonus afresh: both sides get 1 January 2000 and
        // index 1, and local values are replaced too.
        d->lastSmartDailyBonusTimestamp = double(localMidnightMs(2000, 0, 1));
        d->smartDailyBonusIndex = 1;
        update["SmartDailyBonusDate"] = dayObject({2000, 0, 1});
        update["SmartDailyBonusIndex"] = 1;
    }

    // 15.
    ePlayerDataReceivedEvent->dispatch();
    return merged;
}

void CloudManager::mergePlayerRow(const json& row, Done done) {
    auto d = appData();
    // The save is merged, and the listeners of ePlayerDataReceivedEvent have run, before the
    // update is sent.
    const PlayerRowMerge merged = mergePlayerFields(row);

    // 16. The update; the job ends when it and the score merge have their outcomes.
    auto parts = std::make_shared<int>(2);
    // The update and the score merge run side by side, and whichever ends second ends the job.
    // Each must call this exactly once.
    Done part = [parts, done] {
        if (--*parts == 0)
            done();
    };
    const std::string playerId = d->playerId();
    std::weak_ptr<bool> alive = _alive;
    const auto claim = merged.claim;
    const bool nicknameSent = merged.nicknameSent;
    db().updatePlayer(
        merged.update,
        [alive, claim, nicknameSent, playerId, part](const json& status) {
            auto data = appData();
            // Only a confirmed update for the same player settles anything. Otherwise the pending
            // gifts and the unsent name stay as they are and the next merge sends them again.
            if (!alive.expired() && data && data->playerId() == playerId &&
                status.value("status", false)) {
                for (std::size_t i = 0; i < 5; ++i)
                    if (claim[i] > 0)
                        data->giftsAwaitingClaim[i] = 0;
                if (nicknameSent)
                    data->wasUserNameSavedOnline = true;
                data->write();
            }
            part();
        },
        merged.sessionsInside);

    // 17.
    sendLocalErrorsToParseServer();
    sendLocalConsentsDecisionsToParseServer();
    d->write();
    // The clear count is taken now, after the player merge, so only a clear during the score
    // request makes its reply stale.
    scoreMerge(d->clearCount, part);
}

// Merges the cloud's level rows into the given lists and returns what has to be uploaded. Score
// and stars are compared separately: local 500 with 2 stars against a row of 700 with 1 star gives
// 700 and 2 here, and the row is marked because of its stars.
CloudManager::ScoreMerge CloudManager::mergeScores(const json& reply,
                                                   std::vector<std::int32_t>& scores,
                                                   std::vector<std::int32_t>& stars) {
    ScoreMerge result;
    // The shorter list sets the range, so both can be indexed without further tests.
    const std::size_t levels = std::min(scores.size(), stars.size());
    std::vector<char> present(levels, 0);
    // Points at the id texts inside the reply, which must outlive this function's loops; the
    // result gets copies. Null means no row of that level needs an update.
    std::vector<const std::string*> toUpdate(levels, nullptr);
    static const std::string NONE;
    const json* rows = nullptr;
    if (reply.is_object()) {
        auto r = reply.find("results");
        if (r != reply.end() && r->is_array())
            rows = &*r;
    }
    if (rows) {
        for (const auto& row : *rows) {
            // With no levels the upper bound is -1, so every row is skipped.
            auto num = wholeIn(row, "num", 0, std::int64_t(levels) - 1);
            if (!num)
                continue;  // a level this install does not have
            const auto n = std::size_t(*num);
            // Set before the values are checked: a damaged row still exists, and the level must
            // not get a second one.
            present[n] = 1;
            const auto idIt = row.find("objectId");
            const std::string* id =
                idIt != row.end() && idIt->is_string() && isObjectId(idIt->get_ref<const std::string&>())
                    ? &idIt->get_ref<const std::string&>()
                    : nullptr;
            auto score = wholeIn(row, "score", 0, MAX_SCORE);
            auto star = wholeIn(row, "stars", 0, MAX_STARS);
            if (!score || !star) {
                if (id)  // damaged: the local values overwrite it
                    toUpdate[n] = id;
                continue;
            }
            if (*score < scores[n]) {
                // Of several rows of one level that are marked, the last one marked is the one
                // updated.
                if (id)
                    toUpdate[n] = id;
            } else if (*score > scores[n]) {
                scores[n] = std::int32_t(*score);
                result.scoresRaised = true;
            }
            if (*star < stars[n]) {
                if (id)
                    toUpdate[n] = id;
            } else if (*star > stars[n]) {
                stars[n] = std::int32_t(*star);
                result.starsRaised = true;
            }
        }
    }
    // Runs after all rows are merged, so a level is judged by its final score. A score of 0 counts
    // as not played and is left out. An empty row id asks for a new row, and a level whose row has
    // no usable id is not uploaded.
    for (std::size_t n = 0; n < levels; ++n) {
        if (scores[n] == 0)
            continue;
        if (toUpdate[n])
            result.uploads.push_back({std::int32_t(n), *toUpdate[n]});
        else if (!present[n])
            result.uploads.push_back({std::int32_t(n), NONE});
    }
    return result;
}

json CloudManager::uploadRequests(const std::vector<Upload>& uploads,
                                  const std::vector<std::int32_t>& scores,
                                  const std::vector<std::int32_t>& stars) {
    json requests = json::array();
    for (const auto& u : uploads) {
        const auto n = std::size_t(u.index);
        // Values are read here and not stored in the upload, so the request carries the merged
        // result. An index beyond either list is dropped.
        if (n < scores.size() && n < stars.size())
            requests.push_back(
                ParseDB::createBatchRequestForLevelData(u.rowId, u.index, scores[n], stars[n]));
    }
    return requests;
}

void CloudManager::scoreMerge(std::uint32_t clearCountAtStart, Done done) {
    auto d = appData();
    if (!d || d->playerId().empty())
        return done();
    const std::string playerId = d->playerId();
    std::weak_ptr<bool> alive = _alive;
    db().getAllCloudScoresByPlayerId(
        playerId, [this, alive, done, clearCountAtStart, playerId](const json& reply) {
            if (alive.expired())
                return;
            auto data = appData();
            if (!data || reply.is_null() || data->playerId() != playerId ||
                data->clearCount != clearCountAtStart)
                return done();  // no answer, another player or a clear: compare next time
            auto merged = mergeScores(reply, data->scores, data->stars);
            // Written before the uploads start, so what was gained from the cloud is kept even if
            // they fail.
            if (merged.scoresRaised || merged.starsRaised)
                data->write();
            // Only raised stars have an event here; raised scores are just saved.
            if (merged.starsRaised)
                raiseOnceActive(starsUpdatedEvent);
            // Without uploads this calls done at once, so the merge ends either way.
            runBatches(uploadRequests(merged.uploads, data->scores, data->stars), done);
        });
}

void CloudManager::runBatches(const json& requests, Done done) {
    if (!requests.is_array() || requests.empty()) {
        if (done)
            done();
        return;
    }
    const std::size_t total = requests.size();
    // Rounds up: 120 requests with a batch size of 50 would give (120 + 49) / 50 = 3 chunks.
    const std::size_t chunks = (total + ParseDB::BATCH_SIZE - 1) / ParseDB::BATCH_SIZE;
    // Set to the full count before the first chunk goes out. Counting up while sending could reach
    // the end early if an answer came inside the loop. The chunks do not wait for each other, and
    // the last answer calls done.
    auto left = std::make_shared<std::size_t>(chunks);
    for (std::size_t start = 0; start < total; start += ParseDB::BATCH_SIZE) {
        json chunk = json::array();
        for (std::size_t i = start; i < std::min(total, start + ParseDB::BATCH_SIZE); ++i)
            chunk.push_back(requests[i]);
        db().runBatchRequests(chunk, [left, done](const json&) {
            if (--*left == 0 && done)
                done();
        });
    }
}

// Has two modes. With update, levelNums is an object from level number to row id, and those rows
// are overwritten. Without it, levelNums is a list of levels to leave out, and new rows are made
// for the other levels with a score.
void CloudManager::updateCloudLevelScores(const json& levelNums, bool update, Done done) {
    auto d = appData();
    if (!d || d->playerId().empty()) {
        if (done)
            done();
        return;
    }
    const std::size_t levels = std::min(d->scores.size(), d->stars.size());
    json requests = json::array();
    if (update) {
        if (levelNums.is_object()) {
            for (auto it = levelNums.begin(); it != levelNums.end(); ++it) {
                const std::string& key = it.key();
                // Nine digits at most, so the largest key is 999999999 and stoul() cannot overflow
                // or meet a character it does not read.
                if (key.empty() || key.size() > 9 ||
                    !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    continue;
                const auto n = std::size_t(std::stoul(key));
                if (n >= levels || d->scores[n] == 0 || !it->is_string() ||
                    !isObjectId(it->get<std::string>()))
                    continue;
                requests.push_back(ParseDB::createBatchRequestForLevelData(
                    it->get<std::string>(), std::int32_t(n), d->scores[n], d->stars[n]));
            }
        }
    } else {
        std::vector<char> skip(levels, 0);
        if (levelNums.is_array())
            for (const auto& v : levelNums)
                if (auto n = v.is_number_integer() ? v.get<std::int64_t>() : -1;
                    n >= 0 && std::size_t(n) < levels)
                    skip[std::size_t(n)] = 1;
        for (std::size_t n = 0; n < levels; ++n)
            if (!skip[n] && d->scores[n] != 0)
                requests.push_back(ParseDB::createBatchRequestForLevelData(
                    "", std::int32_t(n), d->scores[n], d->stars[n]));
    }
    runBatches(requests, std::move(done));
}

std::int64_t CloudManager::localMidnightMs(std::int32_t year, std::int32_t month,
                                           std::int32_t day) {
    // The month comes in zero-based, hence the + 1. The day's midnight is first computed as if the
    // clock showed UTC, then moved into the device's zone: two hours ahead of UTC, midnight of 26
    // September is 22:00 UTC on the 25th.
    return platform::core::TimeZone::instantOfWall(
        CivilDate::daysFromCivil(year, unsigned(month + 1), unsigned(day)) * CivilDate::MS_PER_DAY);
}

CloudManager::Day CloudManager::localDayOf(std::int64_t ms) {
    // The offset is positive west of UTC. Two hours ahead gives -120, so 7200000 ms are added
    // before the day is cut out. The date then matches the one localMidnightMs() starts from.
    const std::int64_t local =
        ms - std::int64_t(platform::core::TimeZone::minutesBehindUtc(ms)) * 60000;
    const CivilDate date = CivilDate::civilFromDays(CivilDate::splitMs(local).days);
    return {std::int32_t(date.year), std::int32_t(date.month) - 1, std::int32_t(date.day)};
}

// ---- connection check -----------------------------------------------------------------------
void CloudManager::checkConnection() {
    // Works outside the job queue, so it can answer while a sync is still running. It changes
    // nothing in the save.
    auto d = appData();
    const std::string id = d ? d->playerId() : std::string();
    std::weak_ptr<bool> alive = _alive;
    auto report = [this, alive, id](const json& reply) {
        if (alive.expired())
            return;
        // The answer must be the row of the id that was asked for; an error object or null counts
        // as a failure.
        const bool ok = reply.is_object() && !id.empty() && idOf(reply) == id;
        raiseOnceActive(ok ? playerSyncedSuccessEvent : playerSyncFailedEvent);
    };
    // Without a player there is nothing to ask for, so the failure is reported without a request.
    if (id.empty())
        return report(nullptr);
    db().findPlayer(id, report);
}

// ---- social switches ------------------------------------------------------------------------
void CloudManager::fbConnected(const json& fbData) {
    // Set at once and not inside the job, so a bootstrap already under way can attach the profile
    // as well.
    fbProfileData = fbData;
    enqueue([this](Done done) { doFbConnected(std::move(done)); });
}

// Looks for a player that already belongs to this Facebook account, first through linked devices,
// then by the Facebook id. If another one is found, the install switches to it; otherwise the
// profile is attached to the current player.
void CloudManager::doFbConnected(Done done) {
    if (!isCloudCreated())
        return bootstrap(std::move(done));
    std::weak_ptr<bool> alive = _alive;
    db().deviceCountReceivedEvent->listenOnce(
        [this, alive, done](const EventSender::Sender&, const std::any& argument) {
            if (alive.expired())
                return;
            auto d = appData();
            if (!d)
                return done();
            const std::string current = d->playerId();
            const std::string linked = playerOf(firstRow(argument));
            if (!linked.empty()) {
                if (linked != current) {
                    // Emptied before the switch, so that the profile is not written again by a
                    // later bootstrap.
                    fbProfileData = json::object();
                    // The old player is removed only when no social account leads back to it.
                    return doSwitch(linked, current, !d->isConnectedToPlayerWithSocialSave, done);
                }
                return fetchAndMerge(done);
            }
            const std::string ownId = d->facebookUserId;
            std::weak_ptr<bool> alive2 = _alive;
            db().findPlayersByFbIds(
                {ownId}, [this, alive2, done, current](const json& reply) {
                if (alive2.expired())
                    return;
                json first = reply.is_object() ? reply.value("result", json(nullptr)) : json(nullptr);
                const std::string found =
                    first.is_array() && !first.empty() ? idOf(first[0]) : std::string();
                // No linked device named a player, but one with this id exists. The install moves
                // there and the current player is removed.
                if (!found.empty() && found != current)
                    return doSwitch(found, current, true, done);
                if (fbProfileData.is_object() && !fbProfileData.empty())
                    db().updatePlayer(fbProfileData);
                done();
                },
                true);
        });
    db().getDeviceCountLinkedToFb();
}

void CloudManager::disconnectFb() {
    enqueue([this](Done done) { doDisconnectFb(std::move(done)); });
}

void CloudManager::doDisconnectFb(Done done) {
    if (!isCloudCreated())
        return bootstrap(std::move(done));
    std::weak_ptr<bool> alive = _alive;
    db().deviceCountReceivedEvent->listenOnce(
        [this, alive, done](const EventSender::Sender&, const std::any& argument) {
            if (alive.expired())
                return;
            auto d = appData();
            if (!d)
                return done();
            // At most one device is linked, so nobody else plays as this player: it stays, and
            // only its Facebook flag is turned off.
            if (rowCount(argument) <= 1) {
                db().updatePlayer({{"fbActive", false}});
                return done();
            }
            // Other devices go on with the shared player, so this install gets a new one. The
            // emptied profile keeps the account's data from being attached to it later.
            fbProfileData = json::object();
            std::weak_ptr<bool> alive2 = _alive;
            db().createNewPlayer(
                [alive2, done](const json& reply) {
                    auto data = appData();
                    const std::string id = idOf(reply);
                    if (alive2.expired() || !data || id.empty())
                        return done();
                    data->setPlayerId(id);
                    data->write();
                    // The new id is already saved, so the device row is updated while the install
                    // belongs to the new player.
                    db().updateDevice();
                    // An empty list leaves no level out: each level with a score gets a row under
                    // the new player. The job ends when those uploads are answered.
                    updateCloudLevelScores(json::array(), false, done);
                },
                nullptr, d->facebookUserId, false);
        });
    db().getDeviceCountLinkedToFb();
}

void CloudManager::switchPlayers(const std::string& newPlayerId, const std::string& oldPlayerId,
                                 bool needRemove) {
    // For callers outside the queue. Code already inside a job calls doSwitch() directly, because
    // a queued switch would start only after that job had ended.
    enqueue([this, newPlayerId, oldPlayerId, needRemove](Done done) {
        doSwitch(newPlayerId, oldPlayerId, needRemove, std::move(done));
    });
}

void CloudManager::doSwitch(const std::string& newPlayerId, const std::string& oldPlayerId,
                            bool needRemove, Done done) {
    auto d = appData();
    // Checked before anything changes, so a damaged id leaves the current player in place.
    if (!d || !isObjectId(newPlayerId))
        return done();
    d->setPlayerId(newPlayerId);
    d->deviceToken = std::nullopt;  // the push installation registers again for the new player
    d->write();
    raiseOnceActive(switchPlayerEvent);
    db().updateDevice();
    // The local progress is merged into the new player, so what was reached under the old one is
    // carried over through the save.
    fetchAndMerge(std::move(done));
    // Comes after the new id is saved, since removeLevelData() refuses the player in use. Equal
    // ids are excluded, or the switch would delete the player it has just moved to.
    if (needRemove && !oldPlayerId.empty() && oldPlayerId != newPlayerId) {
        removeLevelData(oldPlayerId);
        ParseDB::removePlayer(oldPlayerId);
    }
}

// ---- re-sends -------------------------------------------------------------------------------
void CloudManager::sendLocalErrorsToParseServer() {
    auto d = appData();
    if (!d || d->playerId().empty() || !d->isPlayerAllowingErrorDataCollecting ||
        !d->hasPlayerDecidedConcerningErrorDataCollecting || !d->localErrorsVector ||
        d->localErrorsVector->empty() || _errorsInFlight > 0)
        return;
    // A report leaves the queue only once its own post succeeded; one round at a time, so
    // a report is never in flight twice.
    const auto queued = *d->localErrorsVector;
    // Set to the whole round before the first post, since each outcome takes one off. A new round
    // starts only when it is back at 0.
    _errorsInFlight = queued.size();
    std::weak_ptr<bool> alive = _alive;
    for (const auto& r : queued) {
        auto finish = [this, alive] {
            if (!alive.expired() && _errorsInFlight > 0)
                --_errorsInFlight;
        };
        db().saveErrorData(
            config::Config::VERSION, r.message, r.description, r.id, r.name, r.stack,
            [r, finish] {
                auto data = appData();
                if (data && data->localErrorsVector) {
                    auto& q = *data->localErrorsVector;
                    // Searched by content and not by position, because every report removed before
                    // this one shifts the rest.
                    auto it = std::find_if(q.begin(), q.end(), [&](const error::ErrorRecord& e) {
                        return e.sameErrorAs(r) && e.description == r.description;
                    });
                    if (it != q.end()) {
                        q.erase(it);
                        data->write();
                    }
                }
                finish();
            },
            [finish](const error::ErrorRecord&) { finish(); });
    }
}

void CloudManager::sendLocalConsentsDecisionsToParseServer() {
    auto d = appData();
    if (!d || !d->consentDataRecordedOffline || d->consentDataRecordedOffline->empty())
        return;
    const auto& queue = *d->consentDataRecordedOffline;
    // Each entry is sent with its index, which comes back in the callback to say which slot was
    // accepted.
    for (std::size_t i = queue.size(); i-- > 0;) {
        if (queue[i].is_null())
            continue;
        db().sendConsent(
            queue[i],
            [](std::optional<std::size_t> index) {
                // The slot is set to null and not erased, so the indexes of the entries still on
                // their way stay right. The null test above skips it in later rounds.
                auto data = appData();
                if (!index || !data || !data->consentDataRecordedOffline ||
                    *index >= data->consentDataRecordedOffline->size())
                    return;
                (*data->consentDataRecordedOffline)[*index] = nullptr;
                data->write();
            },
            i);
    }
}

// ---- friends --------------------------------------------------------------------------------
namespace {
// The other side's Facebook id of each Friendship row (repeated ids stay repeated).
std::vector<std::string> otherSides(const json& reply, const std::string& ownId) {
    std::vector<std::string> ids;
    if (!reply.is_object())
        return ids;
    auto results = reply.find("results");
    if (results == reply.end() || !results->is_array())
        return ids;
    for (const auto& row : *results) {
        const std::string player = textOf(row, "playerFbId");
        // A friendship row can have this player on either side, so the id that is not our own is
        // taken.
        const std::string other = player == ownId ? textOf(row, "friendId") : player;
        if (!other.empty() && other.size() <= 64)
            ids.push_back(other);
    }
    return ids;
}
}  // namespace

void CloudManager::saveFriendships(const std::vector<std::string>& allFriends) {
    friendshipsArray = allFriends;
    std::weak_ptr<bool> alive = _alive;
    db().getAllFriendships([this, alive](const json& reply) {
        // Without an answer it is unknown which friendships are already stored, so nothing is
        // saved, to avoid double rows.
        if (alive.expired() || reply.is_null())
            return;
        auto d = appData();
        // Read from the member at the time of the reply, so a newer list from an overlapping call
        // is used. With friends A, B and C and a stored row for B, only A and C are saved.
        std::vector<std::string> left = friendshipsArray;
        for (const auto& id : otherSides(reply, d ? d->facebookUserId : std::string()))
            left.erase(std::remove(left.begin(), left.end(), id), left.end());
        std::weak_ptr<bool> alive2 = _alive;
        db().saveFriendships(left, [this, alive2](const json&) {
            if (!alive2.expired())
                getAllFriends();
        });
    });
}

void CloudManager::getAllFriends() {
    // Emptied at the start of each refresh; onFriendPlayers() fills it from the comparison with
    // the previous one.
    friendsBeatenYouIds.clear();
    std::weak_ptr<bool> alive = _alive;
    db().getAllFriendships([this, alive](const json& reply) {
        if (alive.expired())
            return;
        auto d = appData();
        // The event is raised on failure too, so a listener waiting for the friends is not left
        // waiting.
        if (reply.is_null() || !d)
            return raiseOnceActive(friendsAvatarsLoadedEvent);
        const auto ids = otherSides(reply, d->facebookUserId);
        std::weak_ptr<bool> alive2 = _alive;
        db().findPlayersByFbIds(ids, [this, alive2](const json& found) {
            if (!alive2.expired())
                onFriendPlayers(found);
        });
    });
}

// Sorts the found players into known friends, whose level is updated in place, and new ones, whose
// pictures are loaded first. The friends who have overtaken the player are found by comparing with
// the list from the previous refresh.
void CloudManager::onFriendPlayers(const json& found) {
    auto d = appData();
    if (!d)
        return raiseOnceActive(friendsAvatarsLoadedEvent);
    const json* rows = nullptr;
    if (found.is_object())
        if (auto r = found.find("result"); r != found.end() && r->is_array())
            rows = &*r;
    const std::int32_t own = d->maxDoneLevel();
    std::vector<FriendData> fresh;
    // The limit counts rows, including those that give no usable record.
    for (std::size_t i = 0; rows && i < rows->size() && i < MAX_FRIENDS; ++i) {
        auto record = FriendData::createFriendDataFromCloudObject((*rows)[i]);
        if (!record)
            continue;
        auto known = std::find_if(fbFriendsData.begin(), fbFriendsData.end(),
                                  [&](const FriendData& f) { return f.id == record->id; });
        if (known == fbFriendsData.end()) {
            // Two friendship rows can name the same friend, who must be loaded only once.
            const bool already = std::any_of(fresh.begin(), fresh.end(),
                                              [&](const FriendData& f) { return f.id == record->id; });
            if (!already)
                fresh.push_back(std::move(*record));
            continue;
        }
        const auto& behind = d->friendsBehindYouIds;
        // With the player at 120, a friend listed as behind who now has 121 has overtaken and is
        // noted. A friend who was already ahead is not.
        if (std::find(behind.begin(), behind.end(), record->id) != behind.end() &&
            record->maxDoneLevel > own &&
            std::find(friendsBeatenYouIds.begin(), friendsBeatenYouIds.end(), record->id) ==
                friendsBeatenYouIds.end())
            friendsBeatenYouIds.push_back(record->id);
        known->maxDoneLevel = record->maxDoneLevel;
    }
    // Rebuilt only after the loop, which needs the old list for its comparison. A friend on the
    // same level counts as behind.
    d->friendsBehindYouIds.clear();
    for (const auto& f : fbFriendsData)
        if (f.maxDoneLevel <= own)
            d->friendsBehindYouIds.push_back(f.id);
    d->write();
    const auto& loader = app::Application::instance().imageLoaderForFriends;
    // With nothing to load the event comes now; otherwise it waits until the loader has answered.
    if (fresh.empty() || !loader)
        return raiseOnceActive(friendsAvatarsLoadedEvent);
    std::weak_ptr<bool> alive = _alive;
    loader->loadImages(std::move(fresh), [this, alive](std::vector<FriendData> loaded) {
        if (alive.expired())
            return;
        for (auto& f : loaded) {
            // A friend loaded by an overlapping refresh is known already.
            if (std::none_of(fbFriendsData.begin(), fbFriendsData.end(),
                             [&](const FriendData& k) { return k.id == f.id; }))
                fbFriendsData.push_back(std::move(f));
        }
        raiseOnceActive(friendsAvatarsLoadedEvent);
    });
}

std::optional<FriendData> CloudManager::getFriendDataById(const std::string& socialId) const {
    for (const auto& f : fbFriendsData) {
        // Hands out a copy, so the caller's data stays valid when a refresh changes the list.
        if (f.id == socialId)
            return f;
    }
    return std::nullopt;
}

// ---- analytics rows -------------------------------------------------------------------------
void CloudManager::logVictory(const json& data) {
    db().saveVictoryData(data);
}

void CloudManager::logFailure(const json& data) {
    db().saveFailureData(data);
}

void CloudManager::logIAP(const json& data) {
    db().saveIAPData(data);
    // Sent as an increment, so purchases from two devices add up instead of overwriting each
    // other. mergePlayerFields() later takes the total from the row.
    db().updatePlayer({{"IAPs", ParseDB::increment(1)}});
}

void CloudManager::logGameEconomy(const json& data) {
    db().saveGameEconomyData(data);
}

void CloudManager::logFbConnect(const std::string& location) {
    db().saveFbConnectData(location);
}

void CloudManager::logResetProgress() {
    db().saveResetProgressData();
}

void CloudManager::logFreeBonus(const json& data) {
    Parse::Post("FreeBonus", data);
}

void CloudManager::logSmartDailyBonusDateAndIndex(std::int64_t dateMs) {
    auto d = appData();
    if (!d)
        return;
    // The day comes from the argument but the index from the save, so the caller has to set the
    // new index first. The format is the one mergePlayerFields() reads back.
    db().updatePlayer({{"SmartDailyBonusDate", dayObject(localDayOf(dateMs))},
                       {"SmartDailyBonusIndex", d->smartDailyBonusIndex}});
}

void CloudManager::createEvent1Record(json data, std::function<void(const json&)> cb) {
    db().createEvent1Record(data, std::move(cb));
}

void CloudManager::updateEvent1Record(json data, const std::string& recordId,
                                      std::function<void(const json&)> cb) {
    db().updateEvent1Record(data, recordId, std::move(cb));
}

void CloudManager::getTop10LeaderboardData(std::int32_t eventNum,
                                           std::function<void(const json&)> cb) {
    db().getTopXLeaderboardData(eventNum, 10, std::move(cb));
}

}  // namespace project::cloud
