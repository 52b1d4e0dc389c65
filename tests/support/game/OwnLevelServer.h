#pragma once
// A development level server of a test's own: the back end's level listener started alone on a
// free loopback port, on the shared back end's database, with an access folder of its own (so
// its own game id, tokens and levels: nothing another test saves shows in its lists). Stopped,
// by its process id, when it goes.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace support::game {

class OwnLevelServer {
public:
    // Starts it with its access folder inside `folder`; on failure url stays empty and
    // unavailableReason() says what is missing (the tests skip with it).
    explicit OwnLevelServer(const std::filesystem::path& folder);
    ~OwnLevelServer();
    OwnLevelServer(const OwnLevelServer&) = delete;
    OwnLevelServer& operator=(const OwnLevelServer&) = delete;

    const std::string& unavailableReason() const { return _reason; }
    // A designer's settings file as `backend/peer devlevels-client` prints it.
    std::filesystem::path clientFile(const std::string& person) const;

    // "http://127.0.0.1:<port>" once it listens.
    std::string url;

private:
    std::filesystem::path _folder;
    pid_t _pid = -1;
    std::string _reason;
};

}  // namespace support::game
