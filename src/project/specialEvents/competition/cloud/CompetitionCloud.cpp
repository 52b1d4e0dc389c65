/*
 * Sends the player's score to the cloud, turns the answer into a sorted leaderboard and keeps it
 * for later requests. updateFromIcon() decides between a new request and the held rows;
 * getCloudData() sends without that check, and its answer passes through successHandler() or
 * errorHandler(), which update _leaders and _ownRow before calling back. Request callbacks hold
 * the controller weakly, so an answer that arrives after its disposal is dropped and the caller
 * hears nothing. A progress must be bound before updateFromIcon() can send.
 */
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"

#include <algorithm>

#include "orrinFramework/util/DynamicValue.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"

namespace project::specialEvents::competition::cloud {

using config::CompetitionSettings;
using orrinFramework::util::DynamicValue;

CompetitionCloud::CompetitionCloud(std::weak_ptr<managers::CompetitionManager> manager)
    : _manager(std::move(manager)) {}

bool CompetitionCloud::isDataValidToSendToServer() const {
    return _progress && _progress->grabbedCount > 0 && _progress->currentIterationId >= 0;
}

nlohmann::json CompetitionCloud::updateBody() {
    const auto d = appData();
    const auto manager = _manager.lock();
    // The default holds when the manager, its configuration or the row for the current league is
    // missing.
    std::int32_t limit = DEFAULT_LIMIT;
    if (manager && manager->configManager())
        if (const auto* row = manager->configManager()->getCurrentLeagueSettings())
            limit = row->groupMaxCount;
    const std::int32_t level = manager ? manager->levelEventStartedAt() : 0;
    // Nothing here checks isDataValidToSendToServer(): without a progress the body carries event
    // -1, score 0, league 1 and group -1.
    return {{"playerId", d ? d->playerId() : std::string()},
            {"playerName", d ? d->userName() : std::string()},
            {"facebookId", d ? d->facebookUserId : std::string()},
            {"eventId", _progress ? _progress->currentIterationId : -1},
            {"collected", _progress ? _progress->grabbedCount : 0},
            {"league", _progress ? _progress->currentLeague : 1},
            {"group", _progress ? _progress->group : -1},
            {"level", level},
            {"limit", limit}};
}

void CompetitionCloud::getCloudData(Response callback) {
    // Cleared at the start of each request; updateFromIcon() sets it again once rows arrive.
    needToShowMainDialog = false;
    // Each request answers its own caller: two updates in flight must not leave the first
    // caller (a paused dialog queue, say) without an answer.
    auto weak = std::weak_ptr<Controller>(shared_from_this());
    auto alive = [weak]() -> std::shared_ptr<CompetitionCloud> {
        auto self = std::static_pointer_cast<CompetitionCloud>(weak.lock());
        return self && !self->isDisposed ? self : nullptr;
    };
    project::cloud::ParseDB::instance().updateCompetition(
        updateBody(),
        [alive, callback](const nlohmann::json& reply) {
            if (auto self = alive())
                self->successHandler(reply, callback);
        },
        [alive, callback](const std::optional<project::cloud::ParseFailure>&) {
            if (auto self = alive())
                self->errorHandler(callback);
        });
}

void CompetitionCloud::successHandler(const nlohmann::json& reply, const Response& response) {
    _ownRow = nullptr;
    // Takes the rows either wrapped, as {"result": [...]}, or as a bare array.
    const auto& result = reply.is_object() ? DynamicValue::get(reply, "result") : reply;
    // An answer without rows leaves _leaders as it was and still moves _lastCallTime.
    if (result.is_array() && !result.empty()) {
        const auto d = appData();
        const std::string me = d ? d->playerId() : std::string();
        Rows rows;
        // The limit counts positions in the answer, so skipped nulls use it up too.
        for (std::size_t i = 0; i < result.size() && i < MAX_ROWS; ++i) {
            if (result[i].is_null())
                continue;
            auto row = data::CompetitionPlayerData::fromObject(result[i]);
            if (!me.empty() && row->playerId == me) {
                row->isYou = true;
                // If the player is listed twice, both rows are marked, but the first one stays the
                // own row.
                if (!_ownRow)
                    _ownRow = row;
            }
            rows.push_back(row);
        }
        // The cloud may not list a player whose score has not reached it yet.
        if (!_ownRow && _progress && _progress->grabbedCount > 0) {
            auto you = std::make_shared<data::CompetitionPlayerData>();
            you->isYou = true;
            you->playerId = me;
            you->playerName = d ? d->userName() : std::string();
            you->name = you->playerName;
            you->index = _progress->currentPlace;
            you->collected = you->score = _progress->grabbedCount;
            you->league = _progress->currentLeague;
            you->group = _progress->group;
            _ownRow = you;
            rows.push_back(you);
        }
        // Equal places keep their order: an added own row with index 3 comes after a cloud row
        // with index 3, because it was appended last.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a->index < b->index; });
        _leaders = std::move(rows);
    }
    // Set only when an answer came. A failed request leaves the time alone, so it does not delay
    // the next try.
    _lastCallTime = CompetitionSettings::getNowTime();
    if (response)
        response(_leaders, _ownRow);
}

void CompetitionCloud::errorHandler(const Response& response) {
    // A failure drops the held leaderboard as well, so updateFromIcon() cannot fall back to old
    // rows afterwards.
    _ownRow = nullptr;
    _leaders.reset();
    if (response)
        response(std::nullopt, nullptr);
}

void CompetitionCloud::getCloudProgress(std::function<void(const nlohmann::json&)> callback) {
    const auto d = appData();
    const auto manager = _manager.lock();
    const auto configs = manager ? manager->configManager() : nullptr;
    // Without a player id or an iteration there is nothing to ask about, so the callback gets null
    // at once, still inside this call.
    if (!d || d->playerId().empty() || !configs || !configs->config()) {
        if (callback)
            callback(nullptr);
        return;
    }
    auto weak = std::weak_ptr<Controller>(shared_from_this());
    project::cloud::ParseDB::instance().competitionFindPlayerProgress(
        {{"playerId", d->playerId()}, {"eventId", configs->config()->eventId}},
        [weak, callback](const nlohmann::json& reply) {
            auto self = std::static_pointer_cast<CompetitionCloud>(weak.lock());
            if (self && !self->isDisposed && callback)
                callback(reply);
        },
        [weak, callback](const std::optional<project::cloud::ParseFailure>&) {
            auto self = std::static_pointer_cast<CompetitionCloud>(weak.lock());
            if (!self || self->isDisposed)
                return;
            // A failed progress request forgets the leaderboard too, just as errorHandler() does.
            self->_ownRow = nullptr;
            self->_leaders.reset();
            if (callback)
                callback(nullptr);
        });
}

void CompetitionCloud::updateFromIcon(std::function<void(const Rows&, const Row&)> onSuccess,
                                      std::function<void()> onFail) {
    // The time comparison is strict: an answer exactly UPDATE_SCORE_DELAY ago still blocks a new
    // request.
    const bool allowed =
        isDataValidToSendToServer() && CompetitionSettings::isServerTimeKnown() &&
        CompetitionSettings::getNowTime() - _lastCallTime > CompetitionSettings::UPDATE_SCORE_DELAY;
    if (allowed) {
        auto weak = std::weak_ptr<Controller>(shared_from_this());
        getCloudData([weak, onSuccess, onFail](const std::optional<Rows>& rows, const Row& own) {
            auto self = std::static_pointer_cast<CompetitionCloud>(weak.lock());
            if (!self)
                return;
            if (rows) {
                // Set here, after the answer, because getCloudData() cleared it when the request
                // began.
                self->needToShowMainDialog = true;
                if (onSuccess)
                    onSuccess(*rows, own);
            } else if (onFail) {
                onFail();
            }
        });
        return;
    }
    // Held rows are enough only together with the own row; otherwise the caller gets onFail.
    if (_leaders && !_leaders->empty() && _ownRow) {
        needToShowMainDialog = true;
        if (onSuccess)
            onSuccess(*_leaders, _ownRow);
        return;
    }
    if (onFail)
        onFail();
}

}  // namespace project::specialEvents::competition::cloud
