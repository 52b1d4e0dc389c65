/*
 * Converts the progress record between its JSON form and the object, and clears the parts of it
 * that belong to one iteration. Reading starts from a default-built record and overwrites a field
 * only when its key is present, so a record saved without some key still loads. toObject writes
 * the same key names that fromObject reads, so the two lists have to change together: a field
 * missing from either one is lost over a save and load. The reset works in place, so everyone who
 * shares the record sees it.
 */
#include "project/specialEvents/competition/data/CompetitionProgressData.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::competition::data {

using orrinFramework::util::DynamicValue;

namespace {
// One entry per level lost since its last win; a list longer than the levels is not ours.
constexpr std::size_t MAX_PLAYED_LEVELS = 10000;
}  // namespace

std::shared_ptr<CompetitionProgressData> CompetitionProgressData::fromObject(
    const nlohmann::json& o) {
    auto out = std::make_shared<CompetitionProgressData>();
    if (!o.is_object())
        return out;
    // An absent key leaves the field at its default; a record without "currentPlace" keeps -1, for
    // example, and does not fall to 0.
    auto integer = [&o](const char* key, std::int32_t& field) {
        if (DynamicValue::has(o, key))
            field = DynamicValue::toInt(DynamicValue::get(o, key));
    };
    auto boolean = [&o](const char* key, bool& field) {
        if (DynamicValue::has(o, key))
            field = DynamicValue::toBool(DynamicValue::get(o, key));
    };
    integer("currentLeague", out->currentLeague);
    integer("currentIterationId", out->currentIterationId);
    integer("grabbedCount", out->grabbedCount);
    if (DynamicValue::has(o, "multiplier"))
        out->multiplier = DynamicValue::toNumber(DynamicValue::get(o, "multiplier"));
    integer("group", out->group);
    boolean("iterationActivated", out->iterationActivated);
    boolean("iterationInFinalizationProcess", out->iterationInFinalizationProcess);
    integer("currentPlace", out->currentPlace);
    integer("currentPlaceShown", out->currentPlaceShown);
    integer("previousPlace", out->previousPlace);
    boolean("multiplierDialogShown", out->multiplierDialogShown);
    boolean("leaguesDialogShown", out->leaguesDialogShown);
    boolean("wasWelcomeDialogShown", out->wasWelcomeDialogShown);
    boolean("wasWelcomeDialogLogged", out->wasWelcomeDialogLogged);
    integer("levelEventStarted", out->levelEventStarted);
    integer("elementId", out->elementId);
    boolean("prizeTaken", out->prizeTaken);
    // There is no presence test here because the array test decides: a value of another type
    // leaves the list empty.
    const auto& played = DynamicValue::get(o, "playedLevelData");
    if (played.is_array())
        for (std::size_t i = 0; i < played.size() && i < MAX_PLAYED_LEVELS; ++i)
            out->playedLevelData.push_back(CompetitionPlayedLevelData::fromObject(played[i]));
    return out;
}

nlohmann::json CompetitionProgressData::toObject() const {
    // Made an array explicitly, so that an empty list is saved as [] and not as the null of a
    // default-built json value.
    nlohmann::json played = nlohmann::json::array();
    for (const auto& p : playedLevelData)
        played.push_back(p.toObject());
    // The json library turns a brace list into an object only when each entry is a pair that
    // begins with a string; one entry of another shape would make the whole value an array.
    return {{"currentLeague", currentLeague},
            {"currentIterationId", currentIterationId},
            {"grabbedCount", grabbedCount},
            {"multiplier", multiplier},
            {"group", group},
            {"iterationActivated", iterationActivated},
            {"iterationInFinalizationProcess", iterationInFinalizationProcess},
            {"currentPlace", currentPlace},
            {"currentPlaceShown", currentPlaceShown},
            {"previousPlace", previousPlace},
            {"multiplierDialogShown", multiplierDialogShown},
            {"leaguesDialogShown", leaguesDialogShown},
            {"wasWelcomeDialogShown", wasWelcomeDialogShown},
            {"wasWelcomeDialogLogged", wasWelcomeDialogLogged},
            {"levelEventStarted", levelEventStarted},
            {"elementId", elementId},
            {"playedLevelData", played},
            {"prizeTaken", prizeTaken}};
}

void CompetitionProgressData::resetCurrentEventIteration() {
    // The defaults come from a fresh object, so the initialisers in the header stay their one
    // source. A field added to the class is not reset until it gets a line here.
    const CompetitionProgressData fresh;
    grabbedCount = fresh.grabbedCount;
    multiplier = fresh.multiplier;
    group = fresh.group;
    currentIterationId = fresh.currentIterationId;
    previousPlace = fresh.previousPlace;
    currentPlace = fresh.currentPlace;
    iterationActivated = fresh.iterationActivated;
    iterationInFinalizationProcess = fresh.iterationInFinalizationProcess;
    multiplierDialogShown = fresh.multiplierDialogShown;
    leaguesDialogShown = fresh.leaguesDialogShown;
    wasWelcomeDialogShown = fresh.wasWelcomeDialogShown;
    elementId = fresh.elementId;
    playedLevelData.clear();
    // Goes with the iteration it belongs to; left true, it would make tryGetPreviousPrizeConfig
    // refuse the next iteration's prize.
    prizeTaken = fresh.prizeTaken;
}

}  // namespace project::specialEvents::competition::data
