// The saves the scripted tutorial runs start from (docs/screens/tips-level*-run.script): a
// fresh store opens level 1 with its tips, and saves with levels 1 to 4, 5 and 7 done (their
// earlier tips seen) open levels 5, 6 and 8 on their start tips. With GF_TIPS_RUN_DATA set the
// saves are written into that folder's subfolders "5", "6" and "8" for a run by hand.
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

void writeSave(const fs::path& dir, int levelsDone) {
    fs::create_directories(dir);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    data->setMaxDoneLevel(levelsDone);
    // The tips of the levels done were seen.
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = true;
    data->wasTip10 = levelsDone >= 5;
    data->wasTip11 = levelsDone >= 6;
    data->wasTip12 = levelsDone >= 7;
    data->write();
    project::app::Application::resetInstance();
}

TEST(TipsRun, TheRunsSavesOpenTheLevelsOfTheirTips) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    struct Case {
        int done;
        bool tip10, tip11, tip12;
    };
    for (const Case& c :
         {Case{4, false, false, false}, Case{5, true, false, false}, Case{7, true, true, true}}) {
        SCOPED_TRACE(c.done);
        support::app::TempDir temp;
        writeSave(temp.path(), c.done);
        auto store = platform::store::SqliteStore::create({temp.path()});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        EXPECT_EQ(data->maxDoneLevel(), c.done);
        EXPECT_TRUE(data->wasTip8);
        EXPECT_EQ(data->wasTip10, c.tip10);
        EXPECT_EQ(data->wasTip11, c.tip11);
        EXPECT_EQ(data->wasTip12, c.tip12);
        project::app::Application::resetInstance();
    }
    if (const char* dir = std::getenv("GF_TIPS_RUN_DATA")) {
        writeSave(fs::path(dir) / "5", 4);
        writeSave(fs::path(dir) / "6", 5);
        writeSave(fs::path(dir) / "8", 7);
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace
