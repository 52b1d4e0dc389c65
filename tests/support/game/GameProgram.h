#pragma once
// The game program run headless as its own process (the game is one per process), for the
// scripted runs of tests/game: start it on a script and a data folder, kill it past a time
// limit, read the numbers its log names. Only test programs built with GF_GAME_PROGRAM (the
// program's path) can run it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/render/GlContext.h"

extern char** environ;

namespace support::game {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error
};

// Runs the game program headless, muted, in that window with that seed on a script and a data
// folder, its output into logFile; kills it past `limit`.
inline RunResult runGame(const std::filesystem::path& script, const std::filesystem::path& data,
                         const std::filesystem::path& logFile, std::chrono::seconds limit,
                         const std::string& window, const std::string& seed) {
    RunResult r;
#ifndef GF_GAME_PROGRAM
    (void)script, (void)data, (void)logFile, (void)limit, (void)window, (void)seed;
    r.output = "no game program in this build";
    return r;
#else
    std::vector<std::string> all{GF_GAME_PROGRAM, "--headless", "--window",   window,
                                 "--mute",        "--seed",     seed,         "--script",
                                 script.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.output = std::string("cannot start the game: ") + std::strerror(rc);
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.output = "the game did not end within " + std::to_string(limit.count()) + " s\n" +
                       readFile(logFile);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = readFile(logFile);
    return r;
#endif
}

// The first group of each match of `pattern` in the log, in order.
inline std::vector<std::string> logged(const std::string& log, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator();
         ++it)
        out.push_back((*it)[1].str());
    return out;
}

// Whether the program can run here (built, with an offscreen GL); sets the software renderer
// and the silent audio driver unless the caller chose others. `why` says what is missing.
inline bool canRunGame(std::string& why) {
#ifndef GF_GAME_PROGRAM
    why = "no game program in this build";
    return false;
#else
    support::render::GlContext gl(16, 16);
    if (!gl.ok()) {
        why = "no offscreen GL: " + gl.why();
        return false;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
#endif
}

}  // namespace support::game
