// Start-up time of the whole game process: from the process start to the first drawn frame of
// the first screen, with a new player's empty data folder, against the bare reference (a window,
// a GL context and one drawn frame, bare_window.cpp) measured in the same run.
//
// Each iteration spawns the program with --headless and reads its error output until the line
// that says the frame is drawn; the process is then ended. Run from the build folder:
//     build-hub/bench/bench_startup_startup
// The counter "ratio" of the game's benchmark is its mean time over the bare program's mean.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* GAME_LINE = "first screen drawn";
const char* BARE_LINE = "first frame drawn";

double g_bareSeconds = 0;

// Seconds from the spawn to the line, or a negative value when the program ended without it.
double timeToLine(const std::vector<std::string>& args, const char* line) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    double seconds = -1;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find(line) != std::string::npos) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipeFds[0]);
    return seconds;
}

std::string binary(const char* relative) {
    return (fs::path(GF_BINARY_DIR) / relative).string();
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    const std::vector<std::string> args = {binary("bench/bench_startup_bare_window"), "--headless"};
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double s = timeToLine(args, BARE_LINE);
        if (s < 0) {
            state.SkipWithError("the bare window program drew no frame");
            return;
        }
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    g_bareSeconds = runs ? total / runs : 0;
}

void BM_GameFirstScreen(benchmark::State& state) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        // A new player each time: an empty data folder.
        const fs::path data =
            fs::temp_directory_path() / ("gf-startup-bench-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        const std::vector<std::string> args = {
            binary("glimmerfall2"), "--headless", "--frames", "100000",
            "--data-dir",           data.string()};
        const double s = timeToLine(args, GAME_LINE);
        fs::remove_all(data);
        if (s < 0) {
            state.SkipWithError("the game never drew its first screen");
            return;
        }
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    if (runs && g_bareSeconds > 0)
        state.counters["ratio"] = (total / runs) / g_bareSeconds;
}

BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GameFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
