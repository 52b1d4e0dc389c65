#pragma once
// Save synchronisation with the cloud back end: binds the install to a cloud player and a
// device row, merges the player row and the level-score rows with the save store, switches
// players for social sign-in, recovers a vanished player row, re-sends queued error reports
// and consent decisions, and is the entry point of the analytics rows.
//
// Sections: events; sync and identity; the merge; social switches; re-sends; friends;
// analytics rows; internals.
//
// Runs one at a time: every sync, sign-in switch and recovery is a job; a job asked for while
// another runs waits for it, and repeated sync triggers during a run become one more sync after
// it. Two merges side by side would both credit the same server gifts and upload the same
// scores twice.
#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/cloud/FriendData.h"

namespace project::cloud {

class CloudManager {
public:
    using Event = std::shared_ptr<orrinFramework::util::EventSender>;
    // The end of one job of the chain (called exactly once).
    using Done = std::function<void()>;

    CloudManager();
    ~CloudManager();
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    // Booster order of the server gifts extraB1..extraB5.
    static constexpr const char* GIFT_FIELDS[5] = {"extraB1", "extraB2", "extraB3", "extraB4",
                                                   "extraB5"};
    // A gift field above this (or not a whole number) is left on the row untouched.
    static constexpr std::int32_t MAX_GIFT = 100000;
    // Score rows above these are treated as damaged: the row is overwritten with the local one.
    static constexpr std::int64_t MAX_SCORE = 1000000000;
    static constexpr std::int32_t MAX_STARS = 3;
    static constexpr std::size_t MAX_NAME_BYTES = 256;

    // ---- events (no argument); "once active" ones wait for the foreground ---------------
    const Event onUserIDsGathered;
    const Event ePlayerDataReceivedEvent;  // at once, after each merge of a player row
    const Event maxDoneLevelUpdatedEvent;
    const Event starsUpdatedEvent;
    const Event switchPlayerEvent;
    const Event newPlayerCreatedEvent;
    const Event playerSyncedSuccessEvent;
    const Event playerSyncFailedEvent;
    const Event friendsAvatarsLoadedEvent;

    // ---- sync and identity ------------------------------------------------------------
    // Counts a session when asked (store written), then fetches and merges when the install
    // has a cloud player, else runs the bootstrap.
    void sync(bool shouldLogUserSession = false);
    void initCloud();
    bool isCloudCreated() const;
    void syncGameProgress() { syncPlayerData(); }
    void syncPlayerData();
    void syncScores();
    // Fetches the player row and only reports, through playerSyncedSuccessEvent or
    // playerSyncFailedEvent.
    void checkConnection();
    // Sends the cloud side of a cleared progress ("applyProgressReset") for the player the save
    // store marks; the mark goes once the cloud has applied it. Every fetch and score merge
    // runs this first and merges nothing while the mark stands.
    void applyProgressReset();
    // Deletes every score row of a player; refused for the current player unless forced.
    void removeLevelData(const std::string& playerId, bool isForced = false);
    // update true: levelNums maps level indices (as text keys) to row ids, each with a
    // non-zero local score becomes a PUT; update false: levelNums lists indices to skip and
    // every other level with a non-zero local score becomes a POST. done runs once every
    // batch has its outcome.
    static void updateCloudLevelScores(const nlohmann::json& levelNums, bool update,
                                       Done done = {});
    // Whether a job runs now, and how many wait.
    bool isBusy() const { return _running; }
    // How many times sync was asked for in this process.
    int syncCount() const { return _syncs; }
    std::size_t queuedJobs() const { return _queue.size(); }

    // ---- social switches ---------------------------------------------------------------
    void fbConnected(const nlohmann::json& fbData);
    void disconnectFb();
    void switchPlayers(const std::string& newPlayerId, const std::string& oldPlayerId,
                       bool needRemove = true);
    // The profile fields waiting to be written to the player row (null: none).
    nlohmann::json fbProfileData = nullptr;

    // ---- re-sends -----------------------------------------------------------------------
    // Each queued report is posted again; it leaves the queue when its own post succeeded.
    void sendLocalErrorsToParseServer();
    void sendLocalConsentsDecisionsToParseServer();

    // ---- friends ------------------------------------------------------------------------
    // The ids of the player's Facebook friends (without the own id): stores the missing
    // friendships, then refreshes.
    void saveFriendships(const std::vector<std::string>& allFriends);
    // Refreshes the friends list and the new friends' pictures; ends with
    // friendsAvatarsLoadedEvent.
    void getAllFriends();
    // At most this many friends' rows are read from one reply.
    static constexpr std::size_t MAX_FRIENDS = 5000;
    // Known friends, each with its picture; only grows.
    std::vector<FriendData> fbFriendsData;
    std::vector<std::string> friendsBeatenYouIds;
    std::vector<std::string> friendshipsArray;
    std::optional<FriendData> getFriendDataById(const std::string& socialId) const;
    bool wasPlayerDataReceivedAtLeastOnce = false;

    // ---- analytics rows (fields: the cloud writer) --------------------------------------
    void logVictory(const nlohmann::json& data);
    void logFailure(const nlohmann::json& data);
    // The "IAPs" row, then the player's purchase counter incremented by 1.
    void logIAP(const nlohmann::json& data);
    void logGameEconomy(const nlohmann::json& data);
    void logFbConnect(const std::string& location);
    void logResetProgress();
    // Posts the level map's "FreeBonus" row unchanged; the outcome is ignored.
    void logFreeBonus(const nlohmann::json& data);
    // Player update: SmartDailyBonusDate (year, 0-based month, day of dateMs in local time)
    // and SmartDailyBonusIndex.
    void logSmartDailyBonusDateAndIndex(std::int64_t dateMs);
    void createEvent1Record(nlohmann::json data, std::function<void(const nlohmann::json&)> cb);
    void updateEvent1Record(nlohmann::json data, const std::string& recordId,
                            std::function<void(const nlohmann::json&)> cb);
    void getTop10LeaderboardData(std::int32_t eventNum,
                                 std::function<void(const nlohmann::json&)> cb);

    // ---- the merge, as pure steps (tests and benchmarks reach them) ---------------------
    // The score merge of a reply of getAllCloudScoresByPlayerId into the local lists: raises
    // local scores and stars to the cloud's, and lists the uploads.
    struct Upload {
        std::int32_t index;
        std::string rowId;  // "" for a new row
    };
    struct ScoreMerge {
        bool starsRaised = false;
        bool scoresRaised = false;
        std::vector<Upload> uploads;  // PUT (with a row id) or POST, in level order
    };
    static ScoreMerge mergeScores(const nlohmann::json& reply, std::vector<std::int32_t>& scores,
                                  std::vector<std::int32_t>& stars);
    // The merge of one player row (a reply of findPlayer) into the save record, before
    // anything is sent: the record takes the row's progress where it is ahead, the server
    // gifts are credited, and the result holds the update that brings the row up to the record.
    // The sync sends that update, then runs the score merge.
    struct PlayerRowMerge {
        nlohmann::json update = nlohmann::json::object();
        std::array<std::int32_t, 5> claim{};  // the gifts the update takes off the row
        bool nicknameSent = false;
        bool sessionsInside = false;  // the update carries the session count
    };
    PlayerRowMerge mergePlayerFields(const nlohmann::json& row);
    // The batch sub-requests of the uploads with the local scores and stars.
    static nlohmann::json uploadRequests(const std::vector<Upload>& uploads,
                                         const std::vector<std::int32_t>& scores,
                                         const std::vector<std::int32_t>& stars);
    // Local midnight of a calendar day (month 0-based) and back.
    static std::int64_t localMidnightMs(std::int32_t year, std::int32_t month, std::int32_t day);
    struct Day {
        std::int32_t year, month, day;
    };
    static Day localDayOf(std::int64_t ms);

    // Shows the free-bonus dialogs for the positive gift counts (booster order); the level
    // map's dialogs install it. Unset: the gifts are only credited.
    static inline std::function<void(const std::array<std::int32_t, 5>&)> rewardUserWithBonus;

private:
    using Job = std::function<void(Done)>;
    void enqueue(Job job, bool isSync = false);
    void runNext();
    void raiseOnceActive(const Event& event);

    void bootstrap(Done done);
    void afterDeviceLookup(const nlohmann::json& device, Done done);
    void createPlayer(nlohmann::json profile, const std::string& fbId, bool fbActive, Done done);
    void fetchAndMerge(Done done);
    // Sends a pending progress reset; next(true) once none is pending, next(false) when the
    // reset could not be sent.
    void sendPendingReset(std::function<void(bool)> next);
    void recover(Done done);
    void mergePlayerRow(const nlohmann::json& row, Done done);
    void scoreMerge(std::uint32_t clearCountAtStart, Done done);
    void doFbConnected(Done done);
    void doDisconnectFb(Done done);
    void doSwitch(const std::string& newPlayerId, const std::string& oldPlayerId,
                  bool needRemove, Done done);
    void onFriendPlayers(const nlohmann::json& found);
    // Runs the sub-requests in batches of 50; done once every batch has its outcome.
    static void runBatches(const nlohmann::json& requests, Done done);

    std::deque<Job> _queue;
    // Players whose row was found gone in this process.
    std::set<std::string> _gonePlayers;
    bool _running = false;
    bool _syncQueued = false;
    int _syncs = 0;
    std::size_t _errorsInFlight = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::cloud
