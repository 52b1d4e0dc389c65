#pragma once
// The save store of the game: the single owner of the record "game_g_f_l_6", which holds the
// player's whole local state (88 keys). Every saved value lives in a field; callers change
// fields and then call write(), which copies every field into the record and flushes it at once.
//
// Sections:
//   1. constants and the record's keys
//   2. life cycle: construction, initialize, write, clear, onDeactivate, flush
//   3. saved fields: plain ones, then the properties with behaviour
//   4. the five keys flushed by their own accessors
//   5. fields that are never saved
//   6. events
//   7. level lookups, star counts, glyph styles and timeline animations
//
// A first launch is a record without "wasPlay"; an older record is recognised by the keys it
// lacks and migrated. A record that cannot be read, a key of the wrong kind and a failed flush
// each end in a cloud error report and the documented fallback, never in a crash: the store
// keeps an unreadable copy aside, a wrong-kind value reads as a missing one, and a failed flush
// keeps everything in memory for the next flush (any write, or going to the background).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/data/IAppDataDriven.h"
#include "project/data/EditingLevelData.h"
#include "project/data/LevelData.h"
#include "project/data/TextData.h"
#include "project/error/ErrorRecord.h"
#include "project/localization/ILanguageStore.h"

namespace platform::store {
class Store;
class Record;
}  // namespace platform::store
namespace platform::display {
class Texture;
}
namespace project::app::customAnimation {
struct CustomAnimation;
}
namespace project::common::accountDeletion::data {
class AccountDeletionLocalData;
}
namespace project::managers::endlessLevels {
class EndlessLevelsLocalData;
}
namespace project::managers::statistic::data {
class StatisticSavableData;
}
namespace project::specialEvents::competition::data {
class CompetitionSaveData;
}
namespace project::specialEvents::levelUp {
class LevelUpSavableData;
}
namespace project::specialEvents::xmasGift::data {
struct SantaQuestSavableData;
}

namespace project::data {

class RewardedAdsSaveData;

class AppData final : public localization::ILanguageStore,
                      public std::enable_shared_from_this<AppData> {
public:
    // 1. Constants ---------------------------------------------------------------------------
    static constexpr const char* RECORD_NAME = "game_g_f_l_6";
    static constexpr std::int32_t START_BOMB_COUNT = 2;
    static constexpr std::int32_t START_HAMMER_COUNT = 3;
    static constexpr std::int32_t START_TIME_COUNT = 2;
    // The authored levels.
    static constexpr std::int32_t DefaultMaxLevelsCount = 4297;
    // A date long past: 2010 milliseconds after the epoch.
    static constexpr std::int64_t LONG_AGO_DATE_MS = 2010;
    static constexpr const char* FLUSH_FAILED_MESSAGE =
        "AppData: writing the local save record to disk failed";
    static constexpr const char* UNREADABLE_RECORD_MESSAGE =
        "AppData: the local save record could not be read and was set aside";
    static constexpr const char* WRONG_KIND_MESSAGE =
        "AppData: save record keys of an unexpected kind were read as missing";
    // Every key the record may hold, 86 in all.
    static const std::vector<std::string>& KEYS();

    // 2. Life cycle --------------------------------------------------------------------------
    // Opens the record in the given store (the device store by default). A stored copy that
    // cannot be read is set aside by the store and this start is a first launch.
    explicit AppData(std::shared_ptr<platform::store::Store> store = nullptr);
    ~AppData() override;
    AppData(const AppData&) = delete;
    AppData& operator=(const AppData&) = delete;

    // Once, right after construction: first launch or migration, then the read, then the glyph
    // style and the timeline animations.
    void initialize();
    // Copies every saved field into the record, lets each module write, flushes.
    void write() override;
    // Back to first-launch values, as far as allData asks; flushes.
    void clear(bool allData = true);
    // Going to the background: flushes again only when the last flush failed.
    void onDeactivate();

    // The record itself; the modules reach it here.
    std::shared_ptr<platform::store::Record> sharedObject;
    // Whether the last initialize() found no "wasPlay" (a first launch).
    bool wasFirstLaunch() const { return _wasFirstLaunch; }

    // 3. Saved fields ------------------------------------------------------------------------
    // Identity and accounts.
    std::string personId;
    std::string deviceName;
    std::string deviceId;
    bool wasUserNameSavedOnline = false;
    std::string installDateTime;
    std::optional<std::string> deviceToken;
    std::string appleUserId;
    bool appleActive = false;
    bool isConnectedToPlayerWithSocialSave = false;
    bool isFacebookConnected = false;
    std::string facebookUserId;
    // Privacy, consent and error collection.
    bool PRIVACY_wasCheckedForGDPRRegion = false;
    bool PRIVACY_isUserInsideGDPRRegion = true;
    bool PRIVACY_ATT_Asked = false;
    std::int32_t PRIVACY_lastVersionShown = -1;
    bool isPlayerAllowingErrorDataCollecting = true;
    bool hasPlayerDecidedConcerningErrorDataCollecting = true;
    std::optional<std::vector<nlohmann::json>> consentDataRecordedOffline;
    std::optional<std::vector<error::ErrorRecord>> localErrorsVector;
    // Progress: index n - 1 holds level n.
    std::int32_t maxDonePlayCount = 0;
    std::vector<std::int32_t> scores;
    std::vector<std::int32_t> stars;
    std::int32_t offlineSessionsCount = 0;  // key "sessionsCount"
    // The cloud player whose cleared progress the cloud has not applied yet ("" for none):
    // until it has, every sync sends the reset before it merges anything.
    std::string pendingProgressReset;
    std::int32_t adsCount = 0;
    // Purchases.
    bool wasAnyPurchase = false;
    std::int32_t iapsCounter = 0;
    // Server gifts (bomb, cross bomb, colour bomb, hammer, extra time) already credited to the
    // boosters whose claim on the player row has not been acknowledged yet; saved with the
    // credit, so a lost claim neither credits them twice nor loses them. Never cleared with the
    // progress: the claim is owed to the back end.
    std::array<std::int32_t, 5> giftsAwaitingClaim{};
    // The store's ids of the latest granted purchases, saved with their goods, so that a
    // purchase the store reports again (its grant's confirmation was lost) is not granted twice.
    // Never cleared with the progress: the store may still report them.
    std::vector<std::string> grantedPurchases;
    // The golden pot's state, kept as the stored map (null until the pot makes one).
    nlohmann::json potSaveData = nlohmann::json::object();
    // Booster gifts started on screen and not yet all landed, by their source: each landing
    // credits one unit and takes it from here in the same write, so a gift cut short is paid
    // once, never twice (read and changed through PendingGrants).
    nlohmann::json pendingGrants = nlohmann::json::object();
    // Settings, tips and engagement.
    std::int32_t hintTime = 3;
    bool isTimeRight = true;
    bool wasTip1 = false, wasTip4 = false, wasTip6 = false, wasTip8 = false, wasTip10 = false,
         wasTip11 = false, wasTip12 = false, wasTip13 = false, wasTip14 = false;
    bool wasHelperTip = false;
    bool canShowFbDialog = true;
    bool wasFBConnected = false;
    bool wasFbNameApplied = false;
    std::int32_t fbCounter = 3;
    bool wasFbLoaded = false;
    std::vector<std::string> friendsBehindYouIds;
    bool pressedRateIt = false;
    double lastShare = 0;
    bool isServerTimeEnabled = true;
    double lastSmartDailyBonusTimestamp;  // NaN: never
    std::int32_t smartDailyBonusIndex = 0;
    std::int64_t lastSmartDailyBonusDate = LONG_AGO_DATE_MS;  // a date, milliseconds
    // Developer level editor.
    std::int32_t editorColorCount = 6;
    std::int32_t editorLevelNum = 1;
    std::int32_t editorLevelTime = 300;
    std::int32_t editorLevelMoves = 20;
    std::int32_t editorLevelScore = 5000;
    std::int32_t isPrivateLevels = 0;
    // Records of other subsystems.
    std::shared_ptr<specialEvents::xmasGift::data::SantaQuestSavableData>
        santaQuestEventData;  // key "xmasGiftEventData"
    std::shared_ptr<specialEvents::competition::data::CompetitionSaveData> competitionData;
    std::shared_ptr<specialEvents::levelUp::LevelUpSavableData> levelUp;
    // The rate-us record, kept as the stored map.
    nlohmann::json rateUsData;
    std::shared_ptr<managers::statistic::data::StatisticSavableData> statisticData;
    std::shared_ptr<RewardedAdsSaveData> rewardedAdsData;
    std::shared_ptr<common::accountDeletion::data::AccountDeletionLocalData>
        accountDeletionLocalData;
    std::shared_ptr<managers::endlessLevels::EndlessLevelsLocalData> endlessLevelsLocalData;

    // Properties.
    // The stored nickname; when empty "Player" + the first three characters of playerId, or
    // "Player_default" without a player id.
    std::string userName() const;
    void setUserName(const std::string& value) { _userName = value; }
    const std::string& storedUserName() const { return _userName; }
    std::int32_t maxDoneLevel() const { return _maxDoneLevel; }
    // A different value resets maxDonePlayCount, is written, then onMaxDoneChangedEvent fires.
    void setMaxDoneLevel(std::int32_t value);
    // ILanguageStore: a value above 7 (or below 0) becomes 0.
    int currLangNum() const override { return _currLangNum; }
    void setCurrLangNum(int value) override;
    bool languageUpdated() const override { return _languageUpdated; }
    void setLanguageUpdated(bool value) override { _languageUpdated = value; }
    const std::string& playerId() const { return _playerId; }
    // Raises onPlayerIdChanged on every assignment, an equal value included.
    void setPlayerId(const std::string& value);
    // Booster counts: each setter raises its event; none writes.
    std::int32_t bomb1Count() const { return _bomb1Count; }
    void setBomb1Count(std::int32_t v);
    std::int32_t bomb2Count() const { return _bomb2Count; }
    void setBomb2Count(std::int32_t v);
    std::int32_t bomb3Count() const { return _bomb3Count; }
    void setBomb3Count(std::int32_t v);
    std::int32_t hammerCount() const { return _hammerCount; }
    void setHammerCount(std::int32_t v);
    std::int32_t timeCount() const { return _timeCount; }
    void setTimeCount(std::int32_t v);

    // 4. Accessor keys: the getter stores the default when the key is absent (no flush); the
    // setter stores and flushes at once.
    double lastSaleShown();
    void setLastSaleShown(double value);
    std::int32_t lastUpdateVersionSkipped();
    void setLastUpdateVersionSkipped(std::int32_t value);
    bool wasLastUpdatedForced();
    void setWasLastUpdatedForced(bool value);
    bool sndMuted();
    void setSndMuted(bool value);
    bool musMuted();
    void setMusMuted(bool value);

    // 5. Never saved ---------------------------------------------------------------------------
    std::int32_t levelNum = 1;
    std::int32_t levelServerID = -1;
    // The last flush failed.
    bool notFlushed = false;
    bool isLevelLaunchedFromEditor = false;
    // A level for a test play from the developer tools; null in normal play.
    std::shared_ptr<EditingLevelData> editingLevelData;
    bool arePlayableLevel = true;
    std::shared_ptr<platform::display::Texture> profilePictureBitmap;
    bool savingProcess = false;
    // Counts the clears of this process, so a cloud merge started before a clear can tell.
    std::uint32_t clearCount = 0;
    bool wasDecisionDialogShown = false;
    struct FriendName {
        std::string id;
        std::string name;
    };
    std::vector<FriendName> friendsNames;
    std::vector<TextData> textsData;
    std::vector<std::shared_ptr<app::customAnimation::CustomAnimation>> animations;
    // The modules, in their order: account deletion, then endless levels.
    std::vector<IAppDataDriven*> modules;

    // 6. Events --------------------------------------------------------------------------------
    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;
    EventPtr onPlayerIdChanged;      // no sender
    EventPtr onMaxDoneChangedEvent;  // no sender
    EventPtr bomb1Changed, bomb2Changed, bomb3Changed, hammerChanged, timerChanged;
    EventPtr hintsAreChanged;
    EventPtr languageIsChangedEvent;
    EventPtr pushSalePurchased, awesomeDealPurchased;
    EventPtr savedLevelEvent;

    // 7. Lookups -------------------------------------------------------------------------------
    // The playable levels: the larger of 4297 and the endless record's count.
    std::int32_t maxLevelCount() const;
    // The authored level played as level n (n itself up to 4297, else the endless slot's
    // level); nothing when n lies outside 1 to maxLevelCount or its slot is missing.
    std::optional<std::int32_t> authoredLevelNumFor(std::int32_t n) const;
    // The decoded level to play as level n, through the game configuration's level decoder;
    // null when there is none.
    std::shared_ptr<LevelData> getLevelDataByNum(std::int32_t n) const;
    // The level of levelServerID: the development server's level of that id while its list is
    // held, else the level of that number.
    std::shared_ptr<LevelData> getCurrentLevelDataByServerID() const;
    // Empty, 0 and 0 when the level is not known.
    std::vector<std::vector<std::string>> getTileMatrixByNum(std::int32_t n) const;
    std::int32_t getTreeStarTimeByNum(std::int32_t n) const;
    std::int32_t getVersionByNum(std::int32_t n) const;
    std::int32_t getStarCount(std::int32_t levelNum) const;
    std::int32_t getTotalStarCount() const;
    struct LevelStars {
        std::int32_t stars;
        std::int32_t level;
    };
    std::vector<LevelStars> getLevelsSortedByStarsDecrease() const;
    std::int32_t levelNumAtArray() const {
        return isLevelLaunchedFromEditor ? editorLevelNum : levelNum;
    }
    const TextData* getTextDataByName(std::string_view name) const;
    std::shared_ptr<app::customAnimation::CustomAnimation> getCustomAnimationByName(
        std::string_view name) const;

private:
    bool flush();
    void reportError(const std::string& message, const std::string& description);
    void migrate();
    // Reads the record in the steps below, in this order; a value of the wrong kind falls back
    // and its key is reported once at the end.
    class RecordReader;
    void read();
    void readResendQueues(RecordReader& in);    // 1.
    void readNestedRecords(RecordReader& in);   // 2.
    void readDailyBonus(RecordReader& in);      // 3.
    void readStoredDefaults(RecordReader& in);  // 4.
    void readPlainKeys(RecordReader& in);       // 5.
    void readModules();                         // 6.
    void readLevelLists(RecordReader& in);      // 7.
    void reportWrongKinds(const RecordReader& in);
    void writeLevelList(const char* key, const std::vector<std::int32_t>& values);
    // The fields of the keys that every clear resets, and of those only a full clear resets.
    void storeEveryKeys();
    void storeFullKeys();
    static double adaptSizeOf(double designUnits);
    void setBooster(std::int32_t& field, std::int32_t value, const EventPtr& event);

    std::shared_ptr<platform::store::Store> _store;
    bool _wasFirstLaunch = false;
    std::string _userName;
    std::int32_t _maxDoneLevel = 0;
    int _currLangNum = 0;
    bool _languageUpdated = true;
    std::string _playerId;
    std::int32_t _bomb1Count = START_BOMB_COUNT;
    std::int32_t _bomb2Count = START_BOMB_COUNT;
    std::int32_t _bomb3Count = START_BOMB_COUNT;
    std::int32_t _hammerCount = START_HAMMER_COUNT;
    std::int32_t _timeCount = START_TIME_COUNT;
};

}  // namespace project::data
