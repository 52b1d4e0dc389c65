/*
 * Runs the level listener as a Node child process and learns its port from a file that the child
 * writes once it listens. The constructor polls for that file and leaves either url or the reason
 * set. A positive _pid marks a child that the destructor must still stop and reap.
 */
#include "support/game/OwnLevelServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/game/LocalBackend.h"

namespace support::game {

namespace fs = std::filesystem;

namespace {
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

OwnLevelServer::OwnLevelServer(const fs::path& folder) : _folder(folder) {
    const auto& backend = LocalBackend::shared();
    if (!backend.available()) {
        _reason = backend.unavailableReason();
        return;
    }
    const std::string index = std::string(GF_SOURCE_DIR) + "/backend/devlevels";
    const std::string portFile = (folder / "port").string();
    const std::string uri = backend.databaseUri();
    const std::string access = (folder / "access").string();
    // With -e, process.argv[1] is the first argument after the script, so i, u, d, p must follow
    // the order of the execlp list.
    static const char* const SCRIPT =
        "const [i, u, d, p] = process.argv.slice(1);"
        "require(i).start({ databaseUri: u, port: 0, dir: d })"
        ".then(s => require('fs').writeFileSync(p, String(s.port)),"
        "      e => { console.error(String(e)); process.exit(1); });";
    _pid = fork();
    if (_pid == 0) {
        execlp("node", "node", "-e", SCRIPT, index.c_str(), uri.c_str(), access.c_str(),
               portFile.c_str(), static_cast<char*>(nullptr));
        // Reached when node could not be run; _exit skips the parent's exit handlers in the forked
        // copy.
        _exit(127);
    }
    // 600 waits of 50 ms allow about 30 seconds; a failed fork skips the loop.
    for (int k = 0; k < 600 && _pid > 0; ++k) {
        const auto port = readText(portFile);
        if (!port.empty()) {
            url = "http://127.0.0.1:" + port;
            return;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            // The child is already reaped, so the destructor must not signal its id, which may be
            // reused.
            _pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    _reason = "a development level server that starts";
}

OwnLevelServer::~OwnLevelServer() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

fs::path OwnLevelServer::clientFile(const std::string& person) const {
    return _folder / "access" / "clients" / (person + ".json");
}

}  // namespace support::game
