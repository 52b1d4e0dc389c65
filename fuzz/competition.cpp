// The competition's outside input: the cloud's iteration rows, its leaderboard rows, the
// remote settings object and the saved record, each read by its reader (within the REST
// client's size and depth limits) into the records the game keeps, and written back.
#include <cstdint>
#include <string>

#include "project/cloud/Parse.h"
#include "project/specialEvents/competition/config/CompetitionConfigValidator.h"
#include "project/specialEvents/competition/config/CompetitionEventConfig.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace project::specialEvents::competition;
    const nlohmann::json reply =
        project::cloud::Parse::parseReply(std::string(reinterpret_cast<const char*>(data), size));
    if (reply.is_object()) {
        if (auto rows = config::CompetitionConfigValidator::getValidConfigList(
                reply.value("results", nlohmann::json())))
            for (const auto& row : *rows)
                (void)config::CompetitionIterationConfig::fromObject(row.toObject()).runsAt(0);
        (void)config::CompetitionEventConfig::fromObject(reply).toObject();
        (void)data::CompetitionSaveData::fromObject(reply)->toObject();
    }
    const auto& result = reply.is_object() ? reply.value("result", nlohmann::json()) : reply;
    if (result.is_array()) {
        data::CompetitionPlayerData::Rows rows;
        for (std::size_t i = 0; i < result.size() && i < 1000; ++i)
            rows.push_back(data::CompetitionPlayerData::fromObject(result[i]));
        data::CompetitionPlayerData::sortRows(rows);
        data::CompetitionPlayerData::setPlacesByArrayPosition(rows);
        data::CompetitionPlayerData::changeYouRowToPrevious(rows, 3);
    }
    return 0;
}
