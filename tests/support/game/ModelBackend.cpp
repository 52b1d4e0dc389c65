/*
 * Answers the game's cloud requests from tables in memory, so tests need no server. A request
 * enters through answer(), which counts it by verb and path and hands it to a cloud function, a
 * batch or a single class operation. These read and change the same maps of players, devices and
 * level scores that the add methods fill and the score queries read, so a test can prepare rows,
 * let the game work and inspect the result. Rows refer to players by pointer objects, which are
 * compared by their id.
 */
#include "support/game/ModelBackend.h"

#include <cstdio>

namespace support::game {

using nlohmann::json;
using platform::net::HttpOutcome;
using platform::net::HttpResponse;
using platform::net::Method;

namespace {
using Reply = ModelBackend::Reply;
// Any 2xx status counts as completed and everything else as an HTTP error: 201 / 100 is 2, while
// 404 / 100 is 4.
HttpResponse reply(const json& body, int status = 200) {
    HttpResponse r;
    r.outcome = status / 100 == 2 ? HttpOutcome::Completed : HttpOutcome::HttpError;
    r.status = status;
    r.body = body.dump();
    return r;
}
HttpResponse reply(const Reply& r) {
    return reply(r.body, r.status);
}
// One answer serves for an unknown path, class or row, so a caller cannot tell them apart.
Reply notFound() {
    return {404, {{"code", 101}, {"error", "Object not found."}}};
}
// Anything but an object with a text objectId gives "". A row without a player therefore matches
// an empty player id.
std::string pointerId(const json& v) {
    return v.is_object() && v.contains("objectId") && v["objectId"].is_string()
               ? v["objectId"].get<std::string>()
               : std::string();
}
const char* verbOf(Method m) {
    switch (m) {
        case Method::Get:
            return "GET";
        case Method::Post:
            return "POST";
        case Method::Put:
            return "PUT";
        case Method::Delete:
            return "DELETE";
    }
    return "?";
}
// Names other than GET, PUT and DELETE count as POST, which is also the default for a batch entry
// that names no method.
Method methodOf(const std::string& name) {
    if (name == "GET")
        return Method::Get;
    if (name == "PUT")
        return Method::Put;
    if (name == "DELETE")
        return Method::Delete;
    return Method::Post;
}
}  // namespace

// One counter serves all tables, so an id is not repeated between them. With _next at 12 the id is
// "m0000012"; the zero padding makes the maps' text order the order of creation, up to seven
// digits.
std::string ModelBackend::newId() {
    char text[16];
    std::snprintf(text, sizeof text, "m%07llu", static_cast<unsigned long long>(_next++));
    return text;
}

std::string ModelBackend::addPlayer(json row) {
    const std::string id = newId();
    row["objectId"] = id;
    // newId() has already advanced _next here. A value of 12 gives 1 + 12 % 9 = 4, the fourth of
    // January. The day wraps from 9 back to 1, so a later player can carry an earlier date.
    row["createdAt"] = "2026-01-0" + std::to_string(1 + _next % 9) + "T10:00:00.000Z";
    players[id] = std::move(row);
    return id;
}

std::string ModelBackend::addDevice(const std::string& uniqueId, const std::string& playerId) {
    const std::string id = newId();
    devices[id] = {
        {"objectId", id}, {"uniqueId", uniqueId}, {"playerId", pointer("Player", playerId)}};
    return id;
}

std::string ModelBackend::addScore(const std::string& playerId, std::int32_t num,
                                   std::int32_t score, std::int32_t stars) {
    const std::string id = newId();
    levelData[id] = {{"objectId", id},
                     {"num", num},
                     {"score", score},
                     {"stars", stars},
                     {"playerId", pointer("Player", playerId)}};
    return id;
}

// The result is keyed by level number as text. When a player has two rows for one level, the row
// with the later id wins here, while scoreRowsOf() counts both; comparing the two reveals
// duplicates.
json ModelBackend::scoresOf(const std::string& playerId) const {
    json out = json::object();
    for (const auto& [id, row] : levelData)
        if (pointerId(row.value("playerId", json())) == playerId)
            out[std::to_string(row.value("num", -1))] = {{"score", row.value("score", 0)},
                                                         {"stars", row.value("stars", 0)}};
    return out;
}

std::size_t ModelBackend::scoreRowsOf(const std::string& playerId) const {
    std::size_t n = 0;
    for (const auto& [id, row] : levelData)
        if (pointerId(row.value("playerId", json())) == playerId)
            ++n;
    return n;
}

// Writes the changes into the row and resolves Parse's Increment operation: a score of 5 with
// amount 3 becomes 8, and a missing or non-numeric field starts from 0. Fractions are cut off.
// Only incremented fields are copied to out, because the sender does not know their new values;
// plain fields it already has.
void ModelBackend::apply(json& row, const json& changes, json& out) {
    if (!changes.is_object())
        return;
    for (const auto& [k, v] : changes.items()) {
        if (v.is_object() && v.value("__op", "") == "Increment") {
            const double now = row.contains(k) && row[k].is_number() ? row[k].get<double>() : 0;
            const double next = now + v.value("amount", 0.0);
            row[k] = static_cast<std::int64_t>(next);
            out[k] = row[k];
        } else {
            row[k] = v;
        }
    }
}

HttpResponse ModelBackend::answer(const platform::net::HttpRequest& request) {
    const std::string marker = "/parse/";
    const auto at = request.url.find(marker);
    if (at == std::string::npos)
        return reply(notFound());
    const std::string path = request.url.substr(at + marker.size());
    // Counted before the body is looked at, so failed requests count too. A batch adds one to
    // "POST batch" and nothing for the operations inside it.
    counts[std::string(verbOf(request.method)) + " " + path] += 1;
    // Text that is not JSON becomes a discarded value, which the code below treats as no object,
    // hence as no body.
    json body = request.body ? json::parse(*request.body, nullptr, false) : json(nullptr);
    json where = nullptr;
    for (const auto& [k, v] : request.query)
        if (k == "where")
            where = json::parse(v, nullptr, false);
    // The prefix is 10 characters long, so "functions/timestamp" calls timestamp. Clients find the
    // value under "result".
    if (path.rfind("functions/", 0) == 0)
        return reply({{"result", function(path.substr(10), body)}});
    if (path == "batch") {
        json results = json::array();
        // Static, because the references below may bind to them and need an object that outlives
        // the expression. A batch without a list of requests is answered with an empty array.
        static const json NO_REQUESTS = json::array(), NO_BODY = json::object();
        const auto list = body.is_object() ? body.find("requests") : body.end();
        const json& requests = list != body.end() ? *list : NO_REQUESTS;
        for (const auto& sub : requests) {
            std::string p = sub.value("path", "");
            // Paths inside a batch may carry the full "/parse/" prefix, whereas classRequest()
            // expects them to begin with "classes/".
            if (p.rfind(marker, 0) == 0)
                p = p.substr(marker.size());
            const auto subBody = sub.is_object() ? sub.find("body") : sub.end();
            // Each answer goes into the batch's reply as it stands: no text in between.
            Reply r = classRequest(methodOf(sub.value("method", "POST")), p,
                                   subBody != sub.end() ? *subBody : NO_BODY, nullptr);
            json entry = json::object();
            // Answers keep the order of the requests, and a failed one does not stop or undo the
            // others.
            entry[r.status / 100 == 2 ? "success" : "error"] = std::move(r.body);
            results.push_back(std::move(entry));
        }
        return reply(results);
    }
    // Only an id is handed out; no installation is stored, whatever the method.
    if (path == "installations")
        return reply({{"objectId", newId()}}, 201);
    return reply(classRequest(request.method, path, body, where));
}

ModelBackend::Reply ModelBackend::classRequest(Method method, const std::string& path,
                                               const json& body, const json& where) {
    if (path.rfind("classes/", 0) != 0)
        return notFound();
    // "classes/Player/m0000012" splits into the class Player and the object id m0000012; without a
    // second slash the id stays empty.
    std::string rest = path.substr(8);
    std::string className = rest, objectId;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        className = rest.substr(0, slash);
        objectId = rest.substr(slash + 1);
    }
    std::map<std::string, json>* table = className == "Player"      ? &players
                                         : className == "Device"    ? &devices
                                         : className == "LevelData" ? &levelData
                                                                    : nullptr;
    // Classes without a table accept new rows only. Their bodies are kept in arrival order under
    // the class name and cannot be read back through requests.
    if (!table) {
        if (method != Method::Post)
            return notFound();
        written[className].push_back(body);
        return {201, {{"objectId", newId()}, {"createdAt", "2026-01-01T00:00:00.000Z"}}};
    }
    switch (method) {
        case Method::Get: {
            json results = json::array();
            for (const auto& [id, row] : *table) {
                // Every condition of the filter must hold. A player pointer is compared by id
                // alone, so extra fields in it do not matter, while other fields need equal JSON
                // values. Without a filter object the whole table is returned, and an object id in
                // the path is not used.
                bool match = true;
                if (where.is_object())
                    for (const auto& [k, v] : where.items()) {
                        if (k == "playerId")
                            match =
                                match && pointerId(row.value("playerId", json())) == pointerId(v);
                        else
                            match = match && row.contains(k) && row[k] == v;
                    }
                if (match)
                    results.push_back(row);
            }
            json out = json::object();
            out["results"] = std::move(results);
            return {200, std::move(out)};
        }
        case Method::Post: {
            const std::string id = newId();
            json row = body.is_object() ? body : json::object();
            json ignored = json::object();
            json fresh = json::object();
            // The body goes through apply() on an empty row so that an Increment is stored as a
            // number: amount 1 becomes 1. The id is set afterwards, so one sent in the body cannot
            // replace it.
            apply(fresh, row, ignored);
            fresh["objectId"] = id;
            fresh["createdAt"] = "2026-01-02T10:00:00.000Z";
            // Built before the row is moved into the table, since it copies createdAt from it.
            json out = {{"objectId", id}, {"createdAt", fresh["createdAt"]}};
            (*table)[id] = std::move(fresh);
            return {201, std::move(out)};
        }
        case Method::Put: {
            auto it = table->find(objectId);
            if (it == table->end())
                return notFound();
            // The reply holds the update time and the new values of incremented fields, which
            // apply() adds to it.
            json out = {{"updatedAt", "2026-01-03T10:00:00.000Z"}};
            apply(it->second, body, out);
            return {200, std::move(out)};
        }
        case Method::Delete: {
            if (table->erase(objectId) == 0)
                return notFound();
            return {200, json::object()};
        }
    }
    return notFound();
}

json ModelBackend::function(const std::string& name, const json& params) {
    auto devicesOf = [this](const std::string& fbId) {
        json out = json::array();
        // Players without an fbId read as "" below, so an empty id would otherwise match all of
        // them.
        if (fbId.empty())
            return out;
        for (const auto& [pid, p] : players)
            if (p.value("fbId", "") == fbId)
                for (const auto& [did, d] : devices)
                    if (pointerId(d.value("playerId", json())) == pid)
                        out.push_back(d);
        return out;
    };
    if (name == "isDeviceIFAinDB") {
        json out = json::array();
        for (const auto& [id, d] : devices)
            if (d.value("uniqueId", "") == params.value("uniqueId", ""))
                out.push_back(d);
        return out;
    }
    if (name == "getDeviceCountLinkedToFb")
        return devicesOf(params.value("fbId", ""));
    // Players come out in the order of the ids asked for. An id listed twice returns its players
    // twice, and entries that are not text are passed over.
    if (name == "findPlayersByFbIds") {
        json out = json::array();
        for (const auto& id : params.value("fbIds", json::array()))
            for (const auto& [pid, p] : players)
                if (id.is_string() && p.value("fbId", "") == id.get<std::string>())
                    out.push_back(p);
        return out;
    }
    if (name == "removeClassEntries") {
        int found = 0;
        const std::string player = params.value("playerId", "");
        const std::string className = params.value("className", "");
        if (className == "Device") {
            // erase() returns the next position, so the iterator is advanced by hand only when the
            // row stays. Class names other than Device and LevelData remove nothing and report 0
            // found.
            for (auto it = devices.begin(); it != devices.end();) {
                if (pointerId(it->second.value("playerId", json())) == player) {
                    it = devices.erase(it);
                    ++found;
                } else {
                    ++it;
                }
            }
        }
        if (className == "LevelData") {
            for (auto it = levelData.begin(); it != levelData.end();) {
                if (pointerId(it->second.value("playerId", json())) == player) {
                    it = levelData.erase(it);
                    ++found;
                } else {
                    ++it;
                }
            }
        }
        return {{"found", found}};
    }
    // The answer is true even if no such device exists.
    if (name == "removeDevice") {
        devices.erase(params.value("deviceId", ""));
        return true;
    }
    if (name == "removePlayer") {
        const std::string old = params.value("playerId", "");
        const std::string now = params.value("newId", "");
        // With two different ids the old player's devices move to the new one, and its level rows
        // are left as they are. The old player's own row goes in both cases.
        if (old != now)
            for (auto& [id, d] : devices)
                if (pointerId(d.value("playerId", json())) == old)
                    d["playerId"] = pointer("Player", now);
        if (old == now) {
            // An erase: every row pointing at the player goes with it.
            for (auto* rows : {&devices, &levelData})
                for (auto it = rows->begin(); it != rows->end();)
                    it = pointerId(it->second.value("playerId", json())) == old ? rows->erase(it)
                                                                                : std::next(it);
        }
        players.erase(old);
        return true;
    }
    if (name == "applyProgressReset") {
        const std::string player = params.value("playerId", "");
        // Level rows are removed before the player is looked up, so they are gone even when the
        // answer is "reset": false.
        for (auto it = levelData.begin(); it != levelData.end();)
            it = pointerId(it->second.value("playerId", json())) == player ? levelData.erase(it)
                                                                           : std::next(it);
        auto row = players.find(player);
        if (row == players.end())
            return {{"reset", false}};
        row->second["maxDoneLevel"] = 0;
        row->second["hardModesCount"] = 0;
        // Counts resets instead of setting a flag: the first one on a row without the field gives
        // 1, the next 2.
        row->second["resetProgress"] = row->second.value("resetProgress", 0) + 1;
        return {{"reset", true}};
    }
    if (name == "timestamp")
        return 1767268800000LL;
    // An unknown function is no error: the client gets status 200 with a null result.
    return nullptr;
}

}  // namespace support::game
