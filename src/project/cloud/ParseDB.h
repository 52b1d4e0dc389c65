#pragma once
// The cloud record writer: the player's and the device's rows, level scores and friendships,
// the cloud functions, the batch runner, the analytics and event rows, error reports, consent
// rows, the push installation and account-deletion requests. Everything goes through the REST
// client (Parse).
//
// Writers add their fields into the caller's object, which is the row. Readers answer a failure
// with null (a few with {"error": true}) and never retry; analytics writers drop failures.
//
// Sections: the instance; encodings; identity rows; progress and social rows; cloud functions;
// batches; analytics and event rows; error reports; consent; push installation; account
// deletion.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/cloud/Parse.h"
#include "project/error/ErrorRecord.h"

namespace project::cloud {

class ParseDB {
public:
    // ---- the instance -------------------------------------------------------------------
    static constexpr std::int32_t PLATFORM = 2;
    static constexpr std::size_t BATCH_SIZE = 50;
    static constexpr const char* ERRORS_CLASS = "Errors";
    static constexpr const char* NATIVE_CRASHES_CLASS = "NativeCrashes";
    static constexpr const char* PLAYER_CLASS = "Player";
    static constexpr const char* DEVICE_CLASS = "Device";
    static constexpr const char* LEVEL_DATA_CLASS = "LevelData";
    static constexpr const char* FRIENDSHIP_CLASS = "Friendship";
    static constexpr const char* ACCOUNT_DELETION_TABLE_NAME = "AccountDeletion";

    // One value: the reply, or null (or {"error": true}) where an operation says so.
    using Callback = std::function<void(const nlohmann::json& reply)>;

    // The single writer, made on first use.
    static ParseDB& instance();
    // Throws the instance away (tests); held reports go with it.
    static void resetInstance();

    // Raised once per device lookup with the device row found for this device, or null.
    const std::shared_ptr<orrinFramework::util::EventSender> IFAInDBReceivedEvent;
    // Raised once per social lookup with the device rows linked to the Facebook id, or null. The
    // lookup carries the social sign-in's session token; without a valid one it finds nothing.
    const std::shared_ptr<orrinFramework::util::EventSender> deviceCountReceivedEvent;

    // ---- encodings ----------------------------------------------------------------------
    static nlohmann::json pointer(const std::string& className, const std::string& objectId);
    // A pointer to the current player's row, or null when the install has no player id.
    static nlohmann::json playerPointer();
    // A pointer to this install's device row, or null when it has none.
    static nlohmann::json devicePointer();
    static nlohmann::json date(const std::string& iso);
    static nlohmann::json increment(std::int64_t amount);

    // ---- identity rows ------------------------------------------------------------------
    // Calls "removePlayer" (playerId, newId = the current player); nothing for the current
    // player unless forced. The outcome is ignored.
    static void removePlayer(const std::string& playerId, bool isForced = false);
    // POST "Player"; callback(reply), or callback(null) on failure.
    static void postPlayer(const nlohmann::json& playerData, Callback callback);
    // Adds the player pointer (when there is one) and "version", POSTs the row to the class.
    static void createSimplePost(nlohmann::json data, const std::string& className,
                                 Parse::Success success = {}, Parse::Error error = {});

    void isDeviceIFAinDB();
    void getDeviceCountLinkedToFb();
    // The player row (then the push installation check); {"error": true} when no row has that
    // id; null when no answer came.
    void findPlayer(const std::string& objectId, Callback callBack);
    void createNewPlayer(Callback callback, nlohmann::json fbProfileData = nullptr,
                         const std::string& fbId = "", bool fbActive = false);
    // Nothing (no callback) while the install has no cloud player. {"status": true|false}.
    void updatePlayer(nlohmann::json playerData = nlohmann::json::object(), Callback callBack = {},
                      bool isSessionCounterUpdatedInsideData = false);
    // withSession: the connect flow's lookup of the own id; the social sign-in's session token
    // goes along, so the back end can hand this install the player of a verified account.
    void findPlayersByFbIds(const std::vector<std::string>& friendsIds, Callback callback,
                            bool withSession = false);
    void findPlayersByAppleUIDs(const std::vector<std::string>& appleUIDs, Callback callback);
    void createNewDevice();
    void updateDevice();
    void removeDevice(const std::string& deviceId);

    // ---- progress and social rows -------------------------------------------------------
    // {"results": [{objectId, num, score, stars}, ...]}: of each row only what the score merge
    // and the row deletion read (the read asks every row, so the rest is skipped unbuilt).
    void getAllCloudScoresByPlayerId(const std::string& playerId, Callback callback);
    void getCloudScoresByLevelNumWithinFriends(std::int32_t levelNum,
                                               const std::vector<std::string>& playerIds,
                                               Callback callback);
    // One DELETE per row of data["results"], as batches.
    void removeLevelDataObjects(const nlohmann::json& data);
    // A sub-request (not sent): PUT of the row when itemId is given, else POST.
    static nlohmann::json createBatchRequestForLevelData(const std::string& itemId,
                                                         std::int32_t num, std::int32_t score,
                                                         std::int32_t stars);
    void getAllFriendships(Callback callback);
    void saveFriendships(const std::vector<std::string>& friendIds, Callback callback = {});

    // ---- cloud functions ----------------------------------------------------------------
    // "removeClassEntries"; callback(reply), or {"error": true} on failure.
    void removeAllDataFromParseClass(const std::string& className, const std::string& playerId,
                                     Callback callback);
    // "timestamp"; callback(reply), or null on failure.
    void getTimeStamp(Callback callback);
    void updateCompetition(nlohmann::json data, Parse::Success success = {},
                           Parse::Error error = {});
    void competitionFindPlayerProgress(const nlohmann::json& data, Parse::Success success,
                                       Parse::Error error);

    // ---- batches ------------------------------------------------------------------------
    // Chunks of at most 50, all sent at once; the callback (when given) runs once with the
    // outcome of the chunk holding the last sub-request (the reply, or null on failure); an
    // empty list calls it at once with null.
    void runBatchRequests(const nlohmann::json& requests, Callback callback = {});

    // ---- analytics and event rows -------------------------------------------------------
    void saveVictoryData(nlohmann::json& data);
    void saveFailureData(nlohmann::json& data);
    void saveIAPData(nlohmann::json& data);
    void saveGameEconomyData(nlohmann::json& data);
    // The same for a caller that keeps no row (a copy gets the fields).
    void saveVictoryData(const nlohmann::json& data) { auto row = data; saveVictoryData(row); }
    void saveFailureData(const nlohmann::json& data) { auto row = data; saveFailureData(row); }
    void saveIAPData(const nlohmann::json& data) { auto row = data; saveIAPData(row); }
    void saveGameEconomyData(const nlohmann::json& data) {
        auto row = data;
        saveGameEconomyData(row);
    }
    void saveFbConnectData(const std::string& location);
    void saveResetProgressData();
    static void saveLevelUpData(nlohmann::json& data, Parse::Success successCallback,
                                Parse::Error errorCallback);
    static void updateLevelUpData(const nlohmann::json& data, const std::string& objectId);
    void createEvent1Record(nlohmann::json& data, Callback callback);
    // Throws std::logic_error("orrin: ParseDB: Event1Board recordId missing") for "".
    void updateEvent1Record(nlohmann::json& data, const std::string& recordId, Callback callback);
    void getTopXLeaderboardData(std::int32_t eventNum, std::int32_t playersLimit,
                                Callback callback);

    // ---- error reports ------------------------------------------------------------------
    using SuccessCallback = std::function<void()>;
    // Receives the report in the waiting queue's form.
    using FailCallback = std::function<void(const error::ErrorRecord&)>;

    // Sends one error report, or holds it while the player has not decided about error
    // collection (asking the question), or drops it when the player declined (no callback).
    void saveErrorData(std::int32_t version, const std::string& message,
                       const std::string& description = "",
                       std::int32_t id = error::ErrorRecord::NO_ID, const std::string& name = "",
                       const std::string& stacktrace = "", SuccessCallback onSuccess = {},
                       FailCallback onFail = {}, bool showBugDialog = true);

    // The row of a report: "NativeCrashes" for the message "NATIVE_CRASH", else "Errors".
    struct Row {
        std::string className;
        nlohmann::json fields;
    };
    static Row buildErrorRow(std::int32_t version, const std::string& message,
                             const std::string& description, std::int32_t id,
                             const std::string& name, const std::string& stacktrace);
    std::size_t heldReportCount() const { return _held.size(); }

    // ---- consent ------------------------------------------------------------------------
    // POST "Consent" with the device pointer added. Success: callbackSuccess(index). A failed
    // first send (no index) is queued in the save store; a failed re-send stays queued.
    void sendConsent(nlohmann::json data, std::function<void(std::optional<std::size_t>)>
                                              callbackSuccess = {},
                     std::optional<std::size_t> indexInOfflineArray = std::nullopt);
    // "Etc/GMT+5" for five hours behind universal time, "Etc/GMT-2", "Etc/GMT0".
    static std::string timeZoneText(std::int32_t minutesBehindUtc);
    // "Tue Feb 1 00:00:00 2005 UTC".
    static std::string consentDateText(std::int64_t msSinceEpoch);

    // ---- push installation --------------------------------------------------------------
    // Writes the installation when the device is registered for notifications and its push
    // token differs from the one last registered.
    void registerInstallation();
    void onPushRegisterSuccess(const nlohmann::json& result);
    void onPushRegisterError(const std::optional<ParseFailure>& failure);

    // ---- account deletion ---------------------------------------------------------------
    // onComplete(reply), or {"error": true} on failure.
    static void saveAccountDeletionRequest(nlohmann::json data, Callback onComplete);
    static void updateAccountDeletionRequest(const nlohmann::json& data,
                                             const std::string& objectId, Callback onComplete);

private:
    ParseDB();
    struct Held {
        std::int32_t version;
        std::string message, description;
        std::int32_t id;
        std::string name, stacktrace;
    };
    void onPlayerDecided();
    static void addAnalyticsFields(nlohmann::json& data, bool withInstallDate);

    std::vector<Held> _held;
    bool _restoreRegistered = false;
};

}  // namespace project::cloud
