#pragma once
// The local cloud back end for tests and benchmarks that talk to a real server. Inside CTest
// the CloudBackend fixture has started one (GF_CLOUD_FIXTURE names its folder); a program run
// alone starts its own on free ports in a fresh state folder and stops it at exit.
//
// Sections: finding the back end; pointing the game at it; requests with the master key.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"

namespace support::game {

class LocalBackend {
public:
    // The one back end of this process, found or started on first use.
    static LocalBackend& shared();

    bool available() const { return _available; }
    // What is missing when it is not available ("PostgreSQL 15, Node.js").
    const std::string& unavailableReason() const { return _reason; }
    const std::string& serverUrl() const { return _serverUrl; }
    const std::string& applicationId() const { return _appId; }
    // Its state folder (ports.env, the database password, the level server's access folder).
    const std::string& stateFolder() const { return _state; }
    // The address of the back end's PostgreSQL database "parse" with its password.
    std::string databaseUri() const;

    // ---- pointing the game at it ---------------------------------------------------------
    // Loads the back end's address and application id into BackendSettings.
    void useForGame() const;
    // useForGame() where the back end runs; else why a test cannot use it, "" when it can
    // (the tests skip with it).
    std::string useForGameOrWhyNot() const;
    // Polls the cloud client's HTTP client until done() holds or the time is up.
    static bool pumpUntil(const std::function<bool()>& done, double seconds = 30);

    // ---- requests with the master key (tests only: the game never holds it) --------------
    struct Reply {
        platform::net::HttpOutcome outcome = platform::net::HttpOutcome::IoError;
        int status = 0;
        nlohmann::json body;
    };
    Reply master(platform::net::Method method, const std::string& path,
                 const nlohmann::json& body = nullptr, const nlohmann::json& where = nullptr) const;
    // The same with a path from the host root ("/social/admin/revoke").
    Reply raw(platform::net::Method method, const std::string& path,
              const nlohmann::json& body = nullptr, const nlohmann::json& where = nullptr) const;
    // The rows of a class matching a filter, read with the master key.
    nlohmann::json rows(const std::string& className, const nlohmann::json& where) const;

    ~LocalBackend();

private:
    LocalBackend();
    void stopOwn();

    bool _available = false;
    std::string _reason;
    std::string _serverUrl, _appId, _masterKey, _state;
    std::string _ownState;  // set when this process started the back end
    std::string _settingsDir;
};

}  // namespace support::game
