/*
 * Checks that the registry judges a font by the first bytes of its file. Small files with known
 * openings are registered under a name, and a refusal must leave that name unregistered and
 * mention it in the error.
 */
#include "platform/device/FontRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/common/MissingAsset.h"
#include "support/device/TempFolder.h"

using platform::device::FontRegistry;

namespace {

TEST(FontRegistry, RegistersFontFilesOnly) {
    support::device::TempFolder folder;
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        return folder.path() / name;
    };
    // The first four bytes decide, and "OT" is too short to hold them. The first entry gives its
    // length, 8, because a plain C string would end at its leading zero byte.
    const std::pair<std::string, bool> cases[] = {
        {std::string("\x00\x01\x00\x00rest", 8), true},
        {"OTTOrest", true},
        {"ttcfrest", true},
        {"wOFFrest", true},
        {"wOF2rest", true},
        {"true....", true},
        {"<html>not a font", false},
        {"OT", false},
        {"", false},
    };
    int i = 0;
    for (const auto& [bytes, ok] : cases) {
        // The name is the same for each row, so a shared registry would still know it from an
        // earlier success.
        FontRegistry registry;
        // The .bin ending gives no hint of a font, so only the contents can.
        const auto file = write(("font" + std::to_string(i++) + ".bin").c_str(), bytes);
        const auto r = registry.registerFont("SF Pro Display", file);
        EXPECT_EQ(r.ok, ok) << bytes;
        EXPECT_EQ(registry.isRegistered("SF Pro Display"), ok);
        if (ok)
            EXPECT_EQ(registry.pathOf("SF Pro Display"), file);
        else
            EXPECT_NE(r.error.find("SF Pro Display"), std::string::npos);
    }
    FontRegistry registry;
    EXPECT_FALSE(registry.registerFont("X", folder.path() / "missing.ttf"));
    // The contents would pass; the empty name alone causes the refusal.
    EXPECT_FALSE(registry.registerFont("", write("f.ttf", "OTTO")));
    EXPECT_TRUE(registry.names().empty());
}

TEST(FontRegistry, ASystemFontRegisters) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejavu))
        GF_MISSING_ASSET("no DejaVu font installed");
    FontRegistry registry;
    // A complete font file, unlike the few bytes used above.
    EXPECT_TRUE(registry.registerFont("_sans", dejavu));
    EXPECT_EQ(registry.names(), std::vector<std::string>{"_sans"});
}

}  // namespace
