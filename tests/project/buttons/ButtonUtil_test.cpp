// The button factories place buttons in design units at both scale factors, and the sound and
// music switches flip the managers and the save store.
#include <gtest/gtest.h>

#include <memory>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/PropertyTweener.h"
#include "project/buttons/BonusButton.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/ShopButton.h"
#include "project/buttons/SoundsIndicators.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/data/AppData.h"
#include "project/sound/AlternativeDroidAudioIntruder.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundManager.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "support/audio/FakeAudioEngine.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

using namespace project::buttons;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using project::util::ButtonUtil;
using project::util::ImageUtil;

namespace {

class ButtonUtilTest : public buttons_test::ButtonFixture,
                       public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The factor is a field of the fixture and has to hold the parameter before the base SetUp
        // runs, so that the base set-up works with this value and not with its default.
        factor = GetParam();
        ButtonFixture::SetUp();
    }
};

}  // namespace

TEST_P(ButtonUtilTest, CreateButtonConvertsTheDesignPointOnce) {
    const std::optional<Point> design = Point{188, 832};
    auto b = ButtonUtil::createButton("shopPart1", "", design, nullptr);
    const auto r = b->bounds();
    // Design units equal stage units at factor 4, so k is 1 there and 0.5 at factor 2, where (188,
    // 832) must land at (94, 416). A second conversion would give (47, 208). At factor 4 that
    // mistake would not show, which is why the suite needs the smaller factor too.
    const double k = factor / 4.0;
    EXPECT_NEAR(r.x, 188 * k, 1e-9);
    EXPECT_NEAR(r.y, 832 * k, 1e-9);
    // The caller's point must stay in design units. If the factory converted it in place, a caller
    // that used the same point for two buttons would get the second one converted twice.
    EXPECT_EQ(design->x, 188);
    EXPECT_EQ(design->y, 832);

    // Without a point the button is left at the origin with no pivot, and adaptPoint hands an
    // empty optional back as empty instead of turning it into (0, 0).
    auto loose = ButtonUtil::createButton("shopPart1", "closeSign", std::nullopt, nullptr);
    EXPECT_EQ(loose->x(), 0);
    EXPECT_EQ(loose->pivotX(), 0);
    EXPECT_EQ(ButtonUtil::adaptPoint(std::nullopt), std::nullopt);
}

TEST_P(ButtonUtilTest, TheOtherFactoriesPlaceTheirSkinsTheSameWay) {
    const double k = factor / 4.0;
    const Point p{400, 200};
    auto text = ButtonUtil::createTextButton(300, "Go", p, nullptr);
    auto shop = ButtonUtil::createShopButton(2, "shopPart1", "bomb1", p, nullptr);
    auto level = ButtonUtil::createLevelPackButton(5, "shopPart1", "unused", p, nullptr);
    auto bonus = ButtonUtil::createBonusButton("bomb1", p);
    // The list holds plain pointers to the common base so that three different button types can
    // share one loop. The owning variables above live to the end of the test and keep them valid.
    for (TouchButton* b :
         std::initializer_list<TouchButton*>{text.get(), shop.get(), level.get()}) {
        EXPECT_NEAR(b->bounds().x, 400 * k, 1e-6);
        EXPECT_NEAR(b->bounds().y, 200 * k, 1e-6);
    }
    EXPECT_EQ(shop->num, 2);
    EXPECT_EQ(level->levelNum, 5);
    EXPECT_EQ(level->atlas(), art.atlas);
    EXPECT_TRUE(bonus->isAvailable());
    // The pivot is the centre, the unscaled top-left corner the point.
    EXPECT_NEAR(bonus->x() - bonus->pivotX(), 400 * k, 1e-6);
}

TEST_P(ButtonUtilTest, DisplayTextButtonsCentreTheirCaptionOnTheOrigin) {
    const double k = factor / 4.0;
    auto back = ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true);
    // An empty string and an absent one are treated differently: the empty string here gives no
    // front display at all, while std::nullopt further down gives a caption with no text in it.
    auto plain =
        ButtonUtil::createDisplayTextButton(back, std::string(""), Point{100, 50}, nullptr);
    // The factory's result is cast to the concrete type to reach frontDisplay(). The assertion
    // that follows stops the test before a failed cast is dereferenced.
    auto* two = dynamic_cast<TwoDisplaysButton*>(plain.get());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->frontDisplay(), nullptr);

    auto captioned = ButtonUtil::createDisplayTextButton(
        ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true), std::string("Play"),
        Point{100, 50}, nullptr, 60, 200, 0x112233);
    auto* withCaption = dynamic_cast<TwoDisplaysButton*>(captioned.get());
    ASSERT_NE(withCaption, nullptr);
    const auto& caption = withCaption->frontDisplay();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->touchable());
    const auto cb = caption->bounds();
    // The caption is measured by the middle of its bounds, x + width / 2, and not by its position,
    // so the check holds however the pivot and the position share the offset between them.
    EXPECT_NEAR(cb.x + cb.width / 2, 0, 1e-6);
    EXPECT_NEAR(cb.y + cb.height / 2, 0, 1e-6);

    auto shadowed = ButtonUtil::createDisplayTextButton(
        ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true), std::nullopt,
        Point{100, 50}, nullptr, 48, -1, 0xFFFFFF, true, true);
    EXPECT_NE(dynamic_cast<TwoDisplaysButton*>(shadowed.get())->frontDisplay(), nullptr)
        << "a missing text gives an empty caption";

    auto objects = ButtonUtil::createDisplayObjectsButton(
        ImageUtil::createImage(nullptr, "shopPart1", 0, 0, 1, 1, 0, true), nullptr, Point{100, 50},
        nullptr);
    // Both buttons have the same back picture and the same design point, so the two factories must
    // agree on the position whatever pivot they choose. The line after next then ties one of them
    // to the real place, 100 * k.
    EXPECT_NEAR(plain->x(), objects->x(), 1e-9);
    EXPECT_NEAR(plain->y(), objects->y(), 1e-9);
    EXPECT_NEAR(objects->bounds().x, 100 * k, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Factors, ButtonUtilTest, ::testing::Values(4, 2));

namespace {

class SoundsIndicatorsTest : public buttons_test::ButtonFixture {
protected:
    void SetUp() override {
        // The shared services are reset first, then the clock and the audio engine are put in, and
        // the managers come last in start(). The sound library is built on the same fake engine
        // that is set as the shared one, so the two ways to reach it lead to one object.
        platform::core::ServiceContext::resetForTests();
        ButtonFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        engine = support::audio::FakeAudioEngine::create();
        platform::audio::AudioEngine::setShared(engine);
        library = std::make_shared<platform::audio::SoundLibrary>(engine);
        library->add(engine->makeSound("ClickS", 500));
        library->add(engine->makeSound("MenuS", 10000));
        start();
    }
    void TearDown() override {
        // The indicators go before the managers they flip. The null check covers a set-up that
        // stopped before they were made, and a test may already have called destroy() itself, so a
        // second call has to do nothing.
        if (indicators)
            indicators->destroy();
        indicators.reset();
        auto& app = project::app::Application::instance();
        app.snd.reset();
        app.mus.reset();
        platform::tween::PropertyTweener::shared().removeAll();
        platform::core::ServiceContext::resetForTests();
        ButtonFixture::TearDown();
    }
    // The hub's start-up: managers, the save store, and the saved flags read once.
    void start() {
        // The order matters: the music manager is built on the sound manager, the flags can be
        // read after initialize(), and the indicators are created after both managers have taken
        // their flags, so that the first pictures show the saved state. The restart test calls
        // this a second time with a different store.
        auto& app = project::app::Application::instance();
        app.snd = std::make_shared<project::sound::SoundManager>(library);
        app.mus = std::make_shared<project::sound::MusicManager>(app.snd);
        app.data = std::make_shared<project::data::AppData>(store);
        app.data->initialize();
        app.snd->setMuted(app.data->sndMuted());
        app.mus->setMuted(app.data->musMuted());
        panel = platform::display::Sprite::create();
        stage->addChild(panel);
        indicators = SoundsIndicators::create(panel, Point{172, 618}, Point{172, 384}, false);
        // The listeners capture the fixture and write to its counters, so the indicators must not
        // outlive it. TearDown destroys and drops them.
        indicators->soundChangedEvent->addListener([this] { ++soundEvents; });
        indicators->musicChangedEvent->addListener([this] { ++musicEvents; });
    }
    // The argument is often indicators->soundBtn itself, passed by reference, and the tap replaces
    // that member. The bounds are therefore taken once, before the press, and b is not read again;
    // reading it after the release would give the new button.
    void tap(const std::shared_ptr<TouchButton>& b) {
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::audio::FakeAudioEngine> engine;
    std::shared_ptr<platform::audio::SoundLibrary> library;
    // Made along with the fixture, so the first start() finds an empty store. Code that swaps it
    // must do so before calling start() again, because AppData is given the store there.
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<platform::display::Sprite> panel;
    std::shared_ptr<SoundsIndicators> indicators;
    int soundEvents = 0;
    int musicEvents = 0;
};

}  // namespace

TEST_F(SoundsIndicatorsTest, StartsWithBothOnAtTheirDesignPoints) {
    auto& s = *indicators->soundBtn;
    EXPECT_EQ(s.backTextureName(), "circleBtn");
    EXPECT_EQ(s.innerTextureName(), "soundOn");
    EXPECT_EQ(indicators->musicBtn->innerTextureName(), "musicOn");
    EXPECT_DOUBLE_EQ(s.x(), 172);
    EXPECT_DOUBLE_EQ(s.y(), 618);
    EXPECT_DOUBLE_EQ(indicators->musicBtn->y(), 384);
    EXPECT_EQ(s.parent(), panel.get());
    EXPECT_EQ(panel->numChildren(), 2);
}

TEST_F(SoundsIndicatorsTest, ATapFlipsTheManagerAndTheSaveStoreAndRedraws) {
    auto& app = project::app::Application::instance();
    // Holding the old button keeps it alive after the redraw. Its parent can then be checked, and
    // its address cannot be reused by the new button, which would make the comparison below fail
    // by chance.
    auto old = indicators->soundBtn;
    tap(old);
    EXPECT_TRUE(app.snd->muted());
    EXPECT_TRUE(app.data->sndMuted());
    EXPECT_NE(indicators->soundBtn, old) << "a new button";
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(indicators->soundBtn->backTextureName(), "greyCircleBtn");
    EXPECT_EQ(indicators->soundBtn->innerTextureName(), "soundOff");
    EXPECT_EQ(soundEvents, 1);
    EXPECT_EQ(musicEvents, 0);
    // Still two children: the new button took the place of the old one and was not added beside
    // it.
    EXPECT_EQ(panel->numChildren(), 2);

    tap(indicators->musicBtn);
    EXPECT_TRUE(app.mus->muted());
    EXPECT_TRUE(app.data->musMuted());
    EXPECT_EQ(indicators->musicBtn->innerTextureName(), "musicOff");
    EXPECT_EQ(musicEvents, 1);

    // The member is read again here because the first tap replaced the button; the old one is off
    // the panel and would take no touch.
    tap(indicators->soundBtn);
    EXPECT_FALSE(app.snd->muted());
    EXPECT_FALSE(app.data->sndMuted());
    EXPECT_EQ(indicators->soundBtn->innerTextureName(), "soundOn");
}

TEST_F(SoundsIndicatorsTest, TheChoiceSurvivesARestart) {
    tap(indicators->soundBtn);
    tap(indicators->musicBtn);
    // The first indicators have to leave before start() builds new managers and a new panel,
    // otherwise two sets would exist at once.
    indicators->destroy();
    indicators.reset();
    auto saved = store->stored(project::data::AppData::RECORD_NAME);
    ASSERT_TRUE(saved.has_value());
    // Only the saved record is carried into a new store. Nothing held in memory by the old
    // managers or the old AppData can then make the flags come out right.
    store = support::store::MemoryStore::create();
    store->putStored(project::data::AppData::RECORD_NAME, *saved);
    start();
    auto& app = project::app::Application::instance();
    EXPECT_TRUE(app.snd->muted());
    EXPECT_TRUE(app.mus->muted());
    EXPECT_EQ(indicators->soundBtn->innerTextureName(), "soundOff");
    EXPECT_EQ(indicators->musicBtn->backTextureName(), "greyCircleBtn");
}

TEST_F(SoundsIndicatorsTest, AFlagNeverSavedReadsAsOn) {
    EXPECT_FALSE(project::app::Application::instance().data->sndMuted());
    EXPECT_FALSE(project::app::Application::instance().data->musMuted());
    // TearDown calls destroy() once more after this test, so the call that must not throw is also
    // the one the fixture relies on.
    indicators->destroy();
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_NO_THROW(indicators->destroy());
}
