#pragma once
// The account-deletion manager: keeps the player's pending deletion request on the device (the
// save store's module for the key "accountDeletionLocalData") and in the cloud class
// "AccountDeletion", and carries out its three operations: request, cancel and the complete
// deletion after 15 calendar days, which erases the player in the cloud and on the device.
//
// Sections: the save store's hooks; the operations; the two tests of the flows.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "orrinFramework/abstract/Singleton.h"
#include "orrinFramework/util/EventSender.h"
#include "project/data/IAppDataDriven.h"

namespace project::managers {
class PlayerEraseManager;
}
namespace project::common::accountDeletion::data {
class AccountDeletionLocalData;
}

namespace project::common::accountDeletion {

class AccountDeletionManager final : public orrinFramework::abstract::Singleton,
                                     public project::data::IAppDataDriven {
public:
    static constexpr const char* KEY = "accountDeletionLocalData";
    static constexpr std::int32_t DAYS_BEFORE_CLEAR_DATA = 15;

    static AccountDeletionManager& getInstance();

    // True once the complete deletion has started in this process.
    bool accountDeleted = false;
    // Raised without an argument when the erase of a complete deletion has finished.
    std::shared_ptr<orrinFramework::util::EventSender> playerDeletionCompleted;

    // ---- the save store's hooks ---------------------------------------------------------
    // Stores null when the key is absent.
    void init(project::data::AppData& appData) override;
    // Stores the record, or null.
    void write(project::data::AppData& appData) override;
    // The stored value mapped onto a record; null stays null.
    void read(project::data::AppData& appData) override;
    // Null in the key and the field.
    void clear(project::data::AppData& appData) override;

    // ---- the operations -----------------------------------------------------------------
    // A new request: a new cloud row (the id of an earlier, cancelled one is forgotten) and
    // the request time by the server clock.
    void sendDeletionRequest();
    // Cancels the pending request; the record keeps its row id.
    void discardDeletionRequest();
    // Flags the row as deleted (creating it first when it never was) and erases the player.
    void deleteAccountCompletely();

    // ---- the two tests --------------------------------------------------------------------
    // A request is pending and lies before the server clock's present.
    bool restartDialogAvailable() const;
    // A request is pending and 15 or more calendar days (device clock, local dates) lie
    // between its day and today.
    bool completeDeletionAvailable() const;

    // The record the save store holds (null without a store or a request).
    std::shared_ptr<data::AccountDeletionLocalData> localData() const;
    void setLocalData(std::shared_ptr<data::AccountDeletionLocalData> value);
    // Writes and flushes the whole save store.
    void saveLocalData();
    // Back to the state of a new process (the services' reset calls it).
    void reset();

private:
    AccountDeletionManager();
    bool pending() const;
    void startErase();
    void onEraseCompleted();
    // The rows' three flags.
    static nlohmann::json flags(bool canceled, bool deleted);

    std::shared_ptr<managers::PlayerEraseManager> _eraser;
    // Counts requests, so the reply of an older one does not set its id on a newer record.
    std::uint64_t _requestGeneration = 0;
};

}  // namespace project::common::accountDeletion
