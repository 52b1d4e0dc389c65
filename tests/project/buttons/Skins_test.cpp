// The thirteen button skins build from the generated art at both scale factors and keep their
// own looks and press feedback.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/AppleTextButton.h"
#include "project/buttons/BonusButton.h"
#include "project/buttons/BugButton.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/FacebookButton.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/LevelsTextButton.h"
#include "project/buttons/ShopButton.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/buttons/timeActions/TimeRewardButton.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/data/AppData.h"
#include "project/util/ImageUtil.h"
#include "support/store/MemoryStore.h"
#include "zentrope/display/StaticMovie.h"

using namespace project::buttons;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using project::buttons::timeActions::TimeRewardButton;
using project::buttons::timeActions::UseTimeButton;

namespace {

// Every skin, made the way its users make it.
struct Skin {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others.
    const char* name;
    // The button keeps a reference to runs and adds one on each tap, so the counter has to outlive
    // the button.
    std::function<std::shared_ptr<TouchButton>(int& runs)> make;
};

// Listing the skins builds none of them. That matters because this is also called while the tests
// are being registered, to count and name them, before a fixture has set up any art.
std::vector<Skin> allSkins() {
    const Point at{20, 30};
    return {
        {"LargeButton",
         [=](int& r) { return LargeButton::create(true, 390, at, "OK", [&r] { ++r; }); }},
        {"LargeButtonGrey",
         [=](int& r) { return LargeButton::create(false, 390, at, "No", [&r] { ++r; }); }},
        {"LargeButtonGreen",
         [=](int& r) {
             return LargeButton::create(
                 true, 500, at, "Buy", [&r] { ++r; }, true);
         }},
        {"UseTimeButton", [=](int& r) { return UseTimeButton::create(at, "+15", [&r] { ++r; }); }},
        {"TimeRewardButton",
         [=](int& r) { return TimeRewardButton::create(at, "Free", [&r] { ++r; }); }},
        {"TextButton",
         [=](int& r) { return TextButton::create(300, at, "Levels", [&r] { ++r; }); }},
        {"FacebookButton",
         [=](int& r) { return FacebookButton::create(at, "Connect", [&r] { ++r; }); }},
        {"FacebookButtonNoLogo",
         [=](int& r) {
             return FacebookButton::create(
                 at, "Share", [&r] { ++r; }, false);
         }},
        {"AppleTextButton",
         [=](int& r) { return AppleTextButton::create(at, "Sign in", [&r] { ++r; }); }},
        {"BugButton",
         [=](int& r) {
             return BugButton::create(
                 at, "Report", [&r] { ++r; }, 400, 120);
         }},
        {"LevelsTextButton",
         [](int& r) { return LevelsTextButton::create(0, 0, "12", [&r] { ++r; }); }},
        {"LevelPackButton",
         [=](int& r) { return LevelPackButton::create("shopPart1", 7, at, [&r] { ++r; }); }},
        {"ShopButton",
         [=](int& r) {
             return ShopButton::create(1, "shopPart1", "superProposalIcon", at, [&r] { ++r; });
         }},
        {"BonusButton",
         [=](int& r) { return BonusButton::create("bomb1", at, true, [&r] { ++r; }); }},
        {"BonusButtonLocked",
         [=](int& r) { return BonusButton::create("bomb1", at, false, [&r] { ++r; }); }},
        {"LanguageButton", [=](int&) { return LanguageButton::create(at); }},
        {"TwoDisplaysButton",
         [=](int& r) {
             // Both pictures are made inside the function, so each call gets its own pair and they
             // are created when the fixture's art is ready.
             auto back = project::util::ImageUtil::createGraphics("ShopItemBack", true);
             auto front = project::util::ImageUtil::createImage(nullptr, "bomb1");
             return TwoDisplaysButton::create(back, front, at, [&r] { ++r; });
         }},
    };
}

class SkinBuild : public buttons_test::ButtonFixture,
                  public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override {
        // Set before the base SetUp, which has to work with the factor of this case.
        factor = std::get<0>(GetParam());
        ButtonFixture::SetUp();
        auto& app = project::app::Application::instance();
        store = support::store::MemoryStore::create();
        app.data = std::make_shared<project::data::AppData>(store);
        app.data->initialize();
    }
    std::shared_ptr<support::store::MemoryStore> store;
};

class SkinTest : public buttons_test::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        auto& app = project::app::Application::instance();
        store = support::store::MemoryStore::create();
        app.data = std::make_shared<project::data::AppData>(store);
        app.data->initialize();
    }
    // Presses the middle of the button's bounds and answers the colour of each registered part.
    std::vector<std::uint32_t> colorsWhilePressed(TouchButton& b) {
        // The button stays on the stage afterwards. Later ones added at the same point lie above
        // it and take the press, so a test can call this for one skin after another without
        // clearing up.
        stage->addChild(b.self());
        const auto r = b.getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        // The colours are copied while the finger is down; after the release they would show the
        // normal look again.
        std::vector<std::uint32_t> out;
        for (const auto& m : b.tintedParts())
            out.push_back(m->color());
        release(r.x + r.width / 2, r.y + r.height / 2);
        return out;
    }
    std::shared_ptr<support::store::MemoryStore> store;
};

}  // namespace

TEST_P(SkinBuild, BuildsFromTheGeneratedArtAndTaps) {
    // The list is kept in a variable because skin refers into it. Indexing the temporary result
    // directly would leave that reference dangling.
    const auto skins = allSkins();
    const auto& skin = skins[std::get<1>(GetParam())];
    // Declared before the button, so it is destroyed after it and the callback's reference stays
    // valid.
    int runs = 0;
    std::shared_ptr<TouchButton> b;
    ASSERT_NO_THROW(b = skin.make(runs)) << skin.name;
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->width(), 10) << skin.name;
    EXPECT_GT(b->height(), 10) << skin.name;
    EXPECT_GT(b->numChildren(), 0) << skin.name;
    stage->addChild(b);
    const auto r = b->getBounds(stage.get());
    // Press and release at the same point, so the distance is zero and the touch counts as a tap
    // at either factor.
    press(r.x + r.width / 2, r.y + r.height / 2);
    release(r.x + r.width / 2, r.y + r.height / 2);
    // The language button takes no callback and its maker ignores the counter, so there is nothing
    // to count for it. Its step has a test of its own.
    if (std::string(skin.name) != "LanguageButton") {
        EXPECT_EQ(runs, 1) << skin.name << " did not take the tap";
    }
    b->destroy();
    EXPECT_EQ(b->numChildren(), 0) << skin.name;
    EXPECT_EQ(b->parent(), nullptr);
}

// Two factors times the seventeen entries of the list make 34 cases. The range follows the list's
// size, so a new entry is tested without a change here.
INSTANTIATE_TEST_SUITE_P(AllSkins, SkinBuild,
                         ::testing::Combine(::testing::Values(4, 2),
                                            ::testing::Range(0,
                                                             static_cast<int>(allSkins().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // The tuple holds the factor first and the index second. Index 0 at
                             // factor 4 is named LargeButton_4x.
                             return std::string(allSkins()[std::get<1>(info.param)].name) + "_" +
                                    std::to_string(std::get<0>(info.param)) + "x";
                         });

TEST_F(SkinTest, ALargeButtonCaptionNeverGrowsPastItsWidthLessSixty) {
    auto b = LargeButton::create(true, 390, std::nullopt,
                                 "A very long caption that cannot possibly fit on the button");
    ASSERT_NE(b->caption(), nullptr);
    // The room for the caption is 390 - 60 = 330 design units, converted with the current factor.
    // The small allowance covers rounding when the text is scaled to fit exactly.
    EXPECT_LE(b->caption()->width(), DeviceAdapt::adaptSize(330) + 1e-6);
    EXPECT_DOUBLE_EQ(b->caption()->scaleY(), 1) << "shrunk horizontally only";
    EXPECT_NEAR(b->width(), DeviceAdapt::adaptSize(390), 1.0);
    EXPECT_EQ(b->caption()->format().color, 0x00688Fu);
    // The last argument decides the look of the caption: it is white and 80 high here although the
    // first argument is false.
    auto green = LargeButton::create(false, 390, std::nullopt, "Go", {}, true);
    EXPECT_EQ(green->caption()->format().color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(green->caption()->format().size, 80);
}

TEST_F(SkinTest, PressFeedbackOfTheSkins) {
    auto large = LargeButton::create(true, 390, Point{10, 10}, "OK");
    // The list is empty because this button registers no parts for tinting, so the helper has no
    // colour to collect.
    EXPECT_TRUE(colorsWhilePressed(*large).empty()) << "the slices take no tint";
    auto apple = AppleTextButton::create(Point{10, 10}, "Sign in");
    // White is the neutral tint, so the parts of this button look the same pressed as at rest.
    for (auto c : colorsWhilePressed(*apple))
        EXPECT_EQ(c, 0xFFFFFFu);
    auto useTime = UseTimeButton::create(Point{10, 10}, "+15");
    ASSERT_EQ(useTime->tintedParts().size(), 1u) << "only the time icon";
    EXPECT_EQ(colorsWhilePressed(*useTime), std::vector<std::uint32_t>{TouchButton::PRESSED_COLOR});
    auto reward = TimeRewardButton::create(Point{10, 10}, "Free");
    // Checked with an assertion because the next line reads element 0.
    ASSERT_EQ(reward->tintedParts().size(), 1u);
    EXPECT_EQ(reward->tintedParts()[0], reward->rewardADsIcon());
    auto fb = FacebookButton::create(Point{10, 10}, "Connect");
    // Three registered parts, and all three must take the pressed colour.
    EXPECT_EQ(colorsWhilePressed(*fb), std::vector<std::uint32_t>(3, TouchButton::PRESSED_COLOR));
    auto text = TextButton::create(300, Point{10, 10}, "x");
    EXPECT_EQ(text->txt->format().color, 0x000000u);
    EXPECT_EQ(colorsWhilePressed(*text).size(), 3u);
}

TEST_F(SkinTest, BoosterIconsAreSizedToAtMostOneHundredForty) {
    // An atlas of icons of known heights stands in for the common one.
    auto atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(512, 512, 0xFFFFFF));
    // The back is 160 x 160, which gives the icon its expected x of 80, the middle. The icons are
    // half as wide as they are high, so a scale applied to one axis alone would show.
    atlas->addRegion("bonusBack", {0, 0, 160, 160});
    atlas->addRegion("bonusBack2", {0, 0, 40, 40});
    atlas->addRegion("h130", {0, 0, 65, 130});
    atlas->addRegion("h136", {0, 0, 68, 136});
    atlas->addRegion("h150", {0, 0, 75, 150});
    // The atlas has to be in place before a button is created, since the skins find their regions
    // by name in it at that moment.
    project::app::Application::instance().commonAtlas = atlas;
    struct Case {
        const char* icon;
        double height;
    };
    // The cases fit a rule of eight more than the icon's height, up to 140: 130 gives 138, 136
    // would give 144 and stops at 140, and 150 is shrunk to 140.
    for (const Case& c : {Case{"h130", 138}, Case{"h136", 140}, Case{"h150", 140}}) {
        auto b = BonusButton::create(c.icon, Point{0, 0}, true);
        EXPECT_NEAR(b->bonus()->height(), c.height, 1e-9) << c.icon;
        EXPECT_NEAR(b->bonus()->scaleX(), b->bonus()->scaleY(), 1e-12) << c.icon;
        EXPECT_DOUBLE_EQ(b->bonus()->x(), 80);
        EXPECT_EQ(b->tintedParts().size(), 3u) << "back, icon and badge";
    }
    // Added after the loop, so the available buttons above have shown that they can be built
    // without the lock's region.
    atlas->addRegion("lockedBonus", {0, 0, 70, 140});
    auto locked = BonusButton::create("h130", Point{0, 0}, false);
    EXPECT_NE(dynamic_cast<platform::display::Image*>(locked->bonus().get()), nullptr);
    // The lock's region is 140 high and stays so, where h130, the name passed in, would have given
    // 138. The height therefore tells which picture was used.
    EXPECT_NEAR(locked->bonus()->height(), 140, 1e-9) << "the lock in place of the booster";
    EXPECT_EQ(locked->tintedParts().size(), 2u) << "no badge while locked";
}

TEST_F(SkinTest, AShopIconIsAtMostNinetySixHigh) {
    auto atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(512, 512, 0xFFFFFF));
    // The back is 200 high, so its middle is at 100, and the icon is expected 4 below that.
    atlas->addRegion("shopPart1", {0, 0, 300, 200});
    atlas->addRegion("icon120", {0, 0, 60, 120});
    atlas->addRegion("icon80", {0, 0, 80, 80});
    atlas->addRegion("superCircle", {0, 0, 100, 100});
    atlas->addRegion("superProposalIcon", {0, 0, 90, 90});
    project::app::Application::instance().commonAtlas = atlas;
    auto tall = ShopButton::create(1, "shopPart1", "icon120", std::nullopt);
    // A 60 x 120 icon is scaled by 96 / 120 = 0.8 to 48 x 96, keeping its proportions.
    EXPECT_NEAR(tall->icon()->height(), 96, 1e-9);
    EXPECT_NEAR(tall->icon()->width(), 48, 1e-9);
    EXPECT_DOUBLE_EQ(tall->icon()->y(), 100 + 4);
    auto small = ShopButton::create(2, "shopPart1", "icon80", std::nullopt);
    // An icon already lower than 96 keeps its size; the limit shrinks but does not enlarge.
    EXPECT_NEAR(small->icon()->height(), 80, 1e-9);
    EXPECT_EQ(small->superCircle(), nullptr);
    // The turning circle appears for this icon name. The plain icon before it has none.
    auto super = ShopButton::create(3, "shopPart1", "superProposalIcon", std::nullopt);
    ASSERT_NE(super->superCircle(), nullptr);
    // Index 0 is the back, so index 1 puts the circle directly over it and beneath whatever is
    // added later.
    EXPECT_EQ(super->getChildIndex(super->superCircle().get()), 1) << "above the back";
    EXPECT_TRUE(juggler->containsTweens(super->superCircle().get()));
    frame(60);
    EXPECT_NE(super->superCircle()->rotation(), 0) << "it turns";
    // Destroying the button has to take the circle's tween off the juggler, which would otherwise
    // go on turning a picture that is no longer shown.
    super->destroy();
    EXPECT_FALSE(juggler->containsTweens(super->superCircle().get()));
}

TEST_F(SkinTest, TheLanguageButtonStepsThroughTheLanguagesOnEveryRelease) {
    auto& data = *project::app::Application::instance().data;
    int changes = 0;
    data.languageIsChangedEvent->addListener([&] { ++changes; });
    // Seven is the last language, so one step must wrap round to 0. The listener was added before
    // this call, and the final count of one shows that setting the number here and stepping it do
    // not both raise the event.
    data.setCurrLangNum(7);
    auto b = LanguageButton::create(Point{100, 100});
    // The enlargement of 1.15 sits on the back picture alone, so code that scales the whole button
    // starts from 1.
    EXPECT_DOUBLE_EQ(b->scaleX(), 1) << "the whole button keeps the given scale";
    EXPECT_DOUBLE_EQ(b->backImage()->scaleX(), 1.15);
    stage->addChild(b);
    const auto r = b->getBounds(stage.get());
    press(r.x + 5, r.y + r.height / 2);
    // For a button with the usual tap limit a lift this far away would be a release without a tap.
    // This one steps on the release itself, wherever it happens.
    release(r.x + DeviceAdapt::adaptSize(900), r.y);  // far away: still a step
    EXPECT_EQ(data.currLangNum(), 0);
    EXPECT_EQ(changes, 1);
    ASSERT_NE(b->flagImage(), nullptr);
    EXPECT_EQ(b->flagImage()->texture()->width(), art.atlas->getTexture("FlagUS")->width());
    // The flag has to lie directly above the back picture at index 0, also after the step has
    // changed it.
    EXPECT_EQ(b->getChildIndex(b->flagImage().get()), 1);
    EXPECT_EQ(LanguageButton::flagName(3), std::string("FlagSP"));
    // A number outside the list falls back to the first flag instead of reading past the end.
    EXPECT_EQ(LanguageButton::flagName(42), std::string("FlagUS"));
}

TEST_F(SkinTest, LevelsTextButtonReadsItsPageNumber) {
    EXPECT_EQ(LevelsTextButton::create(0, 0, "12")->pagNum, 12);
    EXPECT_EQ(LevelsTextButton::create(0, 0, "abc")->pagNum, 0);
    // The whole caption has to be a number. A parser that stops at the first other character would
    // give 3 here.
    EXPECT_EQ(LevelsTextButton::create(0, 0, "3x")->pagNum, 0);
    auto b = LevelsTextButton::create(500, 500, "1");
    EXPECT_EQ(b->x(), 0) << "x and y are not used";
    EXPECT_NEAR(b->width(), DeviceAdapt::adaptSize(100), 1e-6);
    EXPECT_EQ(b->tintedParts().size(), 1u);
    EXPECT_EQ(LevelPackButton::create("shopPart1", 42, std::nullopt)->levelNum, 42);
}

TEST_F(SkinTest, AnUncolouredTwoDisplaysButtonSquashesInstead) {
    auto back = project::util::ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true);
    // The final false turns colouring off, and the checks below follow what replaces it: the back
    // is squashed on the press and then returns to its size.
    auto b = TwoDisplaysButton::create(back, nullptr, Point{10, 10}, {}, nullptr, 0xFF0000, false);
    EXPECT_EQ(b->frontDisplay(), nullptr);
    // Half size at the start, so that the scale of 1 after the release is a visible change and not
    // just the default.
    b->setScale(0.5);
    stage->addChild(b);
    const auto r = b->getBounds(stage.get());
    bool began = false;
    // Registered before the press, so the flag staying false means the callback was left out, not
    // that it came too late.
    b->addTouchCallbacks([&] { began = true; }, {});
    press(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_FALSE(began) << "no touch callbacks without colouring";
    EXPECT_EQ(back->color(), 0xFFFFFFu);
    frame(4);  // inside the first quarter of the squash
    EXPECT_LT(back->scaleX(), 1);
    // The back moves right as it narrows, so the squash does not simply pull it towards its left
    // edge.
    EXPECT_GT(back->x(), 0);
    // By now the squash has run its course, and both scale and position must be back at their
    // starting values while the finger is still down.
    frame(30);
    EXPECT_NEAR(back->scaleX(), 1, 1e-9);
    EXPECT_NEAR(back->x(), 0, 1e-9);
    release(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1) << "the release sets the scale to 1";

    // Given its own scale and placed with its button at x 600, away from the first button, which
    // is still on the stage.
    auto front = project::util::ImageUtil::createImage(nullptr, "bomb1", 0, 0, 0.5, 0.5);
    auto coloured = TwoDisplaysButton::create(
        project::util::ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true), front,
        Point{600, 10});
    // A vector of exactly one colour: the back is the single registered part, and the front is
    // checked on its own below.
    EXPECT_EQ(colorsWhilePressed(*coloured),
              std::vector<std::uint32_t>{TouchButton::PRESSED_COLOR});
    EXPECT_EQ(front->color(), 0xFFFFFFu) << "the front is never tinted";
}
