#include "project/common/accountDeletion/AccountDeletionManager.h"

#include "platform/store/Record.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/data/AppData.h"
#include "project/util/objectMapper/ObjectMapper.h"

namespace project::common::accountDeletion {

AccountDeletionManager::AccountDeletionManager()
    : Singleton("project.common.accountDeletion.AccountDeletionManager") {}

AccountDeletionManager& AccountDeletionManager::getInstance() {
    static AccountDeletionManager* manager = new AccountDeletionManager();  // for the process
    return *manager;
}

void AccountDeletionManager::init(project::data::AppData& appData) {
    if (appData.sharedObject->has(KEY))
        return;
    appData.accountDeletionLocalData = nullptr;
    appData.sharedObject->set(KEY, nullptr);
}

void AccountDeletionManager::write(project::data::AppData& appData) {
    appData.sharedObject->set(KEY, appData.accountDeletionLocalData
                                       ? appData.accountDeletionLocalData->toObject()
                                       : nlohmann::json(nullptr));
}

void AccountDeletionManager::read(project::data::AppData& appData) {
    const auto stored = appData.sharedObject->value(KEY);
    appData.accountDeletionLocalData =
        stored.is_object()
            ? util::objectMapper::ObjectMapper::map<data::AccountDeletionLocalData>(stored)
            : nullptr;
}

void AccountDeletionManager::clear(project::data::AppData& appData) {
    appData.accountDeletionLocalData = nullptr;
    appData.sharedObject->set(KEY, nullptr);
}

}  // namespace project::common::accountDeletion
