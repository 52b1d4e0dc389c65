#pragma once
// The game program run headless as its own process (the game is one per process), for the
// scripted runs of tests/game: start it on a script and a data folder, kill it past a time
// limit, read the numbers its log names; the runs' shared set-up (their window and seed, the
// script's pictures sent to the run's folder, a save written into or read from a data folder,
// the pictures kept for the README). Only test programs built with GF_GAME_PROGRAM (the
// program's path) can run the game.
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
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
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

// Runs a program (argv[0] its path) with this process's environment, its standard output and
// error into logFile; kills it past `limit`.
inline RunResult runProgram(std::vector<std::string> all, const std::filesystem::path& logFile,
                            std::chrono::seconds limit) {
    RunResult r;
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
        r.output = "cannot start " + all.front() + ": " + std::strerror(rc);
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
            r.output = all.front() + " did not end within " + std::to_string(limit.count()) +
                       " s\n" + readFile(logFile);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = readFile(logFile);
    return r;
}

// Runs the game program headless, muted, in that window with that seed on a script and a data
// folder, its output into logFile; kills it past `limit`.
inline RunResult runGame(const std::filesystem::path& script, const std::filesystem::path& data,
                         const std::filesystem::path& logFile, std::chrono::seconds limit,
                         const std::string& window, const std::string& seed) {
#ifndef GF_GAME_PROGRAM
    (void)script, (void)data, (void)logFile, (void)limit, (void)window, (void)seed;
    RunResult r;
    r.output = "no game program in this build";
    return r;
#else
    return runProgram({GF_GAME_PROGRAM, "--headless", "--window", window, "--mute", "--seed", seed,
                       "--script", script.string(), "--data-dir", data.string()},
                      logFile, limit);
#endif
}

// The scripted runs' window and seed; the stage is 1024 x 768 (twice the window), so a stage
// point is at half its coordinates in the window.
constexpr const char* RUN_WINDOW = "512x384";
constexpr double RUN_WINDOW_PER_STAGE = 0.5;
constexpr const char* RUN_SEED = "1";

inline RunResult runGame(const std::filesystem::path& script, const std::filesystem::path& data,
                         const std::filesystem::path& logFile, std::chrono::seconds limit) {
    return runGame(script, data, logFile, limit, RUN_WINDOW, RUN_SEED);
}

// The script rewritten into `folder` as run.script, its pictures ("screenshot /tmp/gf-NAME")
// going to folder/NAME; empty when the script cannot be read.
inline std::filesystem::path scriptInto(const std::filesystem::path& script,
                                        const std::filesystem::path& folder) {
    std::string text = readFile(script);
    if (text.empty())
        return {};
    text = std::regex_replace(text, std::regex("screenshot /tmp/gf-"),
                              "screenshot " + (folder / "").string());
    const auto out = folder / "run.script";
    std::ofstream(out) << text;
    return out;
}

// A save made in a fresh data folder `dir` (at the scale factor the saves use): `fill` sets it
// up, then it is written and the application let go.
inline void writeSaveAt(const std::filesystem::path& dir,
                        const std::function<void(project::data::AppData&)>& fill) {
    std::filesystem::create_directories(dir);
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    fill(*data);
    data->write();
    project::app::Application::resetInstance();
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

// Reads the save of the data folder `dir` for `check`, then lets the application go.
inline void readSaveAt(const std::filesystem::path& dir,
                       const std::function<void(project::data::AppData&)>& check) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    check(*data);
    project::app::Application::resetInstance();
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

// Every tip flag set: a run from such a save meets no tip.
inline void markTipsSeen(project::data::AppData& data) {
    data.wasTip1 = data.wasTip4 = data.wasTip6 = data.wasTip8 = data.wasTip10 = true;
    data.wasTip11 = data.wasTip12 = data.wasTip13 = data.wasTip14 = true;
}

// Each of the run's pictures folder/NAME.png exists; with GF_UPDATE_SCREENS=<folder> it is
// copied there for the README.
inline void keepPictures(const std::filesystem::path& folder,
                         const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    for (const auto& name : names) {
        const fs::path picture = folder / (name + ".png");
        EXPECT_TRUE(fs::exists(picture)) << picture;
        if (const char* update = std::getenv("GF_UPDATE_SCREENS"); update && fs::exists(picture))
            fs::copy_file(picture, fs::path(update) / picture.filename(),
                          fs::copy_options::overwrite_existing);
    }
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
