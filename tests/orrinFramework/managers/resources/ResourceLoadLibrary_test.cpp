/*
 * Covers how a JSON descriptor becomes a resource description, and how a ready-made one is derived
 * from a screen name. The cases go from a full descriptor through an empty one to malformed ones,
 * which shows the rule: top-level keys are optional, but the entries inside the two object lists
 * must be complete. All checks work on values in memory and touch no files.
 */
#include "orrinFramework/managers/resources/ResourceLoadLibrary.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using orrinFramework::managers::resources::ResourceLoadLibrary;

TEST(ResourceLoadLibraryTest, ReadsEveryKey) {
    auto r = ResourceLoadLibrary::fromJSON(
        {{"atlasPath", "assets/{0}x/events/competition"},
         {"screenName", "s"},
         {"objectName", "competition"},
         {"otherResources", {"assets/a.xml", "assets/b"}},
         {"serverResources", {{{"url", "https://h/x.png"}, {"name", "x"}}}},
         {"zentropeLibraries",
          {{{"name", "competition"}, {"path", "assets/c.json"}, {"atlasName", "comp"}}}}});
    // The scale placeholder is kept as written; reading a descriptor does not fill it in.
    EXPECT_EQ(r.atlasPath, "assets/{0}x/events/competition");
    EXPECT_EQ(r.screenName, "s");
    EXPECT_EQ(r.objectName, "competition");
    // Asserted rather than expected, because the lines below dereference the field and must not
    // run when it is empty.
    ASSERT_TRUE(r.otherResources);
    EXPECT_EQ(*r.otherResources, (std::vector<std::string>{"assets/a.xml", "assets/b"}));
    ASSERT_TRUE(r.serverResources);
    EXPECT_EQ(r.serverResources->at(0).url, "https://h/x.png");
    EXPECT_EQ(r.serverResources->at(0).name, "x");
    ASSERT_TRUE(r.zentropeLibraries);
    EXPECT_EQ(r.zentropeLibraries->at(0).name, "competition");
    EXPECT_EQ(r.zentropeLibraries->at(0).path, "assets/c.json");
    EXPECT_EQ(r.zentropeLibraries->at(0).atlasName, "comp");
}

TEST(ResourceLoadLibraryTest, AbsentKeysLeaveTheirFieldsEmpty) {
    auto r = ResourceLoadLibrary::fromJSON(json::object());
    EXPECT_FALSE(r.atlasPath);
    EXPECT_FALSE(r.screenName);
    EXPECT_FALSE(r.objectName);
    EXPECT_FALSE(r.otherResources);
    EXPECT_FALSE(r.serverResources);
    EXPECT_FALSE(r.zentropeLibraries);
}

// Each inner object lacks exactly one required key, and the message must name that key and quote
// the object. For noUrl the text ends in {"name":"n"}, the dump of the inner entry and not of the
// whole descriptor.
TEST(ResourceLoadLibraryTest, MissingInnerKeysFailWhileReading) {
    struct Case {
        json descriptor;
        std::string message;
    };
    json noAtlasName = {{"name", "n"}, {"path", "p"}};
    json noPath = {{"name", "n"}, {"atlasName", "a"}};
    json noName = {{"path", "p"}, {"atlasName", "a"}};
    json noUrl = {{"name", "n"}};
    json noServerName = {{"url", "u"}};
    const std::vector<Case> cases = {
        {{{"zentropeLibraries", {noAtlasName}}},
         "Required field 'atlasName' not present in " + noAtlasName.dump()},
        {{{"zentropeLibraries", {noPath}}},
         "Required field 'path' not present in " + noPath.dump()},
        {{{"zentropeLibraries", {noName}}},
         "Required field 'name' not present in " + noName.dump()},
        {{{"serverResources", {noUrl}}}, "Required field 'url' not present in " + noUrl.dump()},
        {{{"serverResources", {noServerName}}},
         "Required field 'name' not present in " + noServerName.dump()},
    };
    for (const auto& c : cases) {
        try {
            ResourceLoadLibrary::fromJSON(c.descriptor);
            // Reached only if reading succeeds; without it a descriptor that was wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no failure for " << c.descriptor.dump();
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(ResourceLoadLibraryTest, ValuesOfTheWrongKindFail) {
    // The bad values sit at different depths: a number for a string, a string for a list, a number
    // inside a list, a string where a library object belongs, and roots that are not objects. Only
    // the fact of a failure is checked, not its type or text.
    for (const json& d : {json{{"atlasPath", 3}}, json{{"otherResources", "assets/a"}},
                          json{{"otherResources", {1}}}, json{{"zentropeLibraries", {"x"}}},
                          json::array(), json("text")})
        EXPECT_ANY_THROW(ResourceLoadLibrary::fromJSON(d)) << d.dump();
}

TEST(ResourceLoadLibraryTest, ScreenDescriptorNamesFolderLibraryAndAtlas) {
    // One name fills every field checked here. Only the atlas folder depends on the scale factor;
    // the library document has a single path for all scales.
    auto r = ResourceLoadLibrary::screenWithZentropeLibByName("mainMenu");
    EXPECT_EQ(r.atlasPath, "assets/{0}x/mainMenu");
    EXPECT_EQ(r.screenName, "mainMenu");
    ASSERT_TRUE(r.zentropeLibraries);
    ASSERT_EQ(r.zentropeLibraries->size(), 1u);
    EXPECT_EQ(r.zentropeLibraries->at(0).name, "mainMenu");
    EXPECT_EQ(r.zentropeLibraries->at(0).path, "assets/mainMenu.json");
    EXPECT_EQ(r.zentropeLibraries->at(0).atlasName, "mainMenu");
}
