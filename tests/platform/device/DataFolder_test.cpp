/*
 * Checks where a test process keeps its data and how folders left by earlier test processes are
 * swept. The test main installs a private data home, XDG_DATA_HOME points to it, and DataFolder
 * answers a folder below it. The sweep works on a made-up set of entries in a temporary folder and
 * asks a supplied function whether a process lives, so its result does not depend on the processes
 * of the machine.
 */
#include "platform/device/DataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ServiceContext.h"
#include "support/device/TempFolder.h"
#include "support/process/TestDataHome.h"

using platform::device::DataFolder;
using support::process::TestDataHome;

namespace {

// Compares resolved paths, so links and ".." cannot hide or fake a match; the weak form also
// accepts paths that do not exist yet.
bool isInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const auto a = std::filesystem::weakly_canonical(inner).string();
    const auto b = std::filesystem::weakly_canonical(outer).string();
    // The slash after the prefix matters: /tmp/ab is not inside /tmp/a. The length test comes
    // first, which keeps the index in range and means that a folder is not inside itself.
    return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/';
}

class DataFolderTest : public ::testing::Test {
protected:
    // Reset before and after, so that services of another test do not leak in and those of this
    // one do not leak out.
    void SetUp() override { platform::core::ServiceContext::resetForTests(); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

}  // namespace

// A test process's system data folder is its own, under the temporary folder: never the user's.
TEST_F(DataFolderTest, TheSystemFolderOfATestProcessIsItsOwn) {
    const auto home = TestDataHome::path();
    ASSERT_FALSE(home.empty()) << "the test main did not install a data home";
    EXPECT_EQ(home.filename().string(), TestDataHome::PREFIX + std::to_string(::getpid()));
    EXPECT_TRUE(isInside(home, std::filesystem::temp_directory_path()));
    // Stops the test here, because building a path from a null pointer below would be undefined.
    ASSERT_NE(std::getenv("XDG_DATA_HOME"), nullptr);
    EXPECT_EQ(std::filesystem::path(std::getenv("XDG_DATA_HOME")), home);

    const auto folder = DataFolder::get();
    EXPECT_TRUE(isInside(folder, home)) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // HOME may be unset, and then there is no user folder to compare with.
    if (const char* user = std::getenv("HOME")) {
        EXPECT_FALSE(isInside(folder, std::filesystem::path(user) / ".local/share")) << folder;
    }
    EXPECT_EQ(TestDataHome::install(), home) << "a second install must answer the same folder";
}

// Folders of processes that are gone are swept; live ones and other entries stay.
TEST(TestDataHome, RemovesOnlyTheFoldersOfProcessesThatAreGone) {
    struct Entry {
        std::string name;
        bool directory;
        bool staysAfterSweep;
    };
    const std::vector<Entry> entries = {
        {"gf-test-data-100", true, true},         // alive
        {"gf-test-data-200", true, false},        // gone
        {"gf-test-data-300", true, false},        // gone, with files inside
        {"gf-test-data-", true, true},            // no pid
        {"gf-test-data-12x", true, true},         // not a pid
        {"gf-test-data-9999999999", true, true},  // too long to be a pid
        {"gf-test-dat-200", true, true},          // another prefix
        {"other-200", true, true},
        {"gf-test-data-400", false, false},  // a file of a gone process
    };
    support::device::TempFolder temp;
    for (const auto& e : entries) {
        const auto p = temp.path() / e.name;
        if (e.directory) {
            // A nested file makes the folder non-empty, so the sweep has to delete recursively.
            std::filesystem::create_directories(p / "Glimmerfall");
            std::ofstream(p / "Glimmerfall" / "save.sqlite") << "x";
        } else {
            std::ofstream(p) << "x";
        }
    }
    const std::set<long> alive = {100};
    std::vector<long> asked;
    // Records the pids it is asked about, to show which names were taken for process folders at
    // all.
    const int removed = TestDataHome::removeStale(temp.path(), [&](long pid) {
        asked.push_back(pid);
        return alive.count(pid) > 0;
    });
    int expectedRemoved = 0;
    for (const auto& e : entries) {
        EXPECT_EQ(std::filesystem::exists(temp.path() / e.name), e.staysAfterSweep) << e.name;
        // Counted from the table: the folders 200 and 300 and the file 400 go, so three removals
        // are expected.
        expectedRemoved += e.staysAfterSweep ? 0 : 1;
    }
    EXPECT_EQ(removed, expectedRemoved);
    // The set ignores order and repeated questions. Names such as gf-test-data-12x must be turned
    // down before the question is asked, so no pid of theirs appears.
    EXPECT_EQ(std::set<long>(asked.begin(), asked.end()), (std::set<long>{100, 200, 300, 400}));
}

TEST(TestDataHome, ThisProcessIsAliveAndNonPositivePidsAreNot) {
    EXPECT_TRUE(TestDataHome::processIsAlive(::getpid()));
    // To kill(), 0 means the caller's process group and -1 every process it may signal, so neither
    // names a single process that could own a folder.
    EXPECT_FALSE(TestDataHome::processIsAlive(0));
    EXPECT_FALSE(TestDataHome::processIsAlive(-1));
}
