// Pictures of the two built-in effects drawn from the generated common atlas on an offscreen GL
// context: what shows, where, and that it fades as the documents say. Set GF_TIMELINE_SHOTS to a
// folder to keep every frame drawn as a PNG; a failing case writes its frames to the temp folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "support/render/GlContext.h"
#include "project/app/customAnimation/TimelineClip.h"
#include "project/app/customAnimation/TimelineFixture.h"

using project::app::customAnimation::TimelineClip;

namespace {

using support::render::GlContext;

// What a frame shows over the black stage: how many pixels are lit, their box and centre.
struct Coverage {
    int lit = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    double cx = 0, cy = 0;
    int width() const { return lit ? maxX - minX + 1 : 0; }
};

Coverage coverageOf(const platform::render::Screenshot& shot) {
    Coverage c;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
            if (p[0] <= 24 && p[1] <= 24 && p[2] <= 24)
                continue;
            ++c.lit;
            c.minX = std::min(c.minX, x);
            c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y);
            c.maxY = std::max(c.maxY, y);
            c.cx += x;
            c.cy += y;
        }
    }
    if (c.lit) {
        c.cx /= c.lit;
        c.cy /= c.lit;
    }
    return c;
}

class TimelineClipRenderTest : public timeline_test::TimelineFixture {
protected:
    // Plays `name` with the content at (originX, originY) of a stage of w x h units drawn at
    // half size, and grabs the frames asked for (clock advances after gotoAndPlay(0)).
    std::map<int, platform::render::Screenshot> play(const std::string& name, double acc, double w,
                                                     double h, double originX, double originY,
                                                     std::vector<int> shots) {
        std::map<int, platform::render::Screenshot> out;
        const int fw = static_cast<int>(w / 2), fh = static_cast<int>(h / 2);
        GlContext ctx(fw, fh);
        if (!ctx.ok()) {
            skipped = "GL context unavailable: " + ctx.why();
            return out;
        }
        std::unique_ptr<platform::render::GlBackend> backend;
        try {
            backend = std::make_unique<platform::render::GlBackend>();
        } catch (const std::exception& e) {
            skipped = std::string("GL backend unavailable: ") + e.what();
            return out;
        }
        backend->setFramebufferSize(fw, fh);
        platform::render::Painter painter(*backend);
        auto common = commonAtlas(4);
        if (!common)
            return out;
        auto stage = platform::display::Stage::create(w, h, 0x000000);
        stage->setViewport({0, 0, static_cast<double>(fw), static_cast<double>(fh)});
        auto clip = TimelineClip::create(juggler, common, name, false, acc);
        stage->addChild(clip->content);
        clip->setX(originX);
        clip->setY(originY);
        clip->gotoAndPlay(0);
        int at = 0;
        for (int f : shots) {
            frames(f - at);
            at = f;
            painter.renderFrame(*stage);
            out[f] = backend->readPixels();
        }
        clip->destroy();
        return out;
    }

    void keep(const std::string& name, const std::map<int, platform::render::Screenshot>& shots) {
        namespace fs = std::filesystem;
        const char* env = std::getenv("GF_TIMELINE_SHOTS");
        const bool failed = ::testing::Test::HasFailure();
        if (!env && !failed)
            return;
        fs::path dir =
            env ? fs::path(env)
                : fs::temp_directory_path() / ("gf_timeline_" + std::to_string(getpid()));
        fs::create_directories(dir);
        for (const auto& [frame, shot] : shots) {
            std::string error;
            const auto path = dir / (name + "_" + std::to_string(frame) + ".png");
            if (!shot.savePng(path.string(), &error))
                ADD_FAILURE() << error;
        }
        if (failed)
            ADD_FAILURE() << "frames written to " << dir;
    }

    std::string skipped;
};

TEST_F(TimelineClipRenderTest, TheHammerSwingsInStrikesAndFades) {
    auto shots = play("hammerStrikeAnimation", 1, 800, 1100, 300, 200,
                      {1, 4, 8, 16, 25, 30, 34, 40, 47, 54});
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    ASSERT_EQ(shots.size(), 10u);
    const Coverage raised = coverageOf(shots[8]);   // key frame 7: high up the swing, turned
    const Coverage struck = coverageOf(shots[30]);  // key frames 28 to 33: on the cell, upright
    const Coverage gone = coverageOf(shots[54]);    // the last key frame has alpha 0
    EXPECT_GT(raised.lit, 500);
    EXPECT_GT(struck.lit, 1000);
    EXPECT_EQ(gone.lit, 0);
    // The hammer comes from below right (offsets 127, 428 design units) onto the cell's corner
    // (-95, -88): at half size the centre moves up and left by about 100 and 250 pixels.
    EXPECT_GT(raised.cx - struck.cx, 60);
    EXPECT_GT(raised.cy - struck.cy, 150);
    // Around the cell: the struck hammer's box starts near (300 - 95, 200 - 88) / 2.
    EXPECT_NEAR(struck.minX, (300 - 94.8) / 2, 30);
    EXPECT_NEAR(struck.minY, (200 - 88.05) / 2, 30);
    keep("hammer", shots);
}

TEST_F(TimelineClipRenderTest, TheBonusGlowBloomsFadesAndStays) {
    auto shots = play("bonus_eff", 1.5, 240, 240, 120, 120, {1, 5, 9, 14, 17, 25, 41});
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    ASSERT_EQ(shots.size(), 7u);
    const Coverage small = coverageOf(shots[1]);  // half size, the bloom alone
    const Coverage big = coverageOf(shots[9]);    // three quarters, the steady glow on
    const Coverage end = coverageOf(shots[41]);   // the steady glow stays
    ASSERT_GT(small.lit, 0);
    const double growth = static_cast<double>(big.width()) / small.width();
    EXPECT_GT(growth, 1.25);
    EXPECT_LT(growth, 1.75);
    EXPECT_GT(end.lit, 0);
    // Centred on the content's origin in every frame.
    for (const auto& [frame, shot] : shots) {
        const Coverage c = coverageOf(shot);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(c.cx, 60, 4);
        EXPECT_NEAR(c.cy, 60, 4);
    }
    keep("bonus", shots);
}

}  // namespace
