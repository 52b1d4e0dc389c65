/*
 * Builds a scene of named children under one root and keeps its parts in a static DemoState that
 * layout() and the button handlers share. start() replaces that state, draws the atlas, fills the
 * tree and then calls layout(), which places children by their names and runs again on each
 * resize. The atlas comes from testing sample points against the formulas in inside(). Handlers
 * hold the runtime by reference, so it has to outlive the scene.
 */
#include "platform/app/demo/DisplayDemo.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"

namespace platform::app::demo {

namespace {

using display::Point;

constexpr int CELL = 64;
constexpr double LOGICAL_HEIGHT_UNIT = 384;
constexpr double DESIGN_HEIGHT = 768;

struct DemoState {
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<display::TextField> counter;
    std::shared_ptr<display::Image> spinner;
    std::shared_ptr<display::Quad> sky;
    int taps = 0;
    int colourIndex = 0;
};

DemoState& state() {
    static DemoState s;
    return s;
}

// Coverage of a shape at a point of its 64 x 64 cell (centre at 32, 32).
bool inside(int shape, double x, double y) {
    double cx = x - CELL / 2.0, cy = y - CELL / 2.0;
    switch (shape) {
        case 0:  // ball
            // A radius of 27 leaves 5 pixels between the ball and the edge of its cell.
            return cx * cx + cy * cy <= 27.0 * 27.0;
        case 1:  // diamond
            return std::abs(cx) + std::abs(cy) <= 29.0;
        case 2: {  // tree: a triangle on a trunk
            if (cy > 18 && cy <= 28 && std::abs(cx) <= 5)
                return true;
            double top = -28, bottom = 18;
            if (cy < top || cy > bottom)
                return false;
            // Y grows downwards, so the half width rises from 0 at the top (-28) to 26 at the
            // bottom (18); halfway, at -5, it is 13.
            double half = (cy - top) / (bottom - top) * 26.0;
            return std::abs(cx) <= half;
        }
        default: {  // five-pointed star: a polygon of ten corners, even-odd rule
            std::array<Point, 10> corner;
            for (int i = 0; i < 10; ++i) {
                // Corners alternate between the outer and the inner radius, 36 degrees apart,
                // starting straight up. The shift by 2 balances the star in its cell: the top tip
                // lies at -28 and the two lower ones at about 26.3.
                double r = i % 2 ? 12.5 : 30.0;
                double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
                corner[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a) + 2};
            }
            bool in = false;
            // j trails i by one and starts at 9, which brings in the edge between the last corner
            // and the first.
            for (std::size_t i = 0, j = 9; i < 10; j = i++) {
                const auto& p = corner[i];
                const auto& q = corner[j];
                // Counts the edges that cross the horizontal line through the point to its right;
                // an odd count means inside. The first test holds only when p.y and q.y differ, so
                // the division below it never meets a zero.
                if ((p.y > cy) != (q.y > cy) && cx < (q.x - p.x) * (cy - p.y) / (q.y - p.y) + p.x)
                    in = !in;
            }
            return in;
        }
    }
}

constexpr std::array<std::uint32_t, 4> SHAPE_COLOURS = {0xe8413c, 0x3b8ee8, 0x2fa85a, 0xf5c518};
constexpr std::array<const char*, 4> SHAPE_NAMES = {"ball", "diamond", "tree", "star"};
constexpr std::array<std::uint32_t, 3> SKY_COLOURS = {0x16324f, 0x3d1f4f, 0x12433b};

std::shared_ptr<display::TextField> makeText(double w, double h, const std::string& text,
                                             double size, std::uint32_t colour) {
    display::TextFormat f("_sans", size, colour);
    return display::TextField::create(w, h, text, f);
}

// A button: a panel with a label; pressed it darkens and shrinks, released over it it acts.
std::shared_ptr<display::Sprite> makeButton(const std::string& label, double w, double h,
                                            std::uint32_t colour, std::function<void()> action) {
    auto button = display::Sprite::create();
    auto panel = display::Quad::create(w, h, colour);
    auto border = display::Quad::create(w + 6, h + 6, 0xffffff);
    // The border is 6 units larger than the panel and is added first, so 3 units of it show on
    // each side behind the panel.
    border->setPosition(-3, -3);
    button->addChild(border);
    button->addChild(panel);
    auto text = makeText(w, h, label, h * 0.42, 0xffffff);
    text->setTouchable(false);
    button->addChild(text);
    // With the pivot in the middle the button shrinks towards its centre, and layout() can give it
    // the position of that centre.
    button->setPivotX(w / 2);
    button->setPivotY(h / 2);
    // Raw pointers, because a shared pointer to the button inside its own listener would keep it
    // alive for good. The panel is a child of the button, so both last as long as the listener is
    // called.
    auto* raw = button.get();
    auto* rawPanel = panel.get();
    button->addEventListener(
        display::Event::TOUCH, [raw, rawPanel, colour, action](display::Event& e) {
            auto& te = static_cast<display::TouchEvent&>(e);
            if (te.getTouch(raw, display::TouchPhase::Began)) {
                // Halves each channel. The shift pushes the lowest bit of one channel into the top
                // of the next, and the mask clears it: 0xd9453b becomes 0x6c221d.
                rawPanel->setColor(((colour >> 1) & 0x7f7f7f));
                raw->setScale(0.94);
            } else if (const auto* t = te.getTouch(raw, display::TouchPhase::Ended)) {
                rawPanel->setColor(colour);
                // The full size is restored before the release point is converted, so the test
                // runs against the button at rest and not the shrunken one. The bounds take in the
                // white border.
                raw->setScale(1.0);
                auto local = raw->globalToLocal({t->globalX(), t->globalY()});
                auto b = raw->getBounds(raw);
                if (b.contains(local.x, local.y))
                    action();
            }
        });
    return button;
}

void layout(Runtime& runtime) {
    auto& s = state();
    int factor = DisplayDemo::scaleFactorFor(runtime.viewportHeight());
    // The logical stage is 384 x factor high; the scene is drawn for factor 2 (768 high) and
    // grows with the factor, as the game's art does.
    double logicalHeight = LOGICAL_HEIGHT_UNIT * factor;
    // The factor cancels out, so the 768 units of the scene span the stage height: a stage 1536
    // high gives 1536 / 1536 * 2 = 2 with factor 4, and one 768 high gives 1 with factor 2.
    double scale = runtime.stage()->stageHeight() / logicalHeight * (factor / 2.0);
    s.root->setScale(scale);
    // Width in scene units: a stage 2048 wide at scale 2 is 1024 units, with its centre at 512.
    double width = runtime.stage()->stageWidth() / scale;
    s.sky->setWidth(width);
    s.sky->setHeight(DESIGN_HEIGHT);
    double cx = width / 2;
    for (int i = 0; i < s.root->numChildren(); ++i) {
        auto& child = s.root->getChildAt(i);
        const std::string& n = child->name();
        if (n == "title") {
            // Texts have no pivot set, so half their width is taken off; shapes, buttons and the
            // spinner are placed by their middle.
            child->setPosition(cx - child->width() / 2, 40);
        } else if (n.rfind("shape", 0) == 0) {
            // The last character is the index, which works for one digit only. Shapes 0 to 3 land
            // 225 and 75 units left and 75 and 225 units right of the centre.
            int k = n.back() - '0';
            child->setPosition(cx + (k - 1.5) * 150, 230);
        } else if (n == "counter") {
            child->setPosition(cx - child->width() / 2, 360);
        } else if (n.rfind("button", 0) == 0) {
            int k = n.back() - '0';
            child->setPosition(cx + (k - 1) * 270, 520);
        } else if (n == "spinner") {
            child->setPosition(cx, 660);
        }
    }
}

void updateCounter() {
    auto& s = state();
    s.counter->setText("Taps: " + std::to_string(s.taps));
}

}  // namespace

int DisplayDemo::scaleFactorFor(int viewportHeight) {
    return viewportHeight > 1400 ? 4 : 2;
}

std::shared_ptr<display::Sprite> DisplayDemo::root() {
    return state().root;
}

int DisplayDemo::tapCount() {
    return state().taps;
}

std::shared_ptr<display::TextureAtlas> DisplayDemo::makeShapesAtlas() {
    const int w = CELL * 4, h = CELL;
    // Starts as all zeros, so pixels that no sample hits stay fully transparent.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    constexpr int SAMPLES = 4;  // 4 x 4 samples a pixel smooth the edges
    for (int shape = 0; shape < 4; ++shape) {
        std::uint32_t c = SHAPE_COLOURS[static_cast<std::size_t>(shape)];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < CELL; ++x) {
                int hits = 0;
                // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way, and the
                // share that hits becomes the alpha: 8 of 16 gives 127.
                for (int sy = 0; sy < SAMPLES; ++sy)
                    for (int sx = 0; sx < SAMPLES; ++sx)
                        hits += inside(shape, x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES);
                if (!hits)
                    continue;
                // A lighter top gives the shapes some depth.
                double light = 1.0 + 0.35 * (1.0 - static_cast<double>(y) / h) - 0.15;
                // The light factor falls from 1.2 in the top row to about 0.86 in the bottom one.
                // A red of 232 becomes 278.4 at the top, so it is capped before the cast to a
                // byte.
                auto channel = [&](int shift) {
                    double v = ((c >> shift) & 0xff) * light;
                    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
                };
                // Four bytes a pixel, with the cells side by side in one row: shape 2 at x = 3, y
                // = 1 is pixel 256 + 128 + 3 = 387, byte 1548.
                auto* p = px.data() + (static_cast<std::size_t>(y) * w + shape * CELL + x) * 4;
                p[0] = channel(16);
                p[1] = channel(8);
                p[2] = channel(0);
                p[3] = static_cast<std::uint8_t>(255 * hits / (SAMPLES * SAMPLES));
            }
    }
    auto texture = display::Texture::fromPixels(w, h, std::move(px));
    auto atlas = display::TextureAtlas::create(texture);
    for (int shape = 0; shape < 4; ++shape)
        atlas->addRegion(SHAPE_NAMES[static_cast<std::size_t>(shape)],
                         display::Rectangle{static_cast<double>(shape * CELL), 0, CELL, CELL});
    return atlas;
}

void DisplayDemo::start(Runtime& runtime, const LaunchOptions&) {
    auto& s = state();
    // Starting again begins with no parts, no taps and the first sky colour.
    s = DemoState{};
    auto stage = runtime.stage();
    stage->setColor(0x0b1a2a);
    s.root = display::Sprite::create();
    stage->addChild(s.root);

    s.sky = display::Quad::create(100, 100, SKY_COLOURS[0]);
    s.sky->setVertexColor(2, 0x4a7fb0);  // lighter towards the ground
    s.sky->setVertexColor(3, 0x4a7fb0);
    s.sky->setName("sky");
    s.root->addChild(s.sky);

    auto title = makeText(900, 90, "Glimmerfall 2 - display demo", 52, 0xffffff);
    title->setName("title");
    s.root->addChild(title);

    auto atlas = makeShapesAtlas();
    for (int k = 0; k < 4; ++k) {
        auto img =
            display::Image::create(atlas->getTexture(SHAPE_NAMES[static_cast<std::size_t>(k)]));
        img->setPivotX(CELL / 2.0);
        img->setPivotY(CELL / 2.0);
        // The resting size; the tween below swings it up to 1.9, with starts 0.15 s apart from one
        // shape to the next.
        img->setScale(1.6);
        img->setName("shape" + std::to_string(k));
        s.root->addChild(img);
        // Each shape bobs on the main clock, a little out of step with the others.
        runtime.juggler().tween(
            img, 0.9, {{"scale", 1.9}},
            {.transition = "easeInOut", .delay = 0.15 * k, .repeatCount = 0, .reverse = true});
    }

    s.counter = makeText(600, 70, "Taps: 0", 40, 0xfff4c2);
    s.counter->setName("counter");
    s.root->addChild(s.counter);

    auto tapButton = makeButton("Tap me", 230, 84, 0xd9453b, [] {
        ++state().taps;
        updateCounter();
    });
    tapButton->setName("button0");
    auto spinButton = makeButton("Spin", 230, 84, 0x2f7fd6, [&runtime] {
        auto& st = state();
        // A spin still running is removed first, or two tweens would write the same rotation. The
        // new one turns a full circle from wherever the star stands.
        runtime.juggler().removeTweens(st.spinner.get());
        runtime.juggler().tween(st.spinner, 0.8,
                                {{"rotation", st.spinner->rotation() + 2 * std::numbers::pi}},
                                {.transition = "easeOutBack"});
    });
    spinButton->setName("button1");
    auto colourButton = makeButton("Sky", 230, 84, 0x2e9e57, [] {
        auto& st = state();
        st.colourIndex = (st.colourIndex + 1) % static_cast<int>(SKY_COLOURS.size());
        // Only the upper two corners change, so the lighter ground colour set in start() stays.
        // The index wraps from 2 to 0.
        st.sky->setVertexColor(0, SKY_COLOURS[static_cast<std::size_t>(st.colourIndex)]);
        st.sky->setVertexColor(1, SKY_COLOURS[static_cast<std::size_t>(st.colourIndex)]);
    });
    colourButton->setName("button2");
    s.root->addChild(tapButton);
    s.root->addChild(spinButton);
    s.root->addChild(colourButton);

    s.spinner = display::Image::create(atlas->getTexture("star"));
    s.spinner->setPivotX(CELL / 2.0);
    s.spinner->setPivotY(CELL / 2.0);
    s.spinner->setScale(1.2);
    s.spinner->setName("spinner");
    s.root->addChild(s.spinner);

    // Runs after the last child is added and named, since it finds children by name and leaves any
    // other where it is.
    layout(runtime);
    // The sizes handed in are ignored because layout() reads them from the runtime.
    runtime.addResizeListener([&runtime](int, int) { layout(runtime); });
}

}  // namespace platform::app::demo
