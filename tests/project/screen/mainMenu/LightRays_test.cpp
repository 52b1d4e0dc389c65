// The main menu's turning light drawn as its rays only: it holds every texel of the light's
// picture that shows, it is much smaller than the picture's quad, and it looks the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/display/Mesh.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/mainMenu/LightRays.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "support/game/PictureFixture.h"
#include "zentrope/display/LibraryZentrope.h"

using platform::display::Point;
using project::app::Application;
using project::screen::mainMenu::LightRays;
using project::screen::mainMenu::MainMenu;

namespace {

bool inside(const std::vector<Point>& polygon, Point p) {
    bool below = false, above = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        below = below || side < 0;
        above = above || side > 0;
    }
    return !(below && above);
}

// Inside and not within a hair of an edge.
bool strictlyInside(const std::vector<Point>& polygon, Point p) {
    bool below = false, above = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
                      std::hypot(b.x - a.x, b.y - a.y);
        below = below || side < 1e-6;
        above = above || side > -1e-6;
    }
    return !(below && above);
}

double area(const std::vector<Point>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

class MenuLight : public support::game::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadMenuArt();
    }
    std::shared_ptr<platform::display::Texture> picture() {
        auto atlas = Application::instance().assets->getTextureAtlas("menu");
        return atlas ? atlas->getTexture("m_rays") : nullptr;
    }
};

}  // namespace

// Every texel of the picture that is not fully transparent, and every point that bilinear
// sampling reads it from (up to a texel away), lies in a ray; the rays, cut to the texels that
// show, cover well under the picture's rectangle (grown wedges alone take two thirds of it).
TEST_F(MenuLight, TheRaysHoldEveryTexelThatShows) {
    auto rays = picture();
    ASSERT_TRUE(rays);
    const auto& data = *rays->root();
    ASSERT_TRUE(data.hasPixels());
    const auto polygons = LightRays::wedges(*rays, MainMenu::LIGHT_RAYS);
    ASSERT_EQ(polygons.size(), static_cast<std::size_t>(MainMenu::LIGHT_RAYS) + 1);
    const auto& region = rays->region();
    const auto& frame = rays->frame();
    const double left = frame ? -frame->x : 0.0, top = frame ? -frame->y : 0.0;
    const double texel = 1 / rays->scale();
    int shown = 0;
    for (int y = 0; y < static_cast<int>(region.height); ++y)
        for (int x = 0; x < static_cast<int>(region.width); ++x) {
            const std::size_t at =
                ((static_cast<std::size_t>(region.y) + y) * data.width() + region.x + x) * 4;
            if (data.pixels()[at + 3] == 0)
                continue;
            ++shown;
            for (double dy = -1; dy <= 1; dy += 0.5)
                for (double dx = -1; dx <= 1; dx += 0.5) {
                    Point p{left + (x + 0.5 + dx) * texel, top + (y + 0.5 + dy) * texel};
                    if (p.x < left || p.y < top || p.x > left + rays->width() ||
                        p.y > top + rays->height())
                        continue;  // beyond the picture's quad too
                    ASSERT_TRUE(
                        std::any_of(polygons.begin(), polygons.end(),
                                    [&](const auto& polygon) { return inside(polygon, p); }))
                        << "texel " << x << "," << y << " at " << dx << "," << dy;
                }
        }
    EXPECT_GT(shown, region.width * region.height / 4) << "the picture is the light's";
    double covered = 0;
    for (const auto& polygon : polygons)
        covered += area(polygon);
    EXPECT_LT(covered, 0.6 * rays->width() * rays->height());
    // No point inside two of them.
    for (double y = top; y < top + rays->height(); y += texel / 4)
        for (double x = left; x < left + rays->width(); x += texel / 4) {
            int within = 0;
            for (const auto& polygon : polygons)
                within += strictlyInside(polygon, {x, y});
            ASSERT_LE(within, 1) << x << "," << y;
        }
}

// The menu's light, turned as the menu turns it, over the sky: drawn as its rays it gives the
// picture its quad gives.
TEST_F(MenuLight, DrawnAsItsRaysTheLightLooksTheSame) {
    auto& lib = Application::instance().resourceManager->mainMenuAnimationLib;
    ASSERT_TRUE(lib);
    auto sky = platform::display::Quad::create(1024, 768, 0x203a78);
    root->addChild(sky);
    (*runtime)->stepFrames(1);
    const auto bare = grab();
    for (double turn : {0.0, 0.7, 2.1}) {
        SCOPED_TRACE(turn);
        auto light = lib->createDisplayObject("light_effect");
        auto* mesh = dynamic_cast<platform::display::Mesh*>(light.get());
        ASSERT_TRUE(mesh);
        light->setPosition(512, 400);
        light->setRotation(turn);
        root->addChild(light);
        (*runtime)->stepFrames(1);
        const auto whole = grab();
        ASSERT_TRUE(LightRays::cutToRays(*mesh, MainMenu::LIGHT_RAYS));
        EXPECT_GT(mesh->numVertices(), 4);
        (*runtime)->stepFrames(1);
        const auto cut = grab();
        light->removeFromParent();
        ASSERT_EQ(whole.rgba.size(), cut.rgba.size());
        ASSERT_EQ(whole.rgba.size(), bare.rgba.size());
        // The texels are sampled at the same places but interpolated across other triangles:
        // a few levels of rounding on the rays' steep edges, never a ray missing or a part of
        // the light blended twice (which differs by 15 levels and more).
        int lit = 0, off = 0, worst = 0;
        for (std::size_t i = 0; i < whole.rgba.size(); ++i) {
            if ((i & 3) == 3)
                continue;
            lit += whole.rgba[i] != bare.rgba[i];
            int d = std::abs(whole.rgba[i] - cut.rgba[i]);
            off += d > 2;
            worst = std::max(worst, d);
        }
        EXPECT_GT(lit, static_cast<int>(whole.rgba.size() / 10)) << "the light shows";
        EXPECT_LE(worst, 8);
        EXPECT_LT(off, lit / 100);
    }
}

// Anything but one quad of one colour is left as it is.
TEST(LightRays, LeavesWhatIsNoQuadOfOneColourAsItIs) {
    auto picture =
        platform::display::Texture::fromPixels(8, 8, std::vector<std::uint8_t>(256, 255));
    struct Case {
        const char* what;
        std::shared_ptr<platform::display::Mesh> mesh;
    };
    auto twoColours = platform::display::Quad::create(8, 8);
    twoColours->setTexture(picture);
    twoColours->setVertexColor(3, 0xff0000);
    auto triangle = std::make_shared<platform::display::Mesh>(
        std::vector<platform::display::Vertex>(3), std::vector<std::uint16_t>{0, 1, 2});
    triangle->setTexture(picture);
    auto untextured = platform::display::Quad::create(8, 8);
    const Case cases[] = {
        {"two colours", twoColours}, {"a triangle", triangle}, {"no picture", untextured}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto vertices = c.mesh->numVertices();
        const auto indices = c.mesh->numIndices();
        EXPECT_FALSE(LightRays::cutToRays(*c.mesh, 20));
        EXPECT_EQ(c.mesh->numVertices(), vertices);
        EXPECT_EQ(c.mesh->numIndices(), indices);
    }
    auto quad = platform::display::Quad::create(8, 8);
    quad->setTexture(picture);
    EXPECT_TRUE(LightRays::cutToRays(*quad, 20)) << "one quad of one colour is cut";
}
