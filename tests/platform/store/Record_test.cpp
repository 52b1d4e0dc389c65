/*
 * Checks that editing a value through the pointer a record hands out counts as a change, and that
 * the store sees it only at the next flush.
 */
#include "platform/store/Record.h"

#include <gtest/gtest.h>

#include "support/store/MemoryStore.h"

using nlohmann::json;
using support::store::MemoryStore;

TEST(Record, AnEditInPlaceIsAChangeTheNextFlushStores) {
    auto store = MemoryStore::create();
    auto record = store->open("r");
    record->set("list", json::array({1, 2, 3}));
    ASSERT_TRUE(record->flush());
    ASSERT_FALSE(record->hasUnflushedChanges());

    EXPECT_EQ(record->edit("absent"), nullptr);
    EXPECT_FALSE(record->hasUnflushedChanges()) << "nothing to edit is no change";
    EXPECT_FALSE(record->has("absent"));

    json* list = record->edit("list");
    ASSERT_NE(list, nullptr);
    // The record counts as changed as soon as the pointer is given out, before anything is written
    // through it.
    EXPECT_TRUE(record->hasUnflushedChanges());
    (*list)[1] = 20;
    EXPECT_EQ(record->value("list"), json::array({1, 20, 3}));
    EXPECT_EQ(store->stored("r")->at("list"), json::array({1, 2, 3}))
        << "not stored before a flush";
    ASSERT_TRUE(record->flush());
    EXPECT_EQ(store->stored("r")->at("list"), json::array({1, 20, 3}));
}
