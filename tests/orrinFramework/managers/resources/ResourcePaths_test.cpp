/*
 * Tests how descriptor paths turn into local files and which ones are refused. The fixture builds
 * temporary application, storage and outside folders, with links leading from the first to the
 * last. Resolving fills in the scale factor and must end inside one of the two permitted folders,
 * or it throws; expanding then turns the resolved path into a list of files, checking each entry
 * of a folder again.
 */
#include "orrinFramework/managers/resources/ResourcePaths.h"

#include <gtest/gtest.h>

#include "FeatureFiles.h"

using orrinFramework::managers::resources::ResourcePaths;
namespace fs = std::filesystem;

namespace {

// The FeatureFiles base is constructed before SetUp runs, so the application and storage folders
// are already registered when files are added to them.
class ResourcePathsTest : public ::testing::Test, protected feature_test::FeatureFiles {
protected:
    void SetUp() override {
        fs::create_directories(app.path() / "assets" / "2x" / "events" / "competition");
        support::assets::writeText(outside.path() / "secret.txt", "no");
        fs::create_directories(outside.path() / "dir");
        support::assets::writeText(outside.path() / "dir" / "x.png", "no");
        support::assets::writeText(storage.path() / "saved.json", "{}");
        // Links inside the application directory that lead out of it.
        fs::create_symlink(outside.path() / "secret.txt", app.path() / "assets" / "link.txt");
        fs::create_symlink(outside.path() / "dir", app.path() / "assets" / "linkdir");
    }
};

}  // namespace

TEST_F(ResourcePathsTest, ScaleFactorFillsEveryPlaceholder) {
    EXPECT_EQ(ResourcePaths::withScaleFactor("assets/{0}x/events/competition", 2),
              "assets/2x/events/competition");
    // Both placeholders are replaced, including one that is not followed by an x.
    EXPECT_EQ(ResourcePaths::withScaleFactor("a/{0}x/b/{0}", 4), "a/4x/b/4");
    EXPECT_EQ(ResourcePaths::resolveLocal("assets/{0}x/events/competition", 2),
              app.path() / "assets/2x/events/competition");
}

TEST_F(ResourcePathsTest, PathsInsideTheTwoFoldersAreTaken) {
    const std::string inStorage = (storage.path() / "saved.json").string();
    struct Case {
        std::string path;
        fs::path expected;
    };
    for (const Case& c : std::vector<Case>{
             {"assets/events/competition/competition.json",
              app.path() / "assets/events/competition/competition.json"},
             {"app:/assets/a.png", app.path() / "assets/a.png"},
             {"assets/2x/../2x/events", app.path() / "assets/2x/../2x/events"},
             {(app.path() / "assets" / "a.png").string(), app.path() / "assets" / "a.png"},
             {inStorage, storage.path() / "saved.json"},  // the storage address stands as it is
             {"app-storage:/saved.json", storage.path() / "saved.json"},
             {"assets/not-there.png", app.path() / "assets/not-there.png"},
         }) {
        // Both sides are normalized because dot segments may remain in the result:
        // assets/2x/../2x/events counts as assets/2x/events. The file need not exist, as
        // not-there.png shows.
        EXPECT_EQ(ResourcePaths::resolveLocal(c.path, 2).lexically_normal(),
                  c.expected.lexically_normal())
            << c.path;
    }
}

// Climbing is judged after the path is put together: assets/2x/../../../x.png goes down two
// folders and up three, ending one above the application folder.
TEST_F(ResourcePathsTest, PathsLeadingOutAreRefused) {
    const std::vector<std::string> refused = {
        "../outside.png",
        "assets/../../x.png",
        "assets/{0}x/../../../x.png",
        "/etc/hostname",
        (outside.path() / "secret.txt").string(),
        "assets/link.txt",       // a link to a file outside
        "assets/linkdir/x.png",  // through a linked folder
        "assets/linkdir",
        "app-storage:/../x.png",
        (storage.path() / ".." / "x.png").string(),  // holds the storage address, yet leaves it
    };
    for (const auto& p : refused) {
        try {
            ResourcePaths::resolveLocal(p, 2);
            ADD_FAILURE() << "taken: " << p;
        } catch (const std::invalid_argument& e) {
            // The message quotes the path as the caller gave it, with any {0} still unfilled.
            EXPECT_EQ(e.what(), ResourcePaths::refusalMessage(p));
            EXPECT_EQ(ResourcePaths::refusalMessage(p),
                      "RM: path outside the application and storage folders: " + p);
        }
    }
}

TEST_F(ResourcePathsTest, FolderFilesLinkedOutAreRefusedOneByOne) {
    auto folder = app.path() / "assets" / "mixed";
    fs::create_directories(folder);
    support::assets::writeText(folder / "a.png", "a");
    support::assets::writeText(folder / "b.xml", "b");
    fs::create_symlink(outside.path() / "secret.txt", folder / "c.txt");
    auto e = ResourcePaths::expand(ResourcePaths::resolveLocal("assets/mixed", 2));
    // A link leading out costs only its own entry; the two ordinary files are still returned, in
    // name order.
    ASSERT_EQ(e.files.size(), 2u);
    EXPECT_EQ(e.files[0].filename(), "a.png");
    EXPECT_EQ(e.files[1].filename(), "b.xml");
    ASSERT_EQ(e.refused.size(), 1u);
    EXPECT_EQ(e.refused[0].filename(), "c.txt");
    auto single = ResourcePaths::expand(app.path() / "assets" / "one.png");
    EXPECT_EQ(single.files.size(), 1u) << "a file (even a missing one) stands for itself";
}
