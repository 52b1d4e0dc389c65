// Time and randomness reach the game only through the platform's device clock and its seedable
// generator, so a headless run is a pure function of its inputs. This scans the sources for the
// other ways in; the few platform files that are those ways (or pace a window) are named with
// their reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One kind of forbidden call. The text in what completes the failure message after the file and
// line, so it also names the replacement to use.
struct Rule {
    const char* what;
    std::regex pattern;
    std::map<std::string, const char*> allowed;  // path under src/ -> why
};

// The order matters: the second test picks rules by index, 0 for the clock, 1 for randomness and 2
// for std engines. Put a new rule at the end, or renumber the cases there.
std::vector<Rule> rules() {
    std::vector<Rule> r;
    // The adjacent raw strings join into one pattern, so each piece but the last ends in a bar.
    // Naming steady_clock at all is a match, but system_clock only with ::now, which leaves its
    // time_point type free to use.
    r.push_back(
        {"reads the wall clock (use platform::core::Clock::device())",
         std::regex(
             R"(\b(steady_clock|high_resolution_clock)\b|\b(system_clock|file_clock)::now\b|)"
             R"(\bSDL_GetTicks|\bSDL_GetPerformanceCounter\b|\bgettimeofday\b|)"
             R"(\bclock_gettime\b|\btime\s*\(\s*(nullptr|NULL|0)\s*\))"),
         {{"platform/core/Clock.cpp", "the system clock itself"},
          {"platform/app/Runtime.cpp", "paces a window's frames; headless runs skip it"},
          {"platform/core/OutstandingJobs.cpp", "the headless wait's wall-clock limit"},
          {"platform/device/CrashCatcher.cpp", "a crash report's stamp, signal-safe"}}});
    // The character before rand may not be a letter, digit, underscore, dot or >. So std::rand()
    // and a bare rand() match, while operand(x) and generator.rand(3) do not.
    r.push_back({"draws randomness outside the seedable generator (use platform::core::Random)",
                 std::regex(R"(\bstd::random_device\b|(^|[^\w.>])s?rand\s*\(|\b[dejlmn]rand48\b)"),
                 {{"platform/app/Launcher.cpp", "seeds a player's (windowed) run"}}});
    r.push_back(
        {"uses a std engine, distribution or shuffle (their results differ between "
         "standard libraries: use platform::core::Random's own draws)",
         std::regex(R"(\bstd::(mt19937(_64)?|minstd_rand0?|default_random_engine|ranlux\w*|)"
                    R"(knuth_b|shuffle|random_shuffle|sample)\b|\b\w+_distribution\b)"),
         {{"platform/core/Random.h", "the generator"}}});
    return r;
}

// The line without its // comment (good enough for this code base's sources).
std::string code(const std::string& line) {
    // Without this cut, a comment that merely mentions steady_clock would count as a use.
    auto c = line.find("//");
    return c == std::string::npos ? line : line.substr(0, c);
}

}  // namespace

TEST(DeterministicSources, TimeAndRandomnessComeOnlyFromThePlatformClockAndGenerator) {
    const fs::path src = fs::path(GF_SOURCE_DIR) / "src";
    // Fatal, since the directory iterator below would throw on a missing folder.
    ASSERT_TRUE(fs::is_directory(src));
    // Built once outside the loops, because compiling the patterns for each line would be slow.
    const auto table = rules();
    std::vector<std::string> found;
    std::set<std::string> allowedSeen;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        // Relative and with forward slashes on every platform, as the keys of the allowed maps are
        // written.
        const std::string rel = entry.path().lexically_relative(src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            // The match is made on the text without its comment, but the report prints the full
            // line.
            const std::string text = code(line);
            for (const auto& rule : table) {
                if (!std::regex_search(text, rule.pattern))
                    continue;
                // An exception counts only for its own rule; the other rules still apply to that
                // file. allowedSeen records paths alone, which is enough while no file is listed
                // under two rules.
                if (rule.allowed.count(rel)) {
                    allowedSeen.insert(rel);
                    continue;
                }
                found.push_back(rel + ":" + std::to_string(n) + " " + rule.what + ": " + line);
            }
        }
    }
    // Guards against a scan that finds no files and would then pass with nothing checked.
    EXPECT_GT(files, 100u);
    // Added one by one as non-fatal failures, so a single run lists every offending line.
    for (const auto& f : found)
        ADD_FAILURE() << f;
    // An exception that no longer holds anything goes from the table.
    for (const auto& rule : table)
        for (const auto& [file, why] : rule.allowed)
            EXPECT_TRUE(allowedSeen.count(file))
                << file << " (" << why << ") is allowed for nothing";
}

TEST(DeterministicSources, TheRulesCatchWhatTheyAreFor) {
    const auto table = rules();
    // The number is the index of the rule that must match; whether another rule matches too is not
    // checked.
    const std::pair<const char*, int> cases[] = {
        {"auto t = std::chrono::steady_clock::now();", 0},
        {"auto t = system_clock::now();", 0},
        {"Uint32 t = SDL_GetTicks();", 0},
        {"std::time_t t = time(nullptr);", 0},
        {"std::random_device rd;", 1},
        {"int r = rand() % 6;", 1},
        {"srand(42);", 1},
        {"int r = std::rand();", 1},
        {"double d = drand48();", 1},
        {"std::mt19937 engine(seed);", 2},
        {"std::uniform_int_distribution<int> d(0, 5);", 2},
        {"std::shuffle(v.begin(), v.end(), g);", 2},
    };
    for (const auto& [text, rule] : cases)
        EXPECT_TRUE(std::regex_search(text, table[rule].pattern)) << text;
    // Near misses that must pass every rule, such as names that merely end in rand.
    const char* fine[] = {"platform::core::Clock::device().nowMs()",
                          "random.between(0, 5)",
                          "operand(x)",
                          "Random::global().next()",
                          "_brand(x)",
                          "MathUtils::random()",
                          "generator.rand(3)",
                          "std::chrono::system_clock::time_point t",
                          "runtime.frameCount()"};
    for (const char* text : fine)
        for (const auto& rule : table)
            EXPECT_FALSE(std::regex_search(std::string(text), rule.pattern)) << text;
}
