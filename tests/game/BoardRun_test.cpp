// The save the scripted board runs start from (docs/screens/board-level*-run.script): levels 1
// to 4 done and their tips seen, so the map opens levels 2 and 5 without tutorial holds. With
// GF_BOARD_RUN_DATA set the save is written into that folder for a run by hand.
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

void writeSave(const fs::path& dir) {
    fs::create_directories(dir);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    data->setMaxDoneLevel(4);
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    data->write();
    project::app::Application::resetInstance();
}

TEST(BoardRun, TheRunsSaveHasFourLevelsDone) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    support::app::TempDir temp;
    writeSave(temp.path());
    {
        auto store = platform::store::SqliteStore::create({temp.path()});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        EXPECT_FALSE(data->wasFirstLaunch());
        EXPECT_EQ(data->maxDoneLevel(), 4);
        EXPECT_TRUE(data->wasTip4);
        project::app::Application::resetInstance();
    }
    if (const char* dir = std::getenv("GF_BOARD_RUN_DATA")) writeSave(dir);
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace
