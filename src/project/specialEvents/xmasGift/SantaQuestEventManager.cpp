/*
 * Turns the stored configuration into the current event and hands it out through CurrentEvent,
 * which parses on demand when there is no event yet. The ready flag and the event are separate
 * state: the flag decides whether a new event gets its timing computed and which iteration the
 * leaderboard asks for. The leaderboard reply arrives in a callback that replaces the list before
 * raising its event. Owed chest gifts are paid by a static method that needs only the
 * application's data.
 */
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"

#include "Main.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Log.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BoosterCredit.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/specialEvents/SpecialEventsManager.h"

namespace project::specialEvents::xmasGift {

using orrinFramework::util::DynamicValue;

void SantaQuestEventManager::refreshEventDataFromConfig() {
    ++refreshes;
    const auto& config = ::Main::SantaEventConfig;
    if (config.is_null() || config.is_discarded()) {
        // Only the flag drops here: an event parsed earlier stays in _current, and the next usable
        // configuration has its timing computed again because _ready is false.
        _ready = false;
        return;
    }
    auto event = data::SantaEventData::ParseEventData(config);
    if (!event->isUsable()) {
        if (!_loggedUnusable)
            platform::core::Log::warning(
                "giftQuest", "santa_event_config needs a non-empty levelsId and a freeGift list");
        _loggedUnusable = true;
        _ready = false;
        _current.reset();
        return;
    }
    _current = event;
    if (!_ready)
        _current->updateData();
    _ready = true;
}

void SantaQuestEventManager::payOwedChestGifts() {
    using dialog::bonusAnimator::PendingGrants;
    const auto data = app::Application::instance().data;
    if (!data || !PendingGrants::has(*data, CHEST_GRANT_SOURCE))
        return;
    for (const auto& gift : PendingGrants::owed(*data, CHEST_GRANT_SOURCE))
        dialog::bonusAnimator::BoosterCredit::add(*data, gift.bonusName, gift.count);
    // The write follows both the crediting and the clearing, so this method does not store the one
    // without the other.
    PendingGrants::clear(*data, CHEST_GRANT_SOURCE);
    data->write();
}

std::shared_ptr<data::SantaEventData> SantaQuestEventManager::CurrentEvent() {
    if (!_current)
        refreshEventDataFromConfig();
    return _current;
}

std::shared_ptr<data::SantaEventData> SantaQuestEventManager::currentOfApp() {
    auto& app = app::Application::instance();
    auto manager = app.santaEventManager;
    if (!manager && app.eventsManager)
        manager = app.eventsManager->XmasEvent;
    return manager ? manager->CurrentEvent() : nullptr;
}

void SantaQuestEventManager::loadEventLeaderboard() {
    auto cloud = cloudManager();
    if (!cloud || !_current)
        return;
    // With a current iteration of 7 this asks for 7 when ready and for 6 when not.
    const std::int32_t iteration =
        _ready ? _current->CurrentIteration() : _current->CurrentIteration() - 1;
    std::weak_ptr<SantaQuestEventManager> weak = weak_from_this();
    cloud->getTop10LeaderboardData(iteration, [weak](const nlohmann::json& reply) {
        auto self = weak.lock();
        if (!self)
            return;
        const auto& rows = reply.is_array() ? reply : DynamicValue::get(reply, "results");
        if (!rows.is_array() || rows.empty())
            return;
        std::vector<data::LeaderboardData> list;
        // The index counts raw rows, so a skipped row still uses up a place: twelve rows with one
        // non-object among the first ten give nine entries.
        for (std::size_t i = 0; i < rows.size() && i < TOP_ROWS; ++i) {
            const auto& row = rows[i];
            if (!row.is_object())
                continue;
            data::LeaderboardData entry;
            entry.objectId = DynamicValue::toText(DynamicValue::get(row, "objectId"));
            entry.name = DynamicValue::toText(DynamicValue::get(row, "name"));
            const auto& player = DynamicValue::get(row, "playerId");
            if (player.is_object())
                entry.playerId = DynamicValue::toText(DynamicValue::get(player, "objectId"));
            entry.scores = DynamicValue::toInt(DynamicValue::get(row, "scores"));
            entry.iteration = DynamicValue::toInt(DynamicValue::get(row, "eventNum"));
            list.push_back(std::move(entry));
        }
        // A reply with no usable row keeps the previous list and raises nothing.
        if (list.empty())
            return;
        self->leaderboardList = std::move(list);
        self->Event_LeaderReady->dispatch();
    });
}

}  // namespace project::specialEvents::xmasGift
