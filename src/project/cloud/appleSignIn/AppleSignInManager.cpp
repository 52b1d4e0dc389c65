/*
 * Links this install to the cloud player of an Apple user id, and parts them again. Sign-in goes
 * from the facade's answer to a cloud lookup of the devices on that Apple id, then either switches
 * to the player found or updates the current one. Disconnect makes the same lookup to choose
 * between keeping the player and starting a new one. Cloud callbacks hold a weak reference to
 * _alive and stop once destroy() has released it. The Apple id is read from the save store, so it
 * must be there before a lookup starts.
 */
#include "project/cloud/appleSignIn/AppleSignInManager.h"

#include "platform/device/Lifecycle.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/cloud/appleSignIn/AppleSignInFacade.h"
#include "project/cloud/appleSignIn/AppleSignInParseDB.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"

namespace project::cloud::appleSignIn {

using nlohmann::json;
using orrinFramework::util::EventSender;

namespace {
std::string idOf(const json& row) {
    // Anything but a string objectId gives "", so callers need only test for empty;
    // get<std::string> would throw on another type.
    if (!row.is_object())
        return "";
    const auto id = row.find("objectId");
    return id != row.end() && id->is_string() ? id->get<std::string>() : "";
}
// The player a device row points at.
std::string playerOf(const json& device) {
    if (!device.is_object())
        return "";
    // The pointer is itself a row: {"playerId": {"objectId": "p1"}} gives "p1", while a plain
    // string under playerId gives "".
    const auto p = device.find("playerId");
    return p != device.end() ? idOf(*p) : "";
}
}  // namespace

// ---- state ------------------------------------------------------------------------------------
AppleSignInManager::AppleSignInManager(std::shared_ptr<AppleSignInFacade> facade)
    : _facade(facade ? std::move(facade) : std::make_shared<AppleSignInFacade>()),
      _successLoginEvent(EventSender::create(this)),
      _errorLoginEvent(EventSender::create(this)),
      _successDisconnectEvent(EventSender::create(this)) {}

AppleSignInManager::~AppleSignInManager() = default;

bool AppleSignInManager::isSupported() const {
    return _facade && _facade->isSupported();
}

bool AppleSignInManager::isSignedIn() const {
    const auto& data = appData();
    return isSupported() && data && !data->appleUserId.empty() && data->appleActive;
}

json AppleSignInManager::newPlayerRow() {
    const auto& data = appData();
    const std::string platform = app::Application::getDevicePlatform();
    json row = {{"maxDoneLevel", data ? data->maxDoneLevel() : 0},
                {"iOS", platform == "iOS"},
                {"android", platform == "Android"},
                {"isPaid", data && data->wasAnyPurchase},
                {"version", config::Config::VERSION},
                {"extraB1", 0},
                {"extraB2", 0},
                {"extraB3", 0},
                {"extraB4", 0}};
    // A stored but inactive Apple id is still sent, with appleActive false. Once the id is cleared
    // the row carries neither field, which is how a disconnected install gets an unlinked player.
    if (data && !data->appleUserId.empty()) {
        row["appleActive"] = data->appleActive;
        row["appleUID"] = data->appleUserId;
    }
    return row;
}

// ---- sign-in ----------------------------------------------------------------------------------
void AppleSignInManager::startAppleSingIn() {
    // Dropping earlier listeners first keeps a repeated start from handling one answer twice.
    // Listening comes before trySignIn, so an answer given during that call is not missed.
    unlistenFacade();
    _facade->successConnectToAppleEvent->addListener(this, &AppleSignInManager::onFacadeSuccess);
    _facade->errorConnectToAppleEvent->addListener(this, &AppleSignInManager::onFacadeError);
    _facade->trySignIn();
}

void AppleSignInManager::unlistenFacade() {
    _facade->successConnectToAppleEvent->removeListener(this, &AppleSignInManager::onFacadeSuccess);
    _facade->errorConnectToAppleEvent->removeListener(this, &AppleSignInManager::onFacadeError);
}

void AppleSignInManager::onFacadeError() {
    // Listeners go before the dispatch: a handler that starts sign-in again adds new ones, which a
    // later removal would take away.
    unlistenFacade();
    _errorLoginEvent->dispatch();
}

void AppleSignInManager::onFacadeSuccess() {
    unlistenFacade();
    const auto& data = appData();
    // With no cloud player yet there is nothing to link, so the cloud start-up is begun instead.
    // Success is reported at once, without waiting for it.
    if (!data || data->playerId().empty()) {
        if (const auto& cloud = app().cloudManager)
            cloud->initCloud();
        _successLoginEvent->dispatch();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    AppleSignInParseDB::getDevicesConnectedToAppleUserId(data->appleUserId,
                                                         [this, alive](const json& devices) {
                                                             if (!alive.expired())
                                                                 link(devices);
                                                         });
}

void AppleSignInManager::link(const json& devices) {
    const auto& data = appData();
    const auto& cloud = app().cloudManager;
    if (!data)
        return;
    // Copied by value, because the nested reply below compares against the player that was current
    // when linking began.
    const std::string current = data->playerId();
    // The first device row decides. A null or empty answer, which includes a failed lookup, falls
    // through to the search by Apple id.
    if (devices.is_array() && !devices.empty()) {
        const std::string found = playerOf(devices[0]);
        if (cloud && !found.empty())
            cloud->switchPlayers(found, current, !data->isConnectedToPlayerWithSocialSave);
        _successLoginEvent->dispatch();
        return;
    }
    if (isSignedIn()) {
        std::weak_ptr<bool> alive = _alive;
        ParseDB::instance().findPlayersByAppleUIDs(
            {data->appleUserId}, [this, alive, current](const json& reply) {
                if (alive.expired())
                    return;
                // The list may come wrapped in "result" or bare. Any other shape leaves found
                // empty and ends in updateCurrentPlayer.
                const json list =
                    reply.is_object() && reply.contains("result") ? reply["result"] : reply;
                const std::string found =
                    list.is_array() && !list.empty() ? idOf(list[0]) : std::string();
                // Switching is only for a different player: if the search finds "p1" and current
                // is "p1", the row just gets its Apple fields refreshed.
                if (!found.empty() && found != current) {
                    if (const auto& c = app().cloudManager)
                        c->switchPlayers(found, current);
                    _successLoginEvent->dispatch();
                    return;
                }
                updateCurrentPlayer();
            });
        return;
    }
    updateCurrentPlayer();
}

// Last step of a link that needs no switch. Success is dispatched without waiting for the update's
// answer, and when not signed in the update carries no fields.
void AppleSignInManager::updateCurrentPlayer() {
    const auto& data = appData();
    json fields = json::object();
    if (isSignedIn() && data)
        fields = {{"appleUID", data->appleUserId}, {"appleActive", data->appleActive}};
    ParseDB::instance().updatePlayer(fields);
    _successLoginEvent->dispatch();
}

// ---- disconnect -------------------------------------------------------------------------------
void AppleSignInManager::startDisconnect() {
    const auto& data = appData();
    if (!data)
        return;
    if (data->playerId().empty()) {
        _facade->disconnect();
        if (const auto& cloud = app().cloudManager)
            cloud->initCloud();
        _successDisconnectEvent->dispatch();
        return;
    }
    // The lookup must start before the facade's disconnect, which clears the Apple id it searches
    // for.
    std::weak_ptr<bool> alive = _alive;
    AppleSignInParseDB::getDevicesConnectedToAppleUserId(
        data->appleUserId, [this, alive](const json& devices) {
            if (alive.expired())
                return;
            _facade->disconnect();
            // Two or more devices mean the player is shared, so it stays linked and this install
            // leaves it. With one, none or a failed lookup, the player is kept and only marked
            // inactive.
            if (devices.is_array() && devices.size() > 1) {
                // Another device keeps the Apple player; this install goes on as a new one.
                createNewPlayer([this](const std::string& id) { adoptNewPlayer(id, false); });
                _successDisconnectEvent->dispatch();
                return;
            }
            ParseDB::instance().updatePlayer({{"appleActive", false}});
            _successDisconnectEvent->dispatch();
        });
}

void AppleSignInManager::createNewPlayer(std::function<void(const std::string&)> then) {
    std::weak_ptr<bool> alive = _alive;
    // The alive test here also covers then, whose lambdas capture a bare this. A reply without an
    // id never reaches then, so the stored player id stays as it was.
    ParseDB::postPlayer(newPlayerRow(), [alive, then](const json& reply) {
        if (alive.expired())
            return;
        const std::string id = idOf(reply);
        if (!id.empty() && then)
            then(id);
    });
}

void AppleSignInManager::adoptNewPlayer(const std::string& id, bool syncPlayer) {
    const auto& data = appData();
    if (!data)
        return;
    // The id is stored before the device and score calls below, so they run with the new player in
    // place. With syncPlayer a new device row is made; otherwise the existing one is updated.
    data->setPlayerId(id);
    data->write();
    if (syncPlayer) {
        ParseDB::instance().createNewDevice();
        std::weak_ptr<bool> alive = _alive;
        // Tested again inside, since the manager may be destroyed before the app becomes active.
        platform::device::Lifecycle::shared().callWhenActive([alive] {
            if (alive.expired())
                return;
            if (const auto& cloud = app().cloudManager)
                cloud->syncPlayerData();
            CloudManager::updateCloudLevelScores(json::array(), false);
        });
        return;
    }
    ParseDB::instance().updateDevice();
    CloudManager::updateCloudLevelScores(json::array(), false);
}

// ---- the cloud bootstrap's Apple path -----------------------------------------------------------
void AppleSignInManager::startSyncWithParse() {
    const auto& data = appData();
    if (!data)
        return;
    // Shared by the two ways of finding no linked player: not signed in, and a lookup without a
    // usable player id. In the second case the new row carries the stored Apple id.
    auto fresh = [this] {
        createNewPlayer([this](const std::string& id) { adoptNewPlayer(id, true); });
    };
    if (!isSignedIn()) {
        fresh();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    AppleSignInParseDB::getDevicesConnectedToAppleUserId(
        data->appleUserId, [this, alive, fresh](const json& devices) {
            if (alive.expired())
                return;
            const std::string found =
                devices.is_array() && !devices.empty() ? playerOf(devices[0]) : std::string();
            if (found.empty()) {
                fresh();
                return;
            }
            // An existing player was found, so its id is adopted and its progress synced, where
            // the fresh path creates a player and pushes this install's data.
            if (const auto& d = appData()) {
                d->setPlayerId(found);
                d->write();
            }
            ParseDB::instance().createNewDevice();
            platform::device::Lifecycle::shared().callWhenActive([alive] {
                if (alive.expired())
                    return;
                if (const auto& cloud = app().cloudManager)
                    cloud->syncGameProgress();
            });
        });
}

void AppleSignInManager::destroy() {
    if (isDisposed)
        return;
    // The facade is shared and may outlive the manager, so its listeners must go. Releasing _alive
    // then silences pending replies before the events they would dispatch are destroyed.
    unlistenFacade();
    _alive.reset();
    _successLoginEvent->destroy();
    _errorLoginEvent->destroy();
    _successDisconnectEvent->destroy();
    Controller::destroy();
}

}  // namespace project::cloud::appleSignIn
