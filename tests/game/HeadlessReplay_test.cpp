// A scripted headless run of the whole game is a pure function of its inputs: the same script
// run twice, once with the machine kept busy by spinning threads, gives the same pictures byte
// for byte and the same save records. The game runs as its own program (it is one per process).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/PictureDecoder.h"
#include "platform/store/Record.h"
#include "platform/store/SqliteStore.h"
#include "project/data/AppData.h"
#include "support/app/TempDir.h"
#include "support/render/GlContext.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the cores busy until it goes (at most 8 of them: CI runs other tests beside this one).
class BusyMachine {
public:
    BusyMachine() {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < n; ++i)
            _threads.emplace_back([this] {
                volatile std::uint64_t x = 1;
                while (!_stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 10000; ++k)
                        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            });
    }
    ~BusyMachine() {
        _stop = true;
        for (auto& t : _threads)
            t.join();
    }

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error
};

// Runs the game program with `args`; kills it past `limit` (a hang is a failure, never a wait).
RunResult runGame(const std::string& program, const std::vector<std::string>& args,
                  const fs::path& logFile, std::chrono::seconds limit) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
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
    RunResult r;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.output = "cannot start " + all[0] + ": " + std::strerror(rc);
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.output = "the game did not end within " + std::to_string(limit.count()) + " s\n";
            r.output += readFile(logFile);
            return r;
        }
        std::this_thread::sleep_for(20ms);
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = readFile(logFile);
    return r;
}

platform::assets::DecodedPicture decode(const fs::path& png) {
    const std::string bytes = readFile(png);
    platform::assets::DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(platform::assets::PictureDecoder::decode(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture, error))
        << png << ": " << error;
    return picture;
}

// Relative paths of every file below `folder`, sorted.
std::set<std::string> filesBelow(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out.insert(e.path().lexically_relative(folder).generic_string());
    return out;
}

nlohmann::json saveRecord(const fs::path& dataFolder) {
    auto store = platform::store::SqliteStore::create({dataFolder});
    EXPECT_TRUE(store->isAvailable()) << store->unavailableReason();
    return store->open(project::data::AppData::RECORD_NAME)->values();
}

}  // namespace

TEST(HeadlessReplay, ABusyMachineGivesTheSamePicturesAndSavesAsAnIdleOne) {
#ifndef GF_GAME_PROGRAM
    GTEST_SKIP() << "no game program in this build";
#else
    {
        support::render::GlContext gl(16, 16);
        if (!gl.ok())
            GTEST_SKIP() << "no offscreen GL: " << gl.why();
    }
    // What CI uses; a developer's shell may lack them.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    support::app::TempDir temp("gf_replay");
    // Window pixels at 512x384: the settings dialog opened (the back key is swallowed while it
    // shows) and closed with its cross, then play (the level map), then the back key there.
    const std::vector<std::pair<int, std::string> > shots = {
        {100, "menu"}, {150, "dialog"}, {200, "closed"}, {330, "map"}, {360, "end"}};
    const std::string input =
        "frame 110 tap 487 358\n"
        "frame 155 key back\n"
        "frame 160 tap 380 93\n"
        "frame 210 tap 256 240\n"
        "frame 340 key back\n"
        "frame 361 quit\n";
    // The same input for both runs; only the folders the pictures and saves go to differ.
    auto args = [&](const std::string& run) {
        const fs::path folder = temp.path() / run;
        fs::create_directories(folder);
        std::ofstream script(folder / "script.txt");
        script << input;
        for (const auto& [frame, name] : shots)
            script << "frame " << frame << " screenshot " << (folder / (name + ".png")).string()
                   << "\n";
        return std::vector<std::string>{"--headless", "--window",
                                        "512x384",    "--mute",
                                        "--script",   (folder / "script.txt").string(),
                                        "--data-dir", (folder / "data").string()};
    };

    const auto idleArgs = args("idle"), busyArgs = args("busy");
    const auto idle = runGame(GF_GAME_PROGRAM, idleArgs, temp.path() / "idle.log", 120s);
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    RunResult busy;
    {
        BusyMachine machine;
        busy = runGame(GF_GAME_PROGRAM, busyArgs, temp.path() / "busy.log", 160s);
    }
    ASSERT_EQ(busy.exitCode, 0) << busy.output;

    std::vector<std::vector<std::uint8_t> > pictures;
    for (const auto& [frame, name] : shots) {
        const auto a = decode(temp.path() / "idle" / (name + ".png"));
        const auto b = decode(temp.path() / "busy" / (name + ".png"));
        ASSERT_GT(a.width, 0) << name;
        EXPECT_TRUE(a.width == b.width && a.height == b.height && a.rgba == b.rgba)
            << "frame " << frame << " (" << name << ") differs between the idle and the busy run";
        pictures.push_back(a.rgba);
    }
    // The script reached each screen: every picture differs from the one before it.
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_TRUE(pictures[i] != pictures[i - 1])
            << shots[i].second << " looks like " << shots[i - 1].second;

    const fs::path idleData = temp.path() / "idle" / "data",
                   busyData = temp.path() / "busy" / "data";
    EXPECT_EQ(filesBelow(idleData), filesBelow(busyData));
    const auto idleRecord = saveRecord(idleData), busyRecord = saveRecord(busyData);
    EXPECT_FALSE(idleRecord.empty());
    EXPECT_EQ(idleRecord.dump(2), busyRecord.dump(2));
    if (HasFailure()) {
        const fs::path kept = fs::temp_directory_path() / "gf-failed-replay";
        fs::remove_all(kept);
        fs::copy(temp.path(), kept, fs::copy_options::recursive);
        ADD_FAILURE() << "both runs kept in " << kept;
    }
#endif
}
