/*
 * Builds JSON rows, queries and cloud-function arguments from the caller's values plus the app's
 * saved state, and hands them to Parse, whose replies come back through lambdas. The player id,
 * device id and purchase state are read from the shared AppData at call time, and some replies
 * write back into it: the new device id, the push token, the purchase counter and the offline
 * session count. Later calls depend on those writes: updateDevice does nothing until
 * createNewDevice has stored an id, and a player fetched by findPlayer leads on to
 * registerInstallation. Error reports wait in memory until the player answers the consent
 * question, then pass through saveErrorData again.
 */
#include "project/cloud/ParseDB.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/config/Config.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/error/ErrorCollectionQuestion.h"
#include "project/error/ErrorDescription.h"
#include "project/error/ErrorHandler.h"
#include "project/facebook/FbManager.h"
#include "project/util/LogHelper.h"

namespace project::cloud {

namespace {
using nlohmann::json;

// The slot belongs to the current ServiceContext, so the writer's lifetime follows that context
// rather than the process. Callers get a reference to the pointer itself, which lets instance()
// fill it and resetInstance() empty it.
std::unique_ptr<ParseDB>& holder() {
    struct Slot {
        std::unique_ptr<ParseDB> db;
    };
    return platform::core::ServiceContext::current().get<Slot>().db;
}

std::shared_ptr<data::AppData> appData() {
    return app::Application::instance().data;
}

// An empty string stands for both "no app data" and "no player id", so callers need only one test.
std::string playerIdNow() {
    auto d = appData();
    return d ? d->playerId() : std::string();
}

// The social sign-in session's token: the back end checks it before it hands over a player.
std::string socialSessionToken() {
    const auto& fb = app::Application::instance().fbManager;
    return fb ? fb->sessionToken() : std::string();
}

// Falls back to the helper's default mode when there is no log helper, so a row still carries a
// level mode.
std::int32_t levelModeNow() {
    const auto& helper = app::Application::instance().logHelper;
    return helper ? helper->getLevelMode() : util::LogHelper::DEFAULT_LEVEL_MODE;
}

// Sets or removes the player pointer of a row.
void putPlayer(json& row) {
    // With no player id the key is erased rather than left alone, so a pointer already in the
    // caller's object is not sent for a player this install no longer has.
    json p = ParseDB::playerPointer();
    if (p.is_null())
        row.erase("playerId");
    else
        row["playerId"] = p;
}

void putInstallDate(json& row) {
    // Same pattern as putPlayer: an unknown install date removes the key, so a reused row cannot
    // carry an old one.
    auto d = appData();
    if (d && !d->installDateTime.empty())
        row["installDateTime"] = ParseDB::date(d->installDateTime);
    else
        row.erase("installDateTime");
}

// Starting from json::array() makes an empty input encode as [] and not as null.
json listOf(const std::vector<std::string>& values) {
    json list = json::array();
    for (const auto& v : values)
        list.push_back(v);
    return list;
}

// Adapts a possibly empty Callback to a Parse success handler. The callback is captured by copy,
// so it outlives the call that started the request.
Parse::Success replyTo(ParseDB::Callback cb) {
    return [cb](const json& reply) {
        if (cb)
            cb(reply);
    };
}
// The failure's details are dropped here; the caller sees only the given value. Null is the
// default, and operations that report {"error": true} pass errorTrue() instead.
Parse::Error nullTo(ParseDB::Callback cb, json value = nullptr) {
    return [cb, value](const std::optional<ParseFailure>&) {
        if (cb)
            cb(value);
    };
}
json errorTrue() {
    return {{"error", true}};
}
}  // namespace

// ---- the instance -----------------------------------------------------------------------
ParseDB::ParseDB()
    : IFAInDBReceivedEvent(orrinFramework::util::EventSender::create(this)),
      deviceCountReceivedEvent(orrinFramework::util::EventSender::create(this)) {}

// Creates the writer on demand. Code that runs on a late reply tests holder() instead, so that a
// reply does not bring a discarded instance back.
ParseDB& ParseDB::instance() {
    auto& h = holder();
    if (!h)
        h.reset(new ParseDB());  // private constructor: the factory is here
    return *h;
}

void ParseDB::resetInstance() {
    holder().reset();
}

// ---- encodings --------------------------------------------------------------------------
json ParseDB::pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

// Built from the id at the moment of the call; nothing is cached, so a row made after a player
// switch points at the new player.
json ParseDB::playerPointer() {
    std::string id = playerIdNow();
    return id.empty() ? json(nullptr) : pointer(PLAYER_CLASS, id);
}

json ParseDB::devicePointer() {
    auto d = appData();
    return d && !d->deviceId.empty() ? pointer(DEVICE_CLASS, d->deviceId) : json(nullptr);
}

// The text is wrapped as given, without parsing, so the caller must supply an ISO date string.
json ParseDB::date(const std::string& iso) {
    return {{"__type", "Date"}, {"iso", iso}};
}

// An operation instead of a value: the back end adds the amount to the stored number. With 10
// stored, increment(3) leaves 13, whereas writing plain 3 would replace the 10.
json ParseDB::increment(std::int64_t amount) {
    return {{"__op", "Increment"}, {"amount", amount}};
}

// ---- identity rows ----------------------------------------------------------------------
void ParseDB::removePlayer(const std::string& playerId, bool isForced) {
    // The guard compares with the id the install holds now. When both ids are empty they match
    // too, so an unforced call sends nothing.
    const std::string current = playerIdNow();
    if (playerId == current && !isForced)
        return;
    Parse::Code("removePlayer", {{"playerId", playerId}, {"newId", current}});
}

void ParseDB::postPlayer(const json& playerData, Callback callback) {
    // The row goes out exactly as given; createNewPlayer is the method here that fills in defaults
    // before calling this.
    Parse::Post(PLAYER_CLASS, playerData, replyTo(callback), nullTo(callback));
}

void ParseDB::createSimplePost(json data, const std::string& className, Parse::Success success,
                               Parse::Error error) {
    // data is a by-value copy, so the added fields do not reach the caller's object. Anything that
    // is not an object is replaced by an empty one, because the fields below are set by key.
    if (!data.is_object())
        data = json::object();
    putPlayer(data);
    data["version"] = config::Config::VERSION;
    Parse::Post(className, data, std::move(success), std::move(error));
}

void ParseDB::isDeviceIFAinDB() {
    auto id = app::Application::getDeviceId();
    // The handlers hold the shared event and not this, so a reply that arrives after
    // resetInstance() can still be dispatched to its listeners.
    auto event = IFAInDBReceivedEvent;
    // Without a device id the event is raised before this method returns, so a listener has to be
    // attached before the call.
    if (!id || id->empty()) {
        event->dispatch(json(nullptr));
        return;
    }
    Parse::Code(
        "isDeviceIFAinDB", {{"uniqueId", *id}},
        [event](const json& reply) {
            // Only the first element of "result" counts, and only if it is an object with an
            // objectId. Other shapes, such as {"result": []}, are reported as null, the same as a
            // failed request.
            json found = nullptr;
            if (reply.is_object()) {
                auto r = reply.find("result");
                if (r != reply.end() && r->is_array() && !r->empty() && (*r)[0].is_object() &&
                    (*r)[0].contains("objectId"))
                    found = (*r)[0];
            }
            event->dispatch(found);
        },
        [event](const std::optional<ParseFailure>&) { event->dispatch(json(nullptr)); });
}

void ParseDB::getDeviceCountLinkedToFb() {
    auto d = appData();
    auto event = deviceCountReceivedEvent;
    Parse::Code(
        "getDeviceCountLinkedToFb",
        {{"fbId", d ? d->facebookUserId : std::string()}, {"sessionToken", socialSessionToken()}},
        [event](const json& reply) {
            // A reply that is not an object, or has no "result", becomes null; otherwise the
            // result is passed on unchecked, so listeners must test its type.
            json result = reply.is_object() ? reply.value("result", json(nullptr)) : json(nullptr);
            event->dispatch(result);
        },
        [event](const std::optional<ParseFailure>&) { event->dispatch(json(nullptr)); });
}

void ParseDB::findPlayer(const std::string& objectId, Callback callBack) {
    Parse::Get(
        PLAYER_CLASS, nullptr, {{"objectId", objectId}},
        [callBack](const json& reply) {
            // find is called only on an object; for other replies r is just a placeholder and the
            // type test on the next line decides.
            auto r = reply.is_object() ? reply.find("results") : reply.end();
            // A reply without a "results" array counts as no answer, so the callback gets null and
            // not the "no such player" value.
            if (!reply.is_object() || r == reply.end() || !r->is_array()) {
                if (callBack)
                    callBack(nullptr);
                return;
            }
            // An empty list is a definite answer that no row has this id. Keeping it apart from
            // null lets a caller tell a missing player from a failed request.
            if (r->empty()) {
                if (callBack)
                    callBack(errorTrue());
                return;
            }
            if (callBack)
                callBack((*r)[0]);
            // This runs after the callback, so any player id the callback stores is the one
            // registerInstallation puts into its row. The holder is looked up again because the
            // instance may be gone by the time the reply arrives.
            if (holder())
                holder()->registerInstallation();
        },
        nullTo(callBack));
}

void ParseDB::createNewPlayer(Callback callback, json fbProfileData, const std::string& fbId,
                              bool fbActive) {
    // The default null profile, like other non-objects, starts an empty row. A profile object is
    // moved in, and its own values take precedence over the defaults below, except for the device
    // and version fields set at the end.
    json row = fbProfileData.is_object() ? std::move(fbProfileData) : json::object();
    auto d = appData();
    // The local level is used only when the profile has no usable one: missing, not a number, or
    // 0. A profile value of 12 stays even if the local level is 30, since the two are not
    // compared.
    auto md = row.find("maxDoneLevel");
    if (md == row.end() || !md->is_number() || md->get<double>() == 0)
        row["maxDoneLevel"] = d ? d->maxDoneLevel() : 0;
    // An empty or non-string fbId in the profile is treated as absent and gives way to the
    // argument.
    auto fb = row.find("fbId");
    if (fb == row.end() || !fb->is_string() || fb->get_ref<const std::string&>().empty())
        row["fbId"] = fbId;
    // Only the key's presence is tested here, so an explicit false in the profile wins over the
    // argument.
    if (!row.contains("fbActive"))
        row["fbActive"] = fbActive;
    const std::string platform = app::Application::getDevicePlatform();
    row["isPaid"] = d ? d->wasAnyPurchase : false;
    row["version"] = config::Config::VERSION;
    // Both flags come from the same platform name, so at most one is true; another platform name
    // leaves both false.
    row["iOS"] = platform == "iOS";
    row["android"] = platform == "Android";
    postPlayer(row, std::move(callback));
}

void ParseDB::updatePlayer(json playerData, Callback callBack,
                           bool isSessionCounterUpdatedInsideData) {
    // Without a player id there is no row to address, and the call ends without running the
    // callback, so callers must not wait for it.
    auto d = appData();
    if (!d || d->playerId().empty())  // no cloud player yet
        return;
    if (!playerData.is_object())
        playerData = json::object();
    // Sessions counted offline are sent as an addition: 3 offline sessions raise the stored count
    // by 3. Pass true when playerData already holds its own sessionsCount, otherwise this would
    // overwrite it.
    if (!isSessionCounterUpdatedInsideData)
        playerData["sessionsCount"] = increment(d->offlineSessionsCount);
    playerData["GDPR"] = d->PRIVACY_isUserInsideGDPRRegion;
    Parse::Put(
        PLAYER_CLASS, d->playerId(), playerData,
        [callBack](const json& reply) {
            if (auto data = appData()) {
                if (reply.is_object()) {
                    // The local purchase counter is replaced only by a non-zero integer. A reply
                    // without "IAPs", or with 0, leaves the local count as it was.
                    auto iaps = reply.find("IAPs");
                    if (iaps != reply.end() && iaps->is_number_integer() &&
                        iaps->get<std::int64_t>() != 0)
                        data->iapsCounter = std::int32_t(iaps->get<std::int64_t>());
                }
                // The offline count is cleared only on success, whichever way the flag was set.
                // After a failure it stays and goes out with the next update.
                data->offlineSessionsCount = 0;
                data->write();
            }
            if (callBack)
                callBack({{"status", true}});
        },
        [callBack](const std::optional<ParseFailure>&) {
            // AppData is left untouched on failure, so the same update can be made again later.
            if (callBack)
                callBack({{"status", false}});
        });
}

void ParseDB::findPlayersByFbIds(const std::vector<std::string>& friendsIds, Callback callback,
                                 bool withSession) {
    json params = {{"fbIds", listOf(friendsIds)}};
    // The token is added only on request; a plain friends lookup sends ids alone. It may be an
    // empty string when there is no sign-in manager.
    if (withSession)
        params["sessionToken"] = socialSessionToken();
    Parse::Code("findPlayersByFbIds", params, replyTo(callback), nullTo(callback));
}

void ParseDB::findPlayersByAppleUIDs(const std::vector<std::string>& appleUIDs,
                                     Callback callback) {
    Parse::Code("findPlayersByAppleUIDs", {{"appleUIDs", listOf(appleUIDs)}}, replyTo(callback),
                nullTo(callback));
}

void ParseDB::createNewDevice() {
    // Device values that cannot be read are sent as empty strings, so the keys are present in each
    // new row.
    json row = {{"name", DIZeroroRezor::getDeviceModel().value_or("")},
                {"uniqueId", app::Application::getDeviceId().value_or("")},
                {"adId", DIZeroroRezor::getAdvertisingID().value_or("")},
                {"version", config::Config::VERSION},
                {"platform", app::Application::getDevicePlatform()}};
    putPlayer(row);
    // No error handler is passed. After a failure, or a reply without a string objectId, deviceId
    // keeps its old value and onUserIDsGathered is not raised.
    Parse::Post(DEVICE_CLASS, row, [](const json& reply) {
        if (!reply.is_object())
            return;
        auto id = reply.find("objectId");
        auto d = appData();
        if (id == reply.end() || !id->is_string() || !d)
            return;
        // The id is stored and written before the event below, so listeners already find it in
        // AppData.
        d->deviceId = id->get<std::string>();
        d->write();
        if (const auto& cloud = app::Application::instance().cloudManager)
            cloud->onUserIDsGathered->dispatch();
    });
}

void ParseDB::updateDevice() {
    auto d = appData();
    // Needs the id that createNewDevice saves from its reply; until then there is no row to update
    // and the call does nothing.
    if (!d || d->deviceId.empty())
        return;
    // Only identity values that can change on an install are refreshed, along with the player
    // pointer; version and platform stay as createNewDevice wrote them.
    json row = {{"uniqueId", app::Application::getDeviceId().value_or("")},
                {"adId", DIZeroroRezor::getAdvertisingID().value_or("")},
                {"name", DIZeroroRezor::getDeviceModel().value_or("")}};
    putPlayer(row);
    Parse::Put(DEVICE_CLASS, d->deviceId, row);
}

void ParseDB::removeDevice(const std::string& deviceId) {
    if (deviceId.empty())
        return;
    Parse::Code("removeDevice", {{"deviceId", deviceId}});
}

// ---- progress and social rows -----------------------------------------------------------
void ParseDB::getAllCloudScoresByPlayerId(const std::string& playerId, Callback callback) {
    auto d = appData();
    // An explicit limit is needed because Parse otherwise returns at most 100 rows. It is one
    // above the level count: 300 levels ask for 301 rows, and without app data the limit is 1.
    const std::int32_t limit = (d ? d->maxLevelCount() : 0) + 1;
    static const json SCORE_ROWS = {
        {"results",
         json::array({{{"objectId", true}, {"num", true}, {"score", true}, {"stars", true}}})}};
    Parse::Get(LEVEL_DATA_CLASS, {{"limit", limit}},
               {{"playerId", pointer(PLAYER_CLASS, playerId)}}, replyTo(callback), nullTo(callback),
               SCORE_ROWS);
}

void ParseDB::getCloudScoresByLevelNumWithinFriends(std::int32_t levelNum,
                                                    const std::vector<std::string>& playerIds,
                                                    Callback callback) {
    // The playerId column holds pointers, so the "$in" list must contain pointers too; bare id
    // strings would match nothing.
    json pointers = json::array();
    for (const auto& id : playerIds)
        pointers.push_back(pointer(PLAYER_CLASS, id));
    // Returns at most 50 rows, best score first, for one level. "include" makes the back end put
    // the player's row in place of the bare pointer, which saves a second lookup.
    Parse::Get(LEVEL_DATA_CLASS, {{"limit", 50}, {"include", "playerId"}, {"order", "-score"}},
               {{"num", levelNum}, {"playerId", {{"$in", pointers}}}}, replyTo(callback),
               nullTo(callback));
}

void ParseDB::removeLevelDataObjects(const json& data) {
    // Takes the reply of getAllCloudScoresByPlayerId as it is, null included: input without a
    // "results" array means there is nothing to delete.
    if (!data.is_object())
        return;
    auto results = data.find("results");
    if (results == data.end() || !results->is_array())
        return;
    // Rows without a string objectId are skipped, since a DELETE path needs one. If none is left,
    // the empty list sends no request.
    json requests = json::array();
    for (const auto& row : *results) {
        if (!row.is_object())
            continue;
        auto id = row.find("objectId");
        if (id == row.end() || !id->is_string())
            continue;
        requests.push_back(
            {{"method", "DELETE"},
             {"path", std::string("/parse/classes/") + LEVEL_DATA_CLASS + "/" +
                          Parse::segment(id->get<std::string>())}});
    }
    runBatchRequests(requests);
}

// The item id decides between changing a row and adding one. ("", 7, 1200, 3) gives a POST to the
// class path with num 7, score 1200 and stars 3; a non-empty id gives a PUT with that id at the
// end of the path. The result is meant for runBatchRequests.
json ParseDB::createBatchRequestForLevelData(const std::string& itemId, std::int32_t num,
                                             std::int32_t score, std::int32_t stars) {
    json body = {{"num", num}, {"score", score}, {"stars", stars}};
    putPlayer(body);
    std::string path = std::string("/parse/classes/") + LEVEL_DATA_CLASS;
    if (!itemId.empty())
        return {{"method", "PUT"}, {"path", path + "/" + Parse::segment(itemId)}, {"body", body}};
    return {{"method", "POST"}, {"path", path}, {"body", body}};
}

void ParseDB::getAllFriendships(Callback callback) {
    auto d = appData();
    const std::string fbId = d ? d->facebookUserId : std::string();
    // A friendship is one row with two ends, so the query matches this Facebook id on either side.
    // Searching playerFbId alone would miss rows the friend created. At most 1000 rows come back.
    Parse::Get(FRIENDSHIP_CLASS, {{"limit", 1000}},
               {{"$or", json::array({{{"playerFbId", fbId}}, {{"friendId", fbId}}})}},
               replyTo(callback), nullTo(callback));
}

// Writes one row per friend with this player as playerFbId. Existing rows are not looked up, so an
// id that is passed twice is posted twice. An empty list reaches runBatchRequests, which answers
// null at once.
void ParseDB::saveFriendships(const std::vector<std::string>& friendIds, Callback callback) {
    auto d = appData();
    const std::string fbId = d ? d->facebookUserId : std::string();
    json requests = json::array();
    for (const auto& id : friendIds)
        requests.push_back({{"method", "POST"},
                            {"path", std::string("/parse/classes/") + FRIENDSHIP_CLASS},
                            {"body", {{"friendId", id}, {"playerFbId", fbId}}}});
    runBatchRequests(requests, std::move(callback));
}

// ---- cloud functions --------------------------------------------------------------------
void ParseDB::removeAllDataFromParseClass(const std::string& className,
                                          const std::string& playerId, Callback callback) {
    Parse::Code("removeClassEntries",
                {{"className", className}, {"playerId", playerId}, {"limit", 0}},
                replyTo(callback), nullTo(callback, errorTrue()));
}

void ParseDB::getTimeStamp(Callback callback) {
    Parse::Code("timestamp", nullptr, replyTo(callback), nullTo(callback));
}

void ParseDB::updateCompetition(json data, Parse::Success success, Parse::Error error) {
    // The version and platform set below replace any the caller put in. The platform is text here,
    // while the analytics rows use the numeric PLATFORM.
    if (!data.is_object())
        data = json::object();
    data["version"] = config::Config::VERSION;
    data["platform"] = "Android";
    Parse::Code("competitionUpdate", data, std::move(success), std::move(error));
}

void ParseDB::competitionFindPlayerProgress(const json& data, Parse::Success success,
                                            Parse::Error error) {
    Parse::Code("competitionFindPlayerProgress", data, std::move(success), std::move(error));
}

// ---- batches ----------------------------------------------------------------------------
void ParseDB::runBatchRequests(const json& requests, Callback callback) {
    // Input that is not an array ends the call without the callback, unlike the empty array below,
    // which does answer.
    if (!requests.is_array())
        return;
    if (requests.empty()) {
        if (callback)
            callback(nullptr);
        return;
    }
    const std::size_t total = requests.size();
    // Splits the list in order into half-open ranges. For 120 requests they are 0 to 50, 50 to 100
    // and 100 to 120; for exactly 100 the second range ends the loop, so no empty chunk is sent.
    for (std::size_t start = 0; start < total; start += BATCH_SIZE) {
        const std::size_t end = std::min(total, start + BATCH_SIZE);
        json chunk = json::array();
        for (std::size_t i = start; i < end; ++i)
            chunk.push_back(requests[i]);
        // end equals total in exactly one pass, which is why the callback runs once. The loop does
        // not wait between chunks, so that callback says nothing about whether the earlier ones
        // succeeded or have finished.
        if (end == total)
            Parse::Batch(chunk, replyTo(callback), nullTo(callback));
        else
            Parse::Batch(chunk);
    }
}

// ---- analytics and event rows -----------------------------------------------------------
void ParseDB::addAnalyticsFields(json& data, bool withInstallDate) {
    // Fills the fields shared by several analytics rows, overwriting the caller's values for the
    // same keys. data must already be an object, so the callers replace other types first.
    auto d = appData();
    // Without the install date, maxDoneLevel is not touched either, so victory and failure rows
    // keep whatever level the caller supplied.
    if (withInstallDate) {
        data["maxDoneLevel"] = d ? d->maxDoneLevel() : 0;
        putInstallDate(data);
    }
    data["isPaid"] = d ? d->wasAnyPurchase : false;
    data["platform"] = PLATFORM;
    putPlayer(data);
    data["version"] = config::Config::VERSION;
}

void ParseDB::saveVictoryData(json& data) {
    // data is the caller's own object: a non-object is replaced there as well, and the caller can
    // read the added fields after the call.
    if (!data.is_object())
        data = json::object();
    addAnalyticsFields(data, false);
    Parse::Post("Victories", data);
}

void ParseDB::saveFailureData(json& data) {
    if (!data.is_object())
        data = json::object();
    addAnalyticsFields(data, false);
    Parse::Post("Failures", data);
}

void ParseDB::saveIAPData(json& data) {
    if (!data.is_object())
        data = json::object();
    auto d = appData();
    putPlayer(data);
    putInstallDate(data);
    // Overwrites a level mode given by the caller, which saveGameEconomyData leaves in place.
    data["levelMode"] = levelModeNow();
    // Numbers the purchase being recorded as the next one: with iapsCounter at 4 the row says 5.
    // The counter itself is not raised here; updatePlayer takes its new value from the reply.
    data["counter"] = (d ? d->iapsCounter : 0) + 1;
    data["platform"] = PLATFORM;
    data["version"] = config::Config::VERSION;
    Parse::Post("IAPs", data);
}

void ParseDB::saveGameEconomyData(json& data) {
    if (!data.is_object())
        data = json::object();
    auto d = appData();
    data["maxDoneLevel"] = d ? d->maxDoneLevel() : 0;
    data["isPaid"] = d ? d->wasAnyPurchase : false;
    if (!data.contains("levelMode"))  // the caller's value stands, even null
        data["levelMode"] = levelModeNow();
    putInstallDate(data);
    data["platform"] = PLATFORM;
    putPlayer(data);
    data["version"] = config::Config::VERSION;
    Parse::Post("GameEconomy", data);
}

void ParseDB::saveFbConnectData(const std::string& location) {
    // A short row without version or platform; the player pointer is left out when the install has
    // no player id.
    auto d = appData();
    json row = {{"location", location}, {"maxDoneLevel", d ? d->maxDoneLevel() : 0}};
    putPlayer(row);
    Parse::Post("FbUsers", row);
}

void ParseDB::saveResetProgressData() {
    auto d = appData();
    // The level is read when this is called, so call it before the local progress is cleared if
    // the row should show the level that was lost.
    json row = {{"maxDoneLevel", d ? d->maxDoneLevel() : 0}, {"version", config::Config::VERSION}};
    putPlayer(row);
    Parse::Post("ResetProgress", row);
}

void ParseDB::saveLevelUpData(json& data, Parse::Success successCallback,
                              Parse::Error errorCallback) {
    if (!data.is_object())
        data = json::object();
    // Asks for the install date too, which also brings in the current maxDoneLevel. The handlers
    // go to Parse directly, so the success handler can take the new row's objectId for
    // updateLevelUpData.
    addAnalyticsFields(data, true);
    Parse::Post("LevelUpSegmentation", data, std::move(successCallback),
                std::move(errorCallback));
}

void ParseDB::updateLevelUpData(const json& data, const std::string& objectId) {
    // Sends only the given fields, with no version or player added. objectId is that of a row made
    // by saveLevelUpData.
    Parse::Put("LevelUpSegmentation", objectId, data);
}

void ParseDB::createEvent1Record(json& data, Callback callback) {
    if (!data.is_object())
        data = json::object();
    // The pointer and version are written into the caller's object, so it can be kept and passed
    // to updateEvent1Record later.
    putPlayer(data);
    data["version"] = config::Config::VERSION;
    Parse::Post("Event1Board", data, replyTo(callback), nullTo(callback, errorTrue()));
}

void ParseDB::updateEvent1Record(json& data, const std::string& recordId, Callback callback) {
    // Checked before data is touched, so after the exception the caller's object is unchanged and
    // nothing has been sent.
    if (recordId.empty())
        throw std::logic_error("orrin: ParseDB: Event1Board recordId missing");
    if (!data.is_object())
        data = json::object();
    putPlayer(data);
    data["version"] = config::Config::VERSION;
    Parse::Put("Event1Board", recordId, data, replyTo(callback), nullTo(callback, errorTrue()));
}

void ParseDB::getTopXLeaderboardData(std::int32_t eventNum, std::int32_t playersLimit,
                                     Callback callback) {
    // The minus sign sorts by "scores" from high to low, so the limit keeps the top players of
    // this one event.
    Parse::Get("Event1Board", {{"limit", playersLimit}, {"order", "-scores"}},
               {{"eventNum", eventNum}}, replyTo(callback), nullTo(callback, errorTrue()));
}

// ---- error reports ----------------------------------------------------------------------
ParseDB::Row ParseDB::buildErrorRow(std::int32_t version, const std::string& message,
                                    const std::string& description, std::int32_t id,
                                    const std::string& name, const std::string& stacktrace) {
    Row row;
    row.fields = {{"version", version}, {"platform", PLATFORM}};
    // Empty texts are left out of the row instead of being stored as empty strings; the same holds
    // for the stack trace and description below.
    if (!name.empty())
        row.fields["name"] = name;
    putPlayer(row.fields);
    // Native crashes are recognised by their fixed message, which is then not stored because the
    // class already says it. The same inputs go under other keys: the stack trace becomes "report"
    // and the description "reason". An error id is ignored.
    if (message == error::ErrorHandler::NATIVE_CRASH_ERROR_MESSAGE) {
        row.className = NATIVE_CRASHES_CLASS;
        if (!stacktrace.empty())
            row.fields["report"] = stacktrace;
        if (!description.empty())
            row.fields["reason"] = description;
        return row;
    }
    row.className = ERRORS_CLASS;
    row.fields["message"] = message;
    // NO_ID marks a report without an id and must not be stored as if it were a real one.
    if (id != error::ErrorRecord::NO_ID)
        row.fields["errorId"] = id;
    if (!stacktrace.empty())
        row.fields["stacktrace"] = stacktrace;
    // The app's general error description is used only when the caller gave none, so a specific
    // text is not replaced.
    std::string context =
        description.empty() ? error::ErrorDescription::getErrorDescription() : description;
    if (!context.empty())
        row.fields["description"] = context;
    return row;
}

void ParseDB::saveErrorData(std::int32_t version, const std::string& message,
                            const std::string& description, std::int32_t id,
                            const std::string& name, const std::string& stacktrace,
                            SuccessCallback onSuccess, FailCallback onFail, bool showBugDialog) {
    (void)showBugDialog;  // the bug dialog is switched off in every build
    auto d = appData();
    // Undecided means held, whatever the stored permission flag says; that flag is read only after
    // the player has answered.
    if (d && !d->hasPlayerDecidedConcerningErrorDataCollecting) {
        // Only the report's data is kept. The onSuccess and onFail handlers are not stored, so
        // they do not run for a held report, even after it is sent.
        _held.push_back({version, message, description, id, name, stacktrace});
        // One listener serves all held reports: three reports before the answer add three entries
        // but register once. The question is still requested for each of them.
        if (!_restoreRegistered) {
            _restoreRegistered = true;
            // Captures nothing and looks the instance up when the answer comes, so an answer after
            // resetInstance() finds no instance and does nothing.
            error::ErrorCollectionQuestion::onPlayerDecided()->listenOnce([] {
                if (holder())
                    holder()->onPlayerDecided();
            });
        }
        error::ErrorCollectionQuestion::ask();
        return;
    }
    if (d && !d->isPlayerAllowingErrorDataCollecting)
        return;

    Row row = buildErrorRow(version, message, description, id, name, stacktrace);
    error::ErrorRecord record;
    record.message = message;
    record.id = id;
    record.name = name;
    record.stack = stacktrace;
    // Keeps the description that was actually sent, including the general text buildErrorRow may
    // have filled in, so a later resend describes the moment of the error. A native crash row has
    // no "description" key, so the argument is used for it.
    record.description = row.className == NATIVE_CRASHES_CLASS
                             ? description
                             : row.fields.value("description", description);
    Parse::Post(
        row.className, row.fields,
        [onSuccess](const json&) {
            if (onSuccess)
                onSuccess();
        },
        [onFail, record](const std::optional<ParseFailure>&) {
            if (onFail)
                onFail(record);
        });
}

void ParseDB::onPlayerDecided() {
    // Cleared before the reports are replayed, so that a report which has to be held again can
    // register a new listener.
    _restoreRegistered = false;
    // The list is moved out first because saveErrorData may append to _held while the loop runs,
    // and growing the vector being walked would invalidate its iterators.
    auto held = std::move(_held);
    _held.clear();
    // Through the same operation, so the answer decides; a held report whose post fails is
    // dropped.
    for (const auto& h : held)
        saveErrorData(h.version, h.message, h.description, h.id, h.name, h.stacktrace);
}

// ---- consent ----------------------------------------------------------------------------
std::string ParseDB::timeZoneText(std::int32_t minutesBehindUtc) {
    // Rounds to whole hours, with halves going up: 300 minutes gives 5, 210 gives 3.5 and then 4,
    // and -330 gives -5.5 and then -5. The "Etc/GMT" names count hours west of Greenwich as
    // positive, so the sign is used unchanged. Zero gets no plus sign.
    const auto hours = static_cast<std::int32_t>(std::floor(minutesBehindUtc / 60.0 + 0.5));
    return std::string("Etc/GMT") + (hours > 0 ? "+" : "") + std::to_string(hours);
}

std::string ParseDB::consentDateText(std::int64_t msSinceEpoch) {
    // Fixed English names keep the text the same in every device language, which locale-dependent
    // formatting would not.
    static const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Whole seconds are enough for this text, so the milliseconds are cut off: 1107216000000
    // becomes 1107216000, which is midnight on 1 February 2005.
    std::time_t t = static_cast<std::time_t>(msSinceEpoch / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
    // The day of the month is not padded, while the clock parts have two digits. tm_year counts
    // from 1900, so 105 is printed as 2005.
    return std::string(DAYS[utc.tm_wday % 7]) + " " + MONTHS[utc.tm_mon % 12] + " " +
           std::to_string(utc.tm_mday) + " " + clock + " " + std::to_string(utc.tm_year + 1900) +
           " UTC";
}

void ParseDB::sendConsent(json data, std::function<void(std::optional<std::size_t>)> callbackSuccess,
                          std::optional<std::size_t> indexInOfflineArray) {
    if (!data.is_object())
        data = json::object();
    // Set on each attempt, so a queued consent first recorded without a device id gets one on a
    // later send. If the install has no device row, an old pointer is removed.
    json device = devicePointer();
    if (device.is_null())
        data.erase("deviceId");
    else
        data["deviceId"] = device;
    Parse::Post(
        "Consent", data,
        [callbackSuccess, indexInOfflineArray](const json&) {
            // The index comes back unchanged, so the caller can tell which queued entry was
            // delivered. The queue is not shortened here; that is left to the callback.
            if (callbackSuccess)
                callbackSuccess(indexInOfflineArray);
        },
        [data, indexInOfflineArray](const std::optional<ParseFailure>&) {
            // An index means the row is already in the offline queue, and adding it again would
            // make a duplicate.
            if (indexInOfflineArray)
                return;  // stays queued for the next merge
            auto d = appData();
            if (!d)
                return;
            // The queue is optional and is created with the first failed consent.
            if (!d->consentDataRecordedOffline)
                d->consentDataRecordedOffline.emplace();
            // The queued copy was captured after the device pointer had been set, so it is the row
            // that was sent. It is written to the store at once so that it survives a restart.
            d->consentDataRecordedOffline->push_back(data);
            d->write();
        });
}

// ---- push installation ------------------------------------------------------------------
void ParseDB::registerInstallation() {
    // Skips the request unless notifications are enabled and a token exists that differs from the
    // saved one. The saved token changes only on success, so after a failure the next call finds a
    // difference and tries again.
    auto d = appData();
    auto token = DIZeroroRezor::getPushDeviceToken();
    if (!d || !DIZeroroRezor::isRegisteredForNotifications() || !token || token->empty() ||
        d->deviceToken == token)
        return;
    // The offset is asked for at this instant because it can change during the year with daylight
    // saving time.
    const std::int64_t now = platform::core::Clock::device().nowMs();
    json row = {{"appIdentifier", config::GamePlayConfig::PARSE_APP_IDENTIFIER()},
                {"appName", config::Config::CONFIG().value("gameid", std::string(config::Config::GAME_ID))},
                {"appVersion", std::to_string(config::Config::VERSION)},
                {"deviceType", "android"},
                {"channels", json::array({""})},
                {"pushType", "gcm"},
                {"deviceToken", *token},
                {"timeZone", timeZoneText(platform::core::TimeZone::minutesBehindUtc(now))}};
    // The back end keys the installation on this install's id, so a new token updates it.
    if (auto facts = platform::device::DeviceFacts::shared())
        row["installationId"] = facts->installationId();
    putPlayer(row);
    // Uses the general call with a full address, because installations have their own endpoint and
    // are not stored under the class paths that Post uses.
    Parse::Call(
        Parse::baseUrl() + "installations", platform::net::Method::Post, row, nullptr,
        [](const json& result) {
            if (holder())
                holder()->onPushRegisterSuccess(result);
        },
        [](const std::optional<ParseFailure>& failure) {
            if (holder())
                holder()->onPushRegisterError(failure);
        });
}

void ParseDB::onPushRegisterSuccess(const json& result) {
    auto d = appData();
    auto token = DIZeroroRezor::getPushDeviceToken();
    // A null result does not confirm the registration, so the token stays unsaved and a later
    // check sends it again.
    if (!d || result.is_null() || !token)
        return;
    // Saving the token is what stops registerInstallation from repeating the request at the next
    // player fetch.
    d->deviceToken = token;
    d->write();
}

void ParseDB::onPushRegisterError(const std::optional<ParseFailure>&) {
    // The next player fetch tries again.
}

// ---- account deletion -------------------------------------------------------------------
void ParseDB::saveAccountDeletionRequest(json data, Callback onComplete) {
    if (!data.is_object())
        data = json::object();
    auto d = appData();
    // Both pointers and the version replace values the caller may have set, so the request names
    // this install's own device and player.
    data["deviceId"] = pointer(DEVICE_CLASS, d ? d->deviceId : std::string());
    data["playerId"] = pointer(PLAYER_CLASS, playerIdNow());
    data["version"] = config::Config::VERSION;
    Parse::Post(ACCOUNT_DELETION_TABLE_NAME, data, replyTo(onComplete),
                nullTo(onComplete, errorTrue()));
}

void ParseDB::updateAccountDeletionRequest(const json& data, const std::string& objectId,
                                           Callback onComplete) {
    // Sends only the caller's fields to an existing request row; the pointers written when it was
    // created are not sent again.
    Parse::Put(ACCOUNT_DELETION_TABLE_NAME, objectId, data, replyTo(onComplete),
               nullTo(onComplete, errorTrue()));
}

}  // namespace project::cloud
