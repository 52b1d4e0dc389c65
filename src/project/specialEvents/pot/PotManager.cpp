#include "project/specialEvents/pot/PotManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "project/abstract/Controller.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"

namespace project::specialEvents::pot {

namespace {
// Until the pot's own element exists: no picture; on its first step it hands over to the
// final blast, as the real one does when it has gone.
class PotStandInElement : public abstract::Controller {
public:
    void step() override {
        if (isDisposed || shouldDestroy())
            return;
        setShouldDestroy(true);
        if (auto* level = location::GameLocation::instance(); level && level->allBombsExplodeEvent)
            level->allBombsExplodeEvent->dispatch();
    }
};

// The record, made an empty object when missing or of another kind; null without a store.
nlohmann::json* record() {
    const auto& data = app::Application::instance().data;
    if (!data)
        return nullptr;
    if (!data->potSaveData.is_object())
        data->potSaveData = nlohmann::json::object();
    return &data->potSaveData;
}

bool flag(const char* key) {
    const auto* r = record();
    if (!r)
        return false;
    const auto it = r->find(key);
    return it != r->end() && it->is_boolean() && it->get<bool>();
}

void setFlag(const char* key, bool value) {
    if (auto* r = record())
        (*r)[key] = value;
}
}  // namespace

std::int32_t PotManager::totalBoostersWonCount() {
    const auto* r = record();
    if (!r)
        return 0;
    std::int64_t total = 0;
    for (int type = 5; type >= 1; --type) {
        const auto it = r->find("booster" + std::to_string(type));
        // Counts beyond a full pot are damage: one type cannot make more than a full pot.
        if (it != r->end() && it->is_number_integer())
            total += std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, MAX_BOOSTERS_IN_POT);
    }
    return static_cast<std::int32_t>(total);
}

bool PotManager::seenEmptyPot() {
    return flag("seenEmptyPot");
}
void PotManager::setSeenEmptyPot(bool value) {
    setFlag("seenEmptyPot", value);
}
bool PotManager::seenHalfFullPot() {
    return flag("seenHalfFullPot");
}
void PotManager::setSeenHalfFullPot(bool value) {
    setFlag("seenHalfFullPot", value);
}
bool PotManager::seenFullPot() {
    return flag("seenFullPot");
}
void PotManager::setSeenFullPot(bool value) {
    setFlag("seenFullPot", value);
}

std::int64_t PotManager::seenFullPotDate() {
    const auto* r = record();
    if (!r)
        return LONG_AGO_MS;
    const auto it = r->find("seenFullPotDateTS");
    if (it == r->end() || !it->is_number())
        return LONG_AGO_MS;
    const double ms = it->get<double>();
    return ms == 0 || !std::isfinite(ms) ? LONG_AGO_MS : static_cast<std::int64_t>(ms);
}

void PotManager::setSeenFullPotDate(std::int64_t ms) {
    if (auto* r = record())
        (*r)["seenFullPotDateTS"] = ms;
}

std::shared_ptr<abstract::Controller> PotManager::createPotElement() {
    if (potElementFactory)
        return potElementFactory();
    return std::make_shared<PotStandInElement>();
}

}  // namespace project::specialEvents::pot
