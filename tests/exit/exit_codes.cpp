// The real game binary, started for one, two and three frames in a new player's empty data
// folder and in one that already holds a save, many times and several at once: every run must
// end by itself with exit code 0. A worker thread that outlives what it posts into shows up
// here as an abort at exit in some of the runs, never in a single one. Runs that end with a
// level open (music playing, its fade perhaps under way) check the teardown of a level in play.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/app/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs at a time: the test declares as many processors to ctest.
constexpr std::size_t CONCURRENT_RUNS = 4;
constexpr int REPEATS = 17;  // of each case: 3 frame counts x 2 folders x 17 = 102 runs
// Far beyond a normal run (a second or two), for a machine that runs many tests at once.
constexpr auto RUN_TIMEOUT = std::chrono::seconds(180);

struct Launch {
    int frames = 1;
    bool existingSave = false;
    bool mute = true;
    fs::path script;  // none: no input
    fs::path dataDir;
    fs::path errorLog;
    pid_t pid = -1;
    Clock::time_point started;
    std::string outcome;  // empty: exited with 0
};

std::vector<std::string> environment() {
    // The CI's headless settings, whatever the caller's environment says.
    const std::vector<std::string> forced = {"SDL_VIDEODRIVER=offscreen", "LIBGL_ALWAYS_SOFTWARE=1",
                                             "SDL_AUDIODRIVER=dummy"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = std::any_of(forced.begin(), forced.end(), [&](const std::string& f) {
            return entry.compare(0, f.find('=') + 1, f, 0, f.find('=') + 1) == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), forced.begin(), forced.end());
    return env;
}

bool start(Launch& launch, const std::vector<std::string>& env) {
    std::vector<std::string> args = {GF_GAME_BINARY, "--headless",
                                     "--frames",     std::to_string(launch.frames),
                                     "--data-dir",   launch.dataDir.string(),
                                     "--seed",       "7",
                                     "--window",     "1024x768"};
    if (launch.mute)
        args.push_back("--mute");
    if (!launch.script.empty()) {
        args.push_back("--script");
        args.push_back(launch.script.string());
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, launch.errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int rc = posix_spawn(&launch.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    launch.started = Clock::now();
    if (rc != 0) {
        launch.outcome = "could not start: error " + std::to_string(rc);
        launch.pid = -1;
        return false;
    }
    return true;
}

std::string describe(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "" : "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(status);
}

std::string tail(const fs::path& file, std::size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::ostringstream out;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out << "    " << all[i] << "\n";
    return out.str();
}

// Runs them all, CONCURRENT_RUNS at a time; each one's outcome is filled in.
void runAll(std::vector<Launch>& runs) {
    const auto env = environment();
    std::size_t next = 0;
    std::vector<Launch*> running;
    while (next < runs.size() || !running.empty()) {
        while (running.size() < CONCURRENT_RUNS && next < runs.size()) {
            Launch& r = runs[next++];
            if (start(r, env))
                running.push_back(&r);
        }
        for (auto it = running.begin(); it != running.end();) {
            Launch& r = **it;
            int status = 0;
            pid_t done = waitpid(r.pid, &status, WNOHANG);
            if (done == r.pid) {
                r.outcome = describe(status);
                it = running.erase(it);
                continue;
            }
            if (Clock::now() - r.started > RUN_TIMEOUT) {
                kill(r.pid, SIGKILL);
                waitpid(r.pid, &status, 0);
                r.outcome = "did not end within " + std::to_string(RUN_TIMEOUT.count()) + " s";
                it = running.erase(it);
                continue;
            }
            ++it;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(ExitCodes, ShortRunsAlwaysExitCleanly) {
    support::app::TempDir dir("gf_exit");

    // A data folder with a save in it: what a player who has played before starts with.
    std::vector<Launch> first(1);
    first[0].frames = 3;
    first[0].dataDir = dir.path() / "played";
    first[0].errorLog = dir.path() / "played.log";
    fs::create_directories(first[0].dataDir);
    runAll(first);
    ASSERT_EQ(first[0].outcome, "") << tail(first[0].errorLog, 30);
    ASSERT_FALSE(fs::is_empty(first[0].dataDir)) << "the first run left no save behind";

    std::vector<Launch> runs;
    for (int repeat = 0; repeat < REPEATS; ++repeat)
        for (int frames = 1; frames <= 3; ++frames)
            for (bool existing : {false, true}) {
                Launch r;
                r.frames = frames;
                r.existingSave = existing;
                std::string name = std::to_string(runs.size());
                r.dataDir = dir.path() / ("data" + name);
                r.errorLog = dir.path() / ("run" + name + ".log");
                if (existing)
                    fs::copy(first[0].dataDir, r.dataDir, fs::copy_options::recursive);
                else
                    fs::create_directories(r.dataDir);
                runs.push_back(std::move(r));
            }
    ASSERT_GE(runs.size(), 100u);
    runAll(runs);

    int failed = 0;
    for (const Launch& r : runs) {
        if (r.outcome.empty())
            continue;
        ++failed;
        ADD_FAILURE() << "--frames " << r.frames
                      << (r.existingSave ? ", existing save" : ", new folder") << ": " << r.outcome
                      << "\n"
                      << tail(r.errorLog, 20);
    }
    EXPECT_EQ(failed, 0) << "of " << runs.size() << " runs";
}

TEST(ExitCodes, RunsEndingInsideALevelExitCleanly) {
    support::app::TempDir dir("gf_exit_level");
    // Main menu, level map, level 1 (1024 x 768 window); the level is built by frame 700.
    const fs::path script = dir.path() / "level1.script";
    std::ofstream(script)
        << "frame 400 tap 512 480\nframe 430 tap 512 480\nframe 620 tap 214 480\n";
    std::vector<Launch> runs;
    // Just after the level opened (the music changing), and once it settled.
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int frames : {700, 900}) {
            Launch r;
            r.frames = frames;
            r.mute = false;
            r.script = script;
            std::string name = std::to_string(runs.size());
            r.dataDir = dir.path() / ("data" + name);
            r.errorLog = dir.path() / ("run" + name + ".log");
            fs::create_directories(r.dataDir);
            runs.push_back(std::move(r));
        }
    runAll(runs);
    for (const Launch& r : runs) {
        EXPECT_EQ(r.outcome, "") << "--frames " << r.frames << "\n" << tail(r.errorLog, 20);
        std::ifstream log(r.errorLog);
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        EXPECT_NE(text.find("GameLocation: level 1 "), std::string::npos)
            << "--frames " << r.frames << ": the level was never built";
        EXPECT_FALSE(fs::exists(r.dataDir / "crash") && !fs::is_empty(r.dataDir / "crash"))
            << "a crash report was written";
    }
}

}  // namespace
