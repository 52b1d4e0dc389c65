// The save record through power cuts: the real AppData.write() on the real SqliteStore over a
// VFS that simulates losing power at random moments (mid-commit, mid-checkpoint, while
// closing, idle), tearing unsynced writes into sectors. Each run starts from an empty folder
// and is reproducible from its seed: GF_POWER_CUT_SEED=<seed> replays one run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "../../platform/store/StoreTestSupport.h"
#include "AppDataFixture.h"
#include "platform/core/Log.h"
#include "platform/store/RecordError.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "support/store/CrashVfs.h"

using platform::store::SqliteStore;
using project::data::AppData;
using support::store::CrashVfs;

namespace {

constexpr int RUNS_FULL = 50;
constexpr int RUNS_NORMAL = 20;
constexpr int CUTS_PER_RUN = 20;

// Score of level i in generation g: every entry differs, so a record pieced together from two
// generations shows.
std::int32_t scoreOf(std::int64_t g, std::size_t i) {
    return static_cast<std::int32_t>(g * 10007 + static_cast<std::int64_t>(i));
}

struct Tally {
    int cuts = 0;
    int cutsLosingAcknowledged = 0;  // the record came back older than the last success
    std::int64_t acknowledgedLost = 0;  // flushes that returned success and were lost
    std::int64_t worstLoss = 0;
    int movedAside = 0;
    int unreadable = 0;
    std::int64_t unsyncedWritesLost = 0;
    std::map<CrashVfs::CutAt, int> where;
};

class PowerCutTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        CrashVfs::install();
        platform::core::Log::setSink([](platform::core::LogLevel, std::string_view,
                                        std::string_view) {});
    }
    void TearDown() override {
        platform::core::Log::setSink(nullptr);
        CrashVfs::reset();
        AppDataFixture::TearDown();
    }

    // The generation the record holds (-1: no record, 0: first-launch values), or a message
    // when it holds no single generation.
    static std::int64_t generationOf(const AppData& data, std::string& mixed) {
        if (data.wasFirstLaunch())
            return -1;
        std::int64_t g = 0;
        if (!data.personId.empty()) {
            if (data.personId.rfind("gen-", 0) != 0) {
                mixed = "personId " + data.personId;
                return -2;
            }
            g = std::stoll(data.personId.substr(4));
        }
        const std::string name = g == 0 ? "" : "gen-" + std::to_string(g);
        const std::int32_t version = g == 0 ? -1 : static_cast<std::int32_t>(g);
        std::ostringstream why;
        if (data.storedUserName() != name)
            why << " userName " << data.storedUserName();
        if (data.PRIVACY_lastVersionShown != version)
            why << " lastVersionShown " << data.PRIVACY_lastVersionShown;
        if (data.scores.size() < static_cast<std::size_t>(AppData::DefaultMaxLevelsCount))
            why << " " << data.scores.size() << " scores";
        for (std::size_t i = 0; i < data.scores.size(); ++i) {
            if (data.scores[i] != (g == 0 ? 0 : scoreOf(g, i))) {
                why << " score " << i << " = " << data.scores[i];
                break;
            }
        }
        mixed = why.str();
        return mixed.empty() ? g : -2;
    }

    static void drop(std::shared_ptr<AppData>& data, std::shared_ptr<SqliteStore>& store) {
        project::app::Application::resetInstance();
        data.reset();
        store.reset();
    }

    // One run of cuts from an empty folder. Returns a description of the first broken promise
    // (empty when none). An acknowledged flush that is lost is a broken promise only when
    // strict.
    std::string run(SqliteStore::Sync sync, std::uint64_t seed, bool strict, Tally& tally) {
        storetest::TempDir dir;
        CrashVfs::reset();
        std::mt19937_64 random(seed);
        std::int64_t acknowledged = -1;  // newest generation whose flush returned success
        std::int64_t attempted = 0;
        std::int64_t opsEstimate = 150;
        for (int cut = 0; cut < CUTS_PER_RUN; ++cut) {
            auto where = [&](const std::string& what) {
                return "seed " + std::to_string(seed) + ", life " + std::to_string(cut) + ": " +
                       what;
            };
            const std::int64_t start = CrashVfs::operations();
            std::uniform_int_distribution<std::int64_t> moment(1, opsEstimate);
            CrashVfs::cutAtOperation(start + moment(random));

            auto store = SqliteStore::create({dir.path(), "save.sqlite", CrashVfs::NAME, sync});
            std::shared_ptr<AppData> data;
            if (!CrashVfs::isCut()) {
                if (!store->isAvailable())
                    return where("the store does not open: " + store->unavailableReason());
                if (store->movedAsideTo())
                    ++tally.movedAside;
                try {
                    store->open(AppData::RECORD_NAME);
                } catch (const platform::store::RecordError& e) {
                    ++tally.unreadable;
                    if (strict)
                        return where(std::string("unreadable record: ") + e.what());
                }
                data = std::make_shared<AppData>(store);
                project::app::Application::instance().data = data;
                data->initialize();
                std::string mixed;
                const std::int64_t g = generationOf(*data, mixed);
                if (g == -2)
                    return where("the record mixes generations:" + mixed);
                if (g > attempted)
                    return where("generation " + std::to_string(g) + " was never written");
                if (g < acknowledged) {
                    ++tally.cutsLosingAcknowledged;
                    tally.acknowledgedLost += acknowledged - std::max<std::int64_t>(g, 0);
                    tally.worstLoss = std::max(tally.worstLoss, acknowledged - g);
                    if (strict)
                        return where("generation " + std::to_string(g) +
                                     " is back, but generation " + std::to_string(acknowledged) +
                                     " was flushed successfully" +
                                     (store->movedAsideTo() ? " (the database was moved aside)"
                                                            : ""));
                }
                // What this life starts from counts as acknowledged only once it is flushed.
                acknowledged = g;
                if (data->wasFirstLaunch() && !data->notFlushed)
                    acknowledged = 0;
                std::uniform_int_distribution<int> writes(1, 3);
                for (int w = writes(random); w > 0 && !CrashVfs::isCut(); --w) {
                    const std::int64_t gen = ++attempted;
                    data->personId = "gen-" + std::to_string(gen);
                    data->setUserName(data->personId);
                    data->PRIVACY_lastVersionShown = static_cast<std::int32_t>(gen);
                    data->scores.resize(AppData::DefaultMaxLevelsCount);
                    for (std::size_t i = 0; i < data->scores.size(); ++i)
                        data->scores[i] = scoreOf(gen, i);
                    data->write();
                    if (!data->notFlushed)
                        acknowledged = gen;
                    else if (!CrashVfs::isCut())
                        return where("a flush failed with the power on");
                }
                // Quitting the game now and then closes the database (a checkpoint).
                if (!CrashVfs::isCut() && std::uniform_int_distribution<int>(0, 2)(random) == 0)
                    drop(data, store);
            }
            const bool idle = !CrashVfs::isCut();
            CrashVfs::cutNow();
            ++tally.cuts;
            ++tally.where[CrashVfs::cutAt()];
            drop(data, store);
            const std::int64_t used = CrashVfs::operations() - start;
            // Aim the next cut inside a life of about this one's length; a few still land idle.
            if (idle)
                opsEstimate = std::max<std::int64_t>(20, (opsEstimate + used + used / 4) / 2);
            const bool torn = std::bernoulli_distribution(0.5)(random);
            tally.unsyncedWritesLost += CrashVfs::powerCut(random, torn);
        }
        return {};
    }

    // Seeds of the runs: fixed (so CI is reproducible) unless one is asked for.
    static std::vector<std::uint64_t> seeds(int runs, std::uint64_t base) {
        if (const char* asked = std::getenv("GF_POWER_CUT_SEED"))
            return {std::strtoull(asked, nullptr, 10)};
        std::vector<std::uint64_t> out;
        for (int i = 0; i < runs; ++i)
            out.push_back(base + static_cast<std::uint64_t>(i));
        return out;
    }
};

int count(const Tally& t, CrashVfs::CutAt at) {
    auto it = t.where.find(at);
    return it == t.where.end() ? 0 : it->second;
}

std::string summary(const Tally& t) {
    std::ostringstream out;
    out << t.cuts << " cuts: " << count(t, CrashVfs::CutAt::JournalWrite) << " mid-commit (log write), "
        << count(t, CrashVfs::CutAt::JournalSync) << " at the log sync, "
        << count(t, CrashVfs::CutAt::DatabaseWrite) << " mid-checkpoint (database write), "
        << count(t, CrashVfs::CutAt::DatabaseSync) << " at the database sync, "
        << count(t, CrashVfs::CutAt::Other) << " elsewhere, " << count(t, CrashVfs::CutAt::Idle)
        << " idle; " << t.cutsLosingAcknowledged << " cuts lost acknowledged flushes ("
        << t.acknowledgedLost << " flushes in all, at most " << t.worstLoss << " at once); "
        << t.movedAside << " databases moved aside, " << t.unreadable << " unreadable records; "
        << t.unsyncedWritesLost << " unsynced writes lost whole";
    return out.str();
}

TEST_F(PowerCutTest, FullSyncLosesNoAcknowledgedFlush) {
    Tally tally;
    for (const auto seed : seeds(RUNS_FULL, 38000)) {
        const std::string broken = run(SqliteStore::Sync::Full, seed, true, tally);
        ASSERT_TRUE(broken.empty()) << broken << " (replay: GF_POWER_CUT_SEED=" << seed << ")";
    }
    std::cout << "synchronous=FULL: " << summary(tally) << "\n";
    EXPECT_EQ(tally.cutsLosingAcknowledged, 0);
    EXPECT_EQ(tally.movedAside, 0);
    if (!std::getenv("GF_POWER_CUT_SEED")) {
        EXPECT_GE(tally.cuts, 1000);
        // The cuts reach the moments that matter.
        EXPECT_GT(count(tally, CrashVfs::CutAt::JournalWrite), 0);
        EXPECT_GT(count(tally, CrashVfs::CutAt::JournalSync), 0);
        EXPECT_GT(count(tally, CrashVfs::CutAt::DatabaseWrite), 0);
        EXPECT_GT(tally.unsyncedWritesLost, 0);
    }
}

TEST_F(PowerCutTest, NormalSyncKeepsRecordsWholeButLosesAcknowledgedFlushes) {
    Tally tally;
    for (const auto seed : seeds(RUNS_NORMAL, 38500)) {
        const std::string broken = run(SqliteStore::Sync::Normal, seed, false, tally);
        ASSERT_TRUE(broken.empty()) << broken << " (replay: GF_POWER_CUT_SEED=" << seed << ")";
    }
    std::cout << "synchronous=NORMAL: " << summary(tally) << "\n";
    // What FULL buys: without a sync at each commit a cut takes back flushes reported done.
    if (!std::getenv("GF_POWER_CUT_SEED")) {
        EXPECT_GT(tally.cutsLosingAcknowledged, 0);
    }
}

}  // namespace
