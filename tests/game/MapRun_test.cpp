// The saves the scripted map runs start from (docs/screens/map-run.script): a player who has
// started once and done no level (the map opens at level 1), and one near level 2000. With
// GF_MAP_RUN_DATA set, the saves are written into its folders "level1" and "level2000" for a
// run by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "support/app/TempDir.h"

namespace {

namespace fs = std::filesystem;

void writeSave(const fs::path& dir, int maxDoneLevel) {
    fs::create_directories(dir);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    data->setMaxDoneLevel(maxDoneLevel);
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    data->write();
    project::app::Application::resetInstance();
}

TEST(MapRun, TheRunsSavesOpenTheMapWhereTheyShould) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    struct Case {
        const char* folder;
        int maxDoneLevel;
    };
    for (const Case c : {Case{"level1", 0}, Case{"level2000", 1995}}) {
        support::app::TempDir temp;
        writeSave(temp.path(), c.maxDoneLevel);
        auto store = platform::store::SqliteStore::create({temp.path()});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        // A second start: the main menu comes first, and its play button opens the map.
        EXPECT_FALSE(data->wasFirstLaunch()) << c.folder;
        EXPECT_EQ(data->maxDoneLevel(), c.maxDoneLevel) << c.folder;
        project::app::Application::resetInstance();
        if (const char* dir = std::getenv("GF_MAP_RUN_DATA"))
            writeSave(fs::path(dir) / c.folder, c.maxDoneLevel);
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace
