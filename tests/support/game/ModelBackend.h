#pragma once
// An in-memory model of the cloud back end, for tests that drive the save synchronisation
// through the scripted HTTP client: it answers the requests the game sends (Player, Device and
// LevelData rows, batches, the lookup and removal functions, write-only rows) the way the real
// server does, so a test can decide per request to answer it now, later, or fail it.
//
// Sections: rows; answering; inspection.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"

namespace support::game {

class ModelBackend {
public:
    // ---- rows -------------------------------------------------------------------------
    std::map<std::string, nlohmann::json> players, devices, levelData;
    // Rows of every write-only class (errors, consent, analytics), by class name.
    std::map<std::string, std::vector<nlohmann::json>> written;
    // Adds a row (an id is made) and returns its id.
    std::string addPlayer(nlohmann::json row);
    std::string addDevice(const std::string& uniqueId, const std::string& playerId);
    std::string addScore(const std::string& playerId, std::int32_t num, std::int32_t score,
                         std::int32_t stars);

    // ---- answering --------------------------------------------------------------------
    // The reply the server would give (applying the request's writes).
    platform::net::HttpResponse answer(const platform::net::HttpRequest& request);
    // Requests answered so far, by "METHOD path" (path without the query).
    std::map<std::string, int> counts;

    // ---- inspection -------------------------------------------------------------------
    nlohmann::json scoresOf(const std::string& playerId) const;  // num -> {score, stars}
    std::size_t scoreRowsOf(const std::string& playerId) const;

    static nlohmann::json pointer(const std::string& className, const std::string& id) {
        return {{"__type", "Pointer"}, {"className", className}, {"objectId", id}};
    }

    // A class request's answer before it becomes text: a batch puts it into its reply as is.
    struct Reply {
        int status;
        nlohmann::json body;
    };

private:
    std::string newId();
    nlohmann::json function(const std::string& name, const nlohmann::json& params);
    Reply classRequest(platform::net::Method method, const std::string& path,
                       const nlohmann::json& body, const nlohmann::json& where);
    static void apply(nlohmann::json& row, const nlohmann::json& changes, nlohmann::json& reply);
    std::uint64_t _next = 1;
};

}  // namespace support::game
