/*
 * Checks that the in-memory store used by tests behaves like the one on a device, with flushes
 * that can be told to fail. Records are changed in memory, flushed, and compared with what the
 * store then holds.
 */
#include <gtest/gtest.h>

#include "platform/store/Date.h"
#include "platform/store/RecordError.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::store::RecordError;
using platform::store::Store;
using support::store::MemoryStore;

TEST(MemoryStore, FlushesAreCountedAndCanBeMadeToFail) {
    auto store = MemoryStore::create();
    auto record = store->open("game_g_f_l_6");
    record->set("maxDoneLevel", 3);
    ASSERT_TRUE(record->flush());
    EXPECT_EQ(store->stored("game_g_f_l_6")->at("maxDoneLevel"), 3);

    // Arms one failure only: the next flush fails and leaves 3 stored, and the one after it stores
    // the 4 that the record kept.
    store->failNextFlushes(1, "disk full");
    record->set("maxDoneLevel", 4);
    auto failed = record->flush();
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "disk full");
    EXPECT_TRUE(record->hasUnflushedChanges());
    EXPECT_EQ(store->stored("game_g_f_l_6")->at("maxDoneLevel"), 3);
    EXPECT_TRUE(record->flush());
    EXPECT_EQ(store->stored("game_g_f_l_6")->at("maxDoneLevel"), 4);

    store->setFailing(true);
    EXPECT_FALSE(record->flush());
    EXPECT_FALSE(record->flush());
    store->setFailing(false);
    EXPECT_TRUE(record->flush());
    // Failed flushes count too: three succeeded and three failed, which makes 6 and 3.
    EXPECT_EQ(store->flushCount("game_g_f_l_6"), 6);
    EXPECT_EQ(store->failedFlushCount("game_g_f_l_6"), 3);
}

TEST(MemoryStore, PresetCopiesOpenAndUnreadableOnesThrowLikeTheDevice) {
    auto store = MemoryStore::create();
    store->putStored("qbdata_glimmerfall2",
                     {{"firstlaunch", false}, {"when", platform::store::makeDate(7)}});
    auto record = store->open("qbdata_glimmerfall2");
    EXPECT_EQ(record->value("firstlaunch"), false);
    EXPECT_TRUE(platform::store::isDate(record->value("when")));

    store->putUnreadable("game_g_f_l_6");
    EXPECT_THROW(store->open("game_g_f_l_6"), RecordError);
    // openFresh does not decode the old content, so it gives an empty record where open throws.
    auto fresh = store->openFresh("game_g_f_l_6");
    EXPECT_EQ(fresh->size(), 0u);
}

TEST(MemoryStore, InstalledAsTheDeviceStoreServesEveryOpen) {
    auto store = MemoryStore::create();
    Store::setDevice(store);
    Store::device()->open("r")->set("k", 1);
    EXPECT_TRUE(Store::device()->open("r")->flush());
    EXPECT_EQ(store->stored("r")->at("k"), 1);
    // Uninstalls the store, which is static state that later tests would otherwise meet.
    Store::setDevice(nullptr);
}
