/*
 * Runs an account deletion from request through waiting period to erase. The request lives in a
 * local record, saved with the app data and mirrored by a cloud row whose id arrives later.
 * Cancelling keeps the record but voids its timestamp, and completing flags the cloud row before
 * the erase starts. _requestGeneration ties each save reply to the request that sent it, while
 * accountDeleted and _eraser keep the erase from running twice.
 */
#include "project/common/accountDeletion/AccountDeletionManager.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/store/Record.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/data/AppData.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/managers/PlayerEraseManager.h"
#include "project/util/objectMapper/ObjectMapper.h"

namespace project::common::accountDeletion {

using nlohmann::json;

namespace {
constexpr const char* TAG = "accountDeletion";

std::shared_ptr<project::data::AppData> appData() {
    return app::Application::instance().data;
}

// The manager lives for the process; a test's reset of the services puts its state back.
const bool registered =
    platform::core::ServiceContext::atReset([] { AccountDeletionManager::getInstance().reset(); });
}  // namespace

AccountDeletionManager::AccountDeletionManager()
    : Singleton("project.common.accountDeletion.AccountDeletionManager"),
      playerDeletionCompleted(orrinFramework::util::EventSender::create(this)) {
    (void)registered;
}

AccountDeletionManager& AccountDeletionManager::getInstance() {
    static AccountDeletionManager* manager = new AccountDeletionManager();  // for the process
    return *manager;
}

// ---- the save store's hooks ------------------------------------------------------------------
void AccountDeletionManager::init(project::data::AppData& appData) {
    // Only a missing key is filled, so a saved request survives start-up.
    if (appData.sharedObject->has(KEY))
        return;
    appData.accountDeletionLocalData = nullptr;
    appData.sharedObject->set(KEY, nullptr);
}

void AccountDeletionManager::write(project::data::AppData& appData) {
    appData.sharedObject->set(KEY, appData.accountDeletionLocalData
                                       ? appData.accountDeletionLocalData->toObject()
                                       : json(nullptr));
}

void AccountDeletionManager::read(project::data::AppData& appData) {
    // The null stored for "no request" is not an object, so it reads back as nullptr.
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

// ---- the operations --------------------------------------------------------------------------
json AccountDeletionManager::flags(bool canceled, bool deleted) {
    return {{"askedDeletion", true}, {"canceledDeletion", canceled}, {"deletedAccount", deleted}};
}

std::shared_ptr<data::AccountDeletionLocalData> AccountDeletionManager::localData() const {
    auto d = appData();
    return d ? d->accountDeletionLocalData : nullptr;
}

// Changes memory only; saveLocalData must follow for the record to outlast the session.
void AccountDeletionManager::setLocalData(std::shared_ptr<data::AccountDeletionLocalData> value) {
    if (auto d = appData())
        d->accountDeletionLocalData = std::move(value);
}

void AccountDeletionManager::saveLocalData() {
    if (auto d = appData())
        d->write();
}

void AccountDeletionManager::sendDeletionRequest() {
    auto d = appData();
    if (!d)
        return;
    // A new request is a new row: the id of an earlier (cancelled) row must not receive the
    // later cancel or completion.
    auto record = std::make_shared<data::AccountDeletionLocalData>();
    const auto& time = app::Application::instance().onlineTimeManager;
    record->setRequestTimestamp(
        double(time ? time->getTimeNow() : platform::core::Clock::device().nowMs()));
    // Installed before the cloud call, because the reply accepts its id only while this same
    // record is current.
    d->accountDeletionLocalData = record;
    const std::uint64_t generation = ++_requestGeneration;
    cloud::ParseDB::saveAccountDeletionRequest(
        flags(false, false), [this, generation, record](const json& reply) {
            // Send takes generation 1, a cancel makes it 2 and a new send 3: the first reply then
            // fails 1 != 3 and cannot touch the new record. The pointer test below catches a
            // record replaced by a read or clear, which leave the counter alone.
            if (generation != _requestGeneration || !reply.is_object() || reply.contains("error"))
                return;
            const auto id = reply.find("objectId");
            if (id == reply.end() || !id->is_string() || localData() != record)
                return;
            record->setParseObjectId(id->get<std::string>());
            saveLocalData();
        });
    // Saved without waiting for the cloud, so the waiting period counts even if the row is never
    // created.
    saveLocalData();
}

void AccountDeletionManager::discardDeletionRequest() {
    auto record = localData();
    if (!record)
        return;
    // Makes a save reply still on its way stale, so it cannot write its id into the cancelled
    // record.
    ++_requestGeneration;
    if (!record->parseObjectId().empty())
        cloud::ParseDB::updateAccountDeletionRequest(flags(true, false), record->parseObjectId(),
                                                     [](const json&) {});
    // NaN is the mark of a cancelled request: pending() tests isfinite, so both availability tests
    // turn false while the record remains.
    record->setRequestTimestamp(std::nan(""));
    saveLocalData();
}

void AccountDeletionManager::deleteAccountCompletely() {
    if (accountDeleted)
        return;
    accountDeleted = true;
    auto record = localData();
    if (record && !record->parseObjectId().empty()) {
        cloud::ParseDB::updateAccountDeletionRequest(flags(false, true), record->parseObjectId(),
                                                     [](const json&) {});
        startErase();
        return;
    }
    // The request's row never reached the cloud: it is made now, already flagged, and the
    // erase waits for its answer (the erase takes the player's right to write it).
    ++_requestGeneration;
    // The answer's content is ignored, so a failed save still leads to the erase. The test inside
    // stops it if reset() ran meanwhile.
    cloud::ParseDB::saveAccountDeletionRequest(flags(false, true), [this](const json&) {
        if (accountDeleted && !_eraser)
            startErase();
    });
}

// The instance is never deleted, so its state is put back by hand. The event is replaced by a new
// one, and listeners have to subscribe again.
void AccountDeletionManager::reset() {
    accountDeleted = false;
    if (_eraser)
        _eraser->dispose();
    _eraser.reset();
    ++_requestGeneration;
    playerDeletionCompleted->destroy();
    playerDeletionCompleted = orrinFramework::util::EventSender::create(this);
}

void AccountDeletionManager::startErase() {
    if (_eraser)
        return;
    _eraser = managers::PlayerEraseManager::create();
    // Listening precedes the delete call, so a completion raised during it is still heard.
    _eraser->completed->listenOnce([this] { onEraseCompleted(); });
    platform::core::Log::info(TAG, "erasing the player");
    _eraser->deleteUserAccount();
}

void AccountDeletionManager::onEraseCompleted() {
    // The eraser is disposed but the pointer stays set, which keeps startErase a no-op until
    // reset().
    if (_eraser)
        _eraser->dispose();
    playerDeletionCompleted->dispatch();
}

// ---- the two tests ---------------------------------------------------------------------------
bool AccountDeletionManager::pending() const {
    auto record = localData();
    return record && std::isfinite(record->requestTimestamp());
}

bool AccountDeletionManager::restartDialogAvailable() const {
    if (!pending())
        return false;
    const auto& time = app::Application::instance().onlineTimeManager;
    const double now = double(time ? time->getTimeNow() : platform::core::Clock::device().nowMs());
    // Strictly earlier, so the dialog is not offered in the very millisecond of the request, nor
    // if the clock has moved back behind it.
    return localData()->requestTimestamp() < now;
}

bool AccountDeletionManager::completeDeletionAvailable() const {
    if (!pending())
        return false;
    using cloud::CloudManager;
    // pending() has ruled out NaN, whose conversion to an integer would be undefined.
    const auto requested = CloudManager::localDayOf(std::int64_t(localData()->requestTimestamp()));
    const auto today = CloudManager::localDayOf(platform::core::Clock::device().nowMs());
    // Counts calendar days, not 24-hour spans: a request at 23:50 is one day old at 00:10.
    const double days =
        double(CloudManager::localMidnightMs(today.year, today.month, today.day) -
               CloudManager::localMidnightMs(requested.year, requested.month, requested.day)) /
        86400000.0;
    // Rounding absorbs clock changes: a 23-hour day gives 0.96 and a 25-hour day 1.04, and both
    // count as 1.
    return std::lround(days) >= DAYS_BEFORE_CLEAR_DATA;
}

}  // namespace project::common::accountDeletion
