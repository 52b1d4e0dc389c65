/*
 * Finds or starts one cloud back end for the whole process and sends requests to it. The
 * constructor either follows an environment variable to a state folder or has the peer script fill
 * a new one, and in both cases reads the address, application id and master key from files there.
 * Those values go two ways: into a settings file that the game's configuration loads, and into the
 * headers of each request. Replies arrive through the cloud client's HTTP client, so a caller has
 * to keep polling it while it waits.
 */
#include "support/game/LocalBackend.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "project/cloud/Parse.h"
#include "project/config/BackendSettings.h"

namespace support::game {

namespace fs = std::filesystem;

namespace {
// Trailing newlines and spaces are cut so that the text can be joined into a path, header or
// address as it is. A file that cannot be opened reads as "", which the constructor treats as a
// missing value.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    return t;
}

// The key must stand at the start of the line with its "=", so asking for PORT does not match the
// line PG_PORT=5433, while PG_PORT gives "5433".
std::string envValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

std::string sourceDir() {
#ifdef GF_SOURCE_DIR
    return GF_SOURCE_DIR;
#else
    return ".";
#endif
}
}  // namespace

LocalBackend& LocalBackend::shared() {
    static LocalBackend backend;
    return backend;
}

LocalBackend::LocalBackend() {
    fs::path state;
    if (const char* fixture = std::getenv("GF_CLOUD_FIXTURE"); fixture && *fixture) {
        fs::path dir(fixture);
        if (fs::exists(dir / "unavailable")) {
            _reason = readText(dir / "unavailable");
            return;
        }
        // The file named state holds the path of the state folder; it is not that folder.
        state = readText(dir / "state");
    } else {
        const std::string peer = sourceDir() + "/backend/peer";
        if (std::system((peer + " check >/dev/null 2>&1").c_str()) != 0) {
            _reason = "PostgreSQL or Node.js (see backend/peer check)";
            return;
        }
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/gf2-cloud-own-XXXXXX";
        if (!mkdtemp(pattern)) {
            _reason = "a state folder";
            return;
        }
        state = pattern;
        // Set before the start command runs, so that stopOwn() can stop a half-started back end
        // and remove its folder when the command fails.
        _ownState = state.string();
        const std::string cmd =
            peer + " start --state " + _ownState + " --port auto --pg-port auto >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            stopOwn();
            _reason = "a back end that starts (backend/peer start failed)";
            return;
        }
        std::atexit([] { shared().stopOwn(); });
    }
    _state = state.string();
    const std::string ports = readText(state / "ports.env");
    _serverUrl = envValue(ports, "SERVER_URL");
    _appId = envValue(ports, "APP_ID");
    _masterKey = readText(state / "master.key");
    _available = !_serverUrl.empty() && !_appId.empty() && !_masterKey.empty();
    if (!_available)
        _reason = "the back end's state files in " + state.string();
}

LocalBackend::~LocalBackend() {
    stopOwn();
}

// Each path is cleared once handled, so a second call does nothing. A back end started by the
// fixture leaves _ownState empty and keeps running. File errors land in ec because the destructor
// calls this too.
void LocalBackend::stopOwn() {
    std::error_code ec;
    if (!_settingsDir.empty()) {
        fs::remove_all(_settingsDir, ec);
        _settingsDir.clear();
    }
    if (_ownState.empty())
        return;
    const std::string cmd =
        sourceDir() + "/backend/peer stop --state " + _ownState + " >/dev/null 2>&1";
    [[maybe_unused]] int rc = std::system(cmd.c_str());
    fs::remove_all(_ownState, ec);
    _ownState.clear();
}

std::string LocalBackend::useForGameOrWhyNot() const {
    if (!_available)
        return "the local back end cannot run here: missing " + _reason;
    useForGame();
    return "";
}

std::string LocalBackend::databaseUri() const {
    const std::string ports = readText(fs::path(_state) / "ports.env");
    return "postgres://parse:" + readText(fs::path(_state) / "db.password") + "@127.0.0.1:" +
           envValue(ports, "PG_PORT") + "/parse";
}

void LocalBackend::useForGame() const {
    auto& self = const_cast<LocalBackend&>(*this);
    if (self._settingsDir.empty()) {
        char pattern[] = "/tmp/gf2-cloud-settings-XXXXXX";
        if (mkdtemp(pattern))
            self._settingsDir = pattern;
    }
    fs::create_directories(fs::path(_settingsDir) / "config");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load() reads it.
    std::ofstream(fs::path(_settingsDir) / project::config::BackendSettings::FILE_NAME)
        << nlohmann::json{{"applicationId", _appId}, {"serverUrl", _serverUrl}}.dump();
    project::config::BackendSettings::load(_settingsDir);
}

bool LocalBackend::pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    // done() is asked before the clock, so a condition that already holds succeeds without a poll,
    // even with zero seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (auto http = project::cloud::Parse::httpClient())
            http->poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

LocalBackend::Reply LocalBackend::master(platform::net::Method method, const std::string& path,
                                         const nlohmann::json& body,
                                         const nlohmann::json& where) const {
    return raw(method, "/parse/" + path, body, where);
}

LocalBackend::Reply LocalBackend::raw(platform::net::Method method, const std::string& path,
                                      const nlohmann::json& body,
                                      const nlohmann::json& where) const {
    auto request = platform::net::HttpRequest::of(method, _serverUrl + path);
    request.header("X-Parse-Application-Id", _appId)
        .header("X-Parse-Master-Key", _masterKey)
        .header("Content-Type", "application/json");
    if (!body.is_null())
        request.jsonBody(body);
    // Parse returns 100 rows by default, so a filtered read raises the limit.
    if (!where.is_null())
        request.param("where", where.dump()).param("limit", "10000");
    Reply reply;
    bool finished = false;
    auto http = project::cloud::Parse::httpClient();
    http->send(std::move(request), [&](const platform::net::HttpResponse& r) {
        reply.outcome = r.outcome;
        reply.status = r.status;
        // Parsing without exceptions turns a body that is not JSON into a discarded value, and the
        // caller still gets the outcome and status.
        reply.body = nlohmann::json::parse(r.body, nullptr, false);
        finished = true;
    });
    pumpUntil([&] { return finished; });
    return reply;
}

nlohmann::json LocalBackend::rows(const std::string& className,
                                  const nlohmann::json& where) const {
    // Installations have their own REST path outside classes/.
    auto r = master(platform::net::Method::Get,
                    (className == "_Installation" ? std::string("installations")
                                                  : "classes/" + className),
                    nullptr, where);
    if (r.body.is_object() && r.body.contains("results"))
        return r.body["results"];
    // A failed request also ends here, so an empty array does not prove that the class has no
    // matching rows.
    return nlohmann::json::array();
}

}  // namespace support::game
