/*
 * Checks what the program learns about the machine it runs on: languages, processor, debugger,
 * maker, model, screen and ids. The file-based facts are pointed at a temporary folder through
 * Options, and the locale tests set environment variables for their own duration, so results do
 * not depend on the host. Where the host cannot be controlled, the tests check only the shape of
 * the answer or that asking does not throw.
 */
#include "platform/device/SystemDeviceFacts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "support/common/ScopedEnv.h"
#include "support/device/TempFolder.h"

using namespace platform::device;
using support::common::ScopedEnv;

namespace {

// None of these paths exists in a fresh folder, so a test starts with every source absent and
// writes just the ones it needs.
SystemDeviceFacts::Options optionsIn(const support::device::TempFolder& folder) {
    SystemDeviceFacts::Options o;
    o.dataFolder = folder.path() / "data";
    o.dmiFolder = folder.path() / "dmi";
    o.processStatus = folder.path() / "status";
    return o;
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the text is on disk before the caller reads it.
    std::ofstream(p, std::ios::binary) << text;
}

// "de", "pt-BR": two or three lower-case letters, then maybe "-" and a region.
bool isLanguageTag(const std::string& tag) {
    const auto dash = tag.find('-');
    // Without a dash, find gives npos and substr takes the whole tag as the language.
    const std::string language = tag.substr(0, dash);
    if (language.size() < 2 || language.size() > 3)
        return false;
    for (char c : language)
        if (c < 'a' || c > 'z')
            return false;
    if (dash == std::string::npos)
        return true;
    // Splitting at the first dash makes a longer tag such as "zh-Hans-CN" fail: its region would
    // be "Hans-CN", and the second dash is not alphanumeric.
    const std::string region = tag.substr(dash + 1);
    if (region.empty())
        return false;
    // The unsigned type matters because isalnum is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    for (unsigned char c : region)
        if (!std::isalnum(c))
            return false;
    return true;
}

TEST(SystemDeviceFacts, PreferredLanguagesHaveTheShapeOfLanguageTags) {
    ScopedEnv lcAll("LC_ALL", "de_DE.UTF-8");
    ScopedEnv language("LANGUAGE", "de_DE:fr:pt_BR");
    support::device::TempFolder folder;
    SystemDeviceFacts facts(optionsIn(folder));
    const auto languages = facts.preferredLanguages();
    ASSERT_FALSE(languages.empty());
    for (const auto& l : languages)
        EXPECT_TRUE(isLanguageTag(l)) << l;
    // Both variables name German first, and comparing two letters accepts "de" with or without a
    // region.
    EXPECT_EQ(languages.front().substr(0, 2), "de");
}

TEST(SystemDeviceFacts, ThePosixLocaleGivesNoLanguage) {
    ScopedEnv lcAll("LC_ALL", "C");
    ScopedEnv language("LANGUAGE", "");
    ScopedEnv lang("LANG", "C");
    support::device::TempFolder folder;
    SystemDeviceFacts facts(optionsIn(folder));
    // An empty list passes as well; what must not appear is the locale name "C" lower-cased into a
    // tag.
    for (const auto& l : facts.preferredLanguages())
        EXPECT_NE(l, "c");
}

TEST(SystemDeviceFacts, ArchitectureNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "x64"},  {"amd64", "x64"},  {"i686", "x86"},        {"i386", "x86"},
        {"aarch64", "ARM"}, {"armv7l", "ARM"}, {"riscv64", "riscv64"},
    };
    // Several machine names share one result, and a name outside the known ones passes through
    // unchanged, as riscv64 does.
    for (const auto& [machine, name] : cases)
        EXPECT_EQ(SystemDeviceFacts::architectureName(machine), name) << machine;
    support::device::TempFolder folder;
    EXPECT_FALSE(SystemDeviceFacts(optionsIn(folder)).cpuArchitecture().empty());
}

TEST(SystemDeviceFacts, DebuggerFromTheTracerLine) {
    // Only a non-zero number after TracerPid means traced. The line may come first, use a space
    // for the tab and lack a line end; a missing line or a value that is not a number means not
    // traced.
    const std::pair<const char*, bool> cases[] = {
        {"Name:\tgame\nTracerPid:\t0\nUid:\t1000\n", false},
        {"Name:\tgame\nTracerPid:\t4242\n", true},
        {"TracerPid: 17", true},
        {"Name:\tgame\n", false},
        {"", false},
        {"TracerPid:\tx", false},
    };
    for (const auto& [text, traced] : cases)
        EXPECT_EQ(SystemDeviceFacts::tracedIn(text), traced) << text;
    support::device::TempFolder folder;
    writeFile(folder.path() / "status", "TracerPid:\t31\n");
    EXPECT_TRUE(SystemDeviceFacts(optionsIn(folder)).isDebuggerAttached());
    // Default options look at the real process. The result is not compared, because the tests may
    // themselves be running under a debugger.
    SystemDeviceFacts real;
    EXPECT_NO_THROW((void)real.isDebuggerAttached());
}

TEST(SystemDeviceFacts, MakerAndModelFromFirmwareOrDesktop) {
    support::device::TempFolder folder;
    SystemDeviceFacts none(optionsIn(folder));
    EXPECT_EQ(none.manufacturer(), "Desktop");
    EXPECT_EQ(none.model(), "PC");
    writeFile(folder.path() / "dmi/sys_vendor", "  Frosty Machines Ltd.\n");
    // Only the first line counts and the control character is dropped, leaving "Sled 9000".
    // Surrounding blanks are trimmed too, as the vendor above shows.
    writeFile(folder.path() / "dmi/product_name", std::string("Sled\x01 9000\nsecond line"));
    // A new object is made after each write, so the test holds whether the files are read at
    // construction or on each call.
    SystemDeviceFacts facts(optionsIn(folder));
    EXPECT_EQ(facts.manufacturer(), "Frosty Machines Ltd.");
    EXPECT_EQ(facts.model(), "Sled 9000");
    writeFile(folder.path() / "dmi/product_name", std::string(300, 'M'));
    // Long names are cut to 64 characters, here from 300.
    EXPECT_EQ(SystemDeviceFacts(optionsIn(folder)).model().size(), 64u);
}

TEST(SystemDeviceFacts, ScreenOsDpiAndIds) {
    support::device::TempFolder folder;
    auto options = optionsIn(folder);
    options.fallbackScreen = {1280, 800};
    SystemDeviceFacts facts(options);
    const auto screen = facts.fullScreenSize();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // A size set by hand takes precedence over the detected or fallback one.
    facts.setFullScreenSize(ScreenSize{2048, 1536});
    EXPECT_EQ(facts.fullScreenSize(), (ScreenSize{2048, 1536}));
    EXPECT_NE(facts.osText().find("Linux"), std::string::npos) << facts.osText();
    EXPECT_GT(facts.dpi(), 0);
    const auto id = facts.deviceId();
    EXPECT_TRUE(DeviceIdentity::isValidDeviceId(id));
    // A second object on the same data folder must give the same id, so the id outlives the object
    // that made it.
    EXPECT_EQ(SystemDeviceFacts(options).deviceId(), id);
    const auto ad = facts.advertisingId();
    EXPECT_NE(facts.resetAdvertisingId(), ad);
}

TEST(DataFolder, SetGetAndDefault) {
    support::device::TempFolder folder;
    DataFolder::set(folder.path() / "mine" / "deeper");
    EXPECT_EQ(DataFolder::get(), folder.path() / "mine" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "mine" / "deeper"));
    // The reset forgets the folder set above, so the next get has to work out the system default.
    platform::core::ServiceContext::resetForTests();
    // Pointing this variable into the temporary folder keeps the default lookup away from the
    // user's real data.
    ScopedEnv home("XDG_DATA_HOME", (folder.path() / "xdg").c_str());
    const auto system = DataFolder::get();
    EXPECT_NE(system.string().find("Glimmerfall2"), std::string::npos) << system;
    // The default now lies inside a folder that is about to go, so it must not be remembered for
    // later tests.
    platform::core::ServiceContext::resetForTests();
}

}  // namespace
