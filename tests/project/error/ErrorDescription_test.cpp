/*
 * Checks the tab-separated line that describes the program's state in an error report, first as
 * gathered from the live services, then as built from parts handed in directly. Any part may be
 * missing, and the line then closes up without stray tabs.
 */
#include "project/error/ErrorDescription.h"

#include <gtest/gtest.h>

#include "project/data/AppDataFixture.h"

using project::error::ErrorDescription;

namespace {

class ErrorDescriptionTest : public support::appdata::AppDataFixture {};

TEST_F(ErrorDescriptionTest, WithoutAScreenManagerOnlyTheStoreAndDeviceItemsShow) {
    auto data = start();
    data->setMaxDoneLevel(22);
    data->wasAnyPurchase = true;
    ErrorDescription::setDeviceModelSource(
        [] { return std::optional<std::string>("Orrin Phone7"); });
    EXPECT_EQ(ErrorDescription::getErrorDescription(), "max=22\tpaid=true\tdevice=Orrin Phone7");
    // The source is static and would otherwise still answer in later tests.
    ErrorDescription::setDeviceModelSource(nullptr);
}

// What follows the last "::" remains; a name without one, even an empty one, comes back whole.
TEST_F(ErrorDescriptionTest, ClassNamesLoseTheirPackage) {
    const std::pair<const char*, const char*> cases[] = {
        {"project::screen::LevelScreen", "LevelScreen"},
        {"InfoDialog", "InfoDialog"},
        {"a::b", "b"},
        {"", ""}};
    for (const auto& [qualified, bare] : cases)
        EXPECT_EQ(ErrorDescription::withoutPackage(qualified), bare);
}

// Screen, store and model are left out independently. In the last case the empty screen name gives
// no sc item, yet its level flag still adds currLev=1, taken from the store's starting level.
TEST_F(ErrorDescriptionTest, MissingItemsAreLeftOutWithTheirTabs) {
    struct Case {
        std::optional<ErrorDescription::ScreenContext> screen;
        bool withStore;
        std::optional<std::string> model;
        std::string expected;
    };
    auto data = start();
    const std::vector<Case> cases = {
        {std::nullopt, false, std::nullopt, ""},
        {std::nullopt, false, "M1", "device=M1"},
        {std::nullopt, true, std::nullopt, "max=0\tpaid=false"},
        {ErrorDescription::ScreenContext{"LevelPack", {"A", "B"}, false}, false, std::nullopt,
         "sc=LevelPack\tdialog=A\tdialog=B"},
        {ErrorDescription::ScreenContext{"", {}, true}, true, "M2",
         "currLev=1\tmax=0\tpaid=false\tdevice=M2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorDescription::build(c.screen, c.withStore ? data.get() : nullptr, c.model),
                  c.expected);
}

}  // namespace
