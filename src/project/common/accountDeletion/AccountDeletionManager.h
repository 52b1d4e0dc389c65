#pragma once
// The account-deletion manager, as far as the save store reaches it: the first of the save
// store's modules, keeping AppData::accountDeletionLocalData under its own key. The deletion
// requests and their flows arrive with the accounts subsystem.
#include "orrinFramework/abstract/Singleton.h"
#include "project/data/IAppDataDriven.h"

namespace project::common::accountDeletion {

class AccountDeletionManager final : public orrinFramework::abstract::Singleton,
                                     public project::data::IAppDataDriven {
public:
    static constexpr const char* KEY = "accountDeletionLocalData";

    static AccountDeletionManager& getInstance();

    // True once the player's account was deleted completely in this process.
    bool accountDeleted = false;

    // Stores null when the key is absent.
    void init(project::data::AppData& appData) override;
    // Stores the record, or null.
    void write(project::data::AppData& appData) override;
    // The stored value mapped onto a record; null stays null.
    void read(project::data::AppData& appData) override;
    // Null in the key and the field.
    void clear(project::data::AppData& appData) override;

private:
    AccountDeletionManager();
};

}  // namespace project::common::accountDeletion
