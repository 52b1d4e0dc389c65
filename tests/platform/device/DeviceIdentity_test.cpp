/*
 * Checks how the device id and the advertising id are made, stored and read back. An identity
 * works on one folder and keeps its ids there in the files device_id and advertising_id; a second
 * object on the same folder plays the next start of the program. The tests plant file contents
 * before an object is asked for an id, or compare the files with its answers afterwards.
 */
#include "platform/device/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/device/TempFolder.h"

using platform::device::DeviceIdentity;

namespace {

// Gives the first line without its line break, or an empty string when the file is missing.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
}
void writeFile(const std::filesystem::path& p, const std::string& text) {
    // Binary mode keeps the bytes as given, and the temporary stream closes before the next
    // statement reads the file.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(DeviceIdentity, DeviceIdIsMadeOnceAndKept) {
    support::device::TempFolder folder;
    std::string first;
    {
        // The inner scope ends this object, so the id found later must come from the file and not
        // from its memory.
        DeviceIdentity identity(folder.path());
        first = identity.deviceId();
        EXPECT_TRUE(DeviceIdentity::isValidDeviceId(first)) << first;
        EXPECT_EQ(identity.deviceId(), first);
    }
    EXPECT_EQ(readFile(folder.path() / "device_id"), first);
    DeviceIdentity again(folder.path());
    EXPECT_EQ(again.deviceId(), first);
    DeviceIdentity other(folder.path() / "elsewhere");
    EXPECT_NE(other.deviceId(), first);
}

TEST(DeviceIdentity, GarbageIsReplaced) {
    // A valid id is exactly 16 lower-case hex digits: 0123456789abcde is one short,
    // 0123456789abcdefa one too long, and a good first line does not excuse a second one.
    const char* garbage[] = {"",
                             "00000000",
                             "0000000000000000",
                             "0123456789ABCDEF",  // upper case is not what we write
                             "0123456789abcde",
                             "0123456789abcdefa",
                             "zzzzzzzzzzzzzzzz",
                             "\xff\xfe\x01binary",
                             "0123456789abcdef\n0123456789abcdef"};
    for (const char* g : garbage) {
        support::device::TempFolder folder;
        writeFile(folder.path() / "device_id", g);
        DeviceIdentity identity(folder.path());
        const auto id = identity.deviceId();
        EXPECT_TRUE(DeviceIdentity::isValidDeviceId(id)) << g;
        EXPECT_NE(id, g);
        EXPECT_EQ(readFile(folder.path() / "device_id"), id) << g;
    }
    support::device::TempFolder folder;
    // A single line break at the end is accepted and is not part of the id.
    writeFile(folder.path() / "device_id", "0123456789abcdef\n");
    EXPECT_EQ(DeviceIdentity(folder.path()).deviceId(), "0123456789abcdef");
}

TEST(DeviceIdentity, AdvertisingIdPersistsAndResets) {
    support::device::TempFolder folder;
    DeviceIdentity identity(folder.path());
    const std::string first = identity.advertisingId();
    EXPECT_TRUE(DeviceIdentity::isValidAdvertisingId(first)) << first;
    // In the 8-4-4-4-12 form, index 14 holds the version digit (8+1+4+1) and index 19 the variant
    // (14+4+1): a random UUID has 4 there and one of 8, 9, a or b.
    EXPECT_EQ(first[14], '4');
    EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos);
    EXPECT_EQ(DeviceIdentity(folder.path()).advertisingId(), first);
    const std::string second = identity.resetAdvertisingId();
    EXPECT_NE(second, first);
    EXPECT_EQ(identity.advertisingId(), second);
    // A new object sees the reset id, so the reset must have reached the file and not just memory.
    EXPECT_EQ(DeviceIdentity(folder.path()).advertisingId(), second);
    writeFile(folder.path() / "advertising_id", "00000000-0000-0000-0000-000000000000");
    const auto fresh = DeviceIdentity(folder.path()).advertisingId();
    EXPECT_TRUE(DeviceIdentity::isValidAdvertisingId(fresh));
    EXPECT_NE(fresh, second);
}

TEST(DeviceIdentity, IdsDiffer) {
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        support::device::TempFolder folder;
        ids.insert(DeviceIdentity(folder.path()).deviceId());
    }
    // A repeated id would collapse in the set and leave fewer than 20.
    EXPECT_EQ(ids.size(), 20u);
}

TEST(DeviceIdentity, AFolderThatCannotBeWrittenStillGivesAnId) {
    support::device::TempFolder folder;
    writeFile(folder.path() / "file", "x");
    // The path runs through a regular file, so creating the folder fails even for a user whom
    // permissions do not stop.
    DeviceIdentity identity(folder.path() / "file" / "sub");  // a file where the folder should be
    const auto id = identity.deviceId();
    EXPECT_TRUE(DeviceIdentity::isValidDeviceId(id));
    // Nothing could be stored, so the second answer has to come from memory.
    EXPECT_EQ(identity.deviceId(), id);
}

}  // namespace
