// The save the scripted time-out runs start from (docs/screens/timeout-level*-run.script):
// levels 1 to 7 done, every tip and the helper tip seen, so levels 7 and 8 run against their
// countdowns without a tutorial hold. With GF_TIMEOUT_RUN_DATA set the save is written into that
// folder for a run by hand.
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
    data->setMaxDoneLevel(7);
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    data->wasTip11 = data->wasTip12 = data->wasTip13 = data->wasTip14 = true;
    data->wasHelperTip = true;
    data->write();
    project::app::Application::resetInstance();
}

TEST(TimeOutRun, TheRunsSaveHasSevenLevelsDoneAndNoTipLeft) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    support::app::TempDir temp;
    writeSave(temp.path());
    {
        auto store = platform::store::SqliteStore::create({temp.path()});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        EXPECT_FALSE(data->wasFirstLaunch());
        EXPECT_EQ(data->maxDoneLevel(), 7);
        EXPECT_TRUE(data->wasTip13);
        EXPECT_TRUE(data->wasHelperTip);
        project::app::Application::resetInstance();
    }
    if (const char* dir = std::getenv("GF_TIMEOUT_RUN_DATA")) writeSave(dir);
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace
