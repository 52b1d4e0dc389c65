// Painter cost of a match-three-like frame: 81 cells and 81 tiles from the game atlas, 40
// interface images from the interface atlas, 20 batchable text fields whose font lives in the
// interface atlas. Reports CPU time per frame and draw calls on the recording backend, and the
// frame rate of the GL backend offscreen at 1024 x 768 when a GL context can be made.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "platform/display/Display.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"

using namespace platform::display;
using namespace platform::render;

namespace {

// Fills an opaque RGBA picture: red is the shade, blue its complement, and green the pixel index
// modulo 251, so neighbouring pixels differ. The width is widened to size_t first, so the byte
// count is not computed in int.
std::shared_ptr<Texture> picture(int w, int h, std::uint8_t shade) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = shade;
        px[i + 1] = static_cast<std::uint8_t>(i / 4 % 251);
        px[i + 2] = static_cast<std::uint8_t>(255 - shade);
        px[i + 3] = 255;
    }
    return Texture::fromPixels(w, h, std::move(px));
}

// Lays out codes 33 to 126, 94 glyphs at 16 to a row, which takes six rows: 256 x 144 pixels,
// inside the 256 x 160 "font" region that Scene cuts. More glyphs or larger cells need a larger
// region.
std::string fontXml() {
    // Glyphs of 16 x 24 in rows at the top of the font region.
    std::ostringstream x;
    x << "<font><info face=\"bench\" size=\"24\"/><common lineHeight=\"28\" base=\"20\"/><chars>";
    // The space has no pixels, only an advance, so it moves the pen without needing a place in the
    // grid.
    x << "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
         "xadvance=\"8\"/>";
    // For 'A' (65), i is 32, which gives x = 0 and y = 48, the start of the third row.
    for (int c = 33, i = 0; c < 127; ++c, ++i)
        x << "<char id=\"" << c << "\" x=\"" << (i % 16) * 16 << "\" y=\"" << (i / 16) * 24
          << "\" width=\"16\" height=\"24\" xoffset=\"0\" yoffset=\"2\" xadvance=\"15\"/>";
    x << "</chars></font>";
    return x.str();
}

struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(1024, 768, 0x102040);
    std::shared_ptr<Sprite> board = Sprite::create();
    std::vector<std::shared_ptr<Image>> tiles;

    Scene() {
        auto game = TextureAtlas::create(picture(512, 512, 40));
        game->addRegion("cell", {0, 0, 64, 64});
        // The last tile, tile_5, starts at 64 + 5 * 64 = 384 and ends at 444, within the 512-pixel
        // atlas.
        for (int i = 0; i < 6; ++i)
            game->addRegion("tile_" + std::to_string(i), {64.0 + i * 64, 0, 60, 60});
        auto ui = TextureAtlas::create(picture(512, 512, 200));
        // The icons start at y = 300, below the font region that ends at 160, so the two never
        // overlap.
        for (int i = 0; i < 10; ++i)
            ui->addRegion("ui_" + std::to_string(i), {i * 40.0, 300, 40, 40});
        ui->addRegion("font", {0, 0, 256, 160});
        // The text fields below ask for their font by this same name, "bench"; change both
        // together.
        TextField::registerCompositor(
            BitmapFont::fromXml(ui->getTexture("font"), fontXml(), 1.0, "bench"), "bench");

        stage->addChild(board);
        // Nine cells of 64 make 576, so these offsets centre the board: (1024 - 576) / 2 = 224 and
        // (768 - 576) / 2 = 96.
        board->setPosition(224, 96);
        board->setClipRect(Rectangle{0, 0, 576, 576});
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                auto cell = Image::create(game->getTexture("cell"));
                cell->setPosition(c * 64.0, r * 64.0);
                board->addChild(cell);
            }
        // A second pass, so that every tile comes after every cell in the board's child order and
        // none is covered by a neighbouring cell.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                auto tile =
                    Image::create(game->getTexture("tile_" + std::to_string((r * 9 + c) % 6)));
                // The tile is placed by its middle, hence the + 32, and animate() scales it about
                // that point.
                tile->alignPivot();
                tile->setPosition(c * 64.0 + 32, r * 64.0 + 32);
                board->addChild(tile);
                tiles.push_back(tile);
            }
        auto hud = Sprite::create();
        stage->addChild(hud);
        // Two rows of 20 icons; i = 21 lands at x = 60, y = 700. Every even i also gets a text,
        // which makes the 20 fields.
        for (int i = 0; i < 40; ++i) {
            auto icon = Image::create(ui->getTexture("ui_" + std::to_string(i % 10)));
            icon->setPosition((i % 20) * 50.0 + 10, i < 20 ? 10.0 : 700.0);
            hud->addChild(icon);
            if (i % 2 == 0) {
                auto text = TextField::create(120, 30, "Score " + std::to_string(i * 1234),
                                              TextFormat("bench", 20, 0xFFFFFF));
                text->setBatchable(true);
                text->setTouchable(false);
                text->setPosition(icon->x(), icon->y() + 40);
                hud->addChild(text);
            }
        }
    }

    // Something moves every frame, as tiles fall and pulse in play.
    void animate(int frame) {
        // Each tile runs a ten-frame cycle, offset by its index: at frame 0 tile 3 has scale
        // 1.009. The peak is 1.027, so a 60-pixel tile reaches about 61.6 and stays inside its
        // 64-pixel cell.
        for (std::size_t i = 0; i < tiles.size(); ++i)
            tiles[i]->setScale(1.0 + 0.03 * ((frame + int(i)) % 10) / 10.0);
    }
};

void BM_PainterRecordingBackend(benchmark::State& state) {
    // Built before the timed loop, so atlas and scene set-up are not part of the frame time.
    Scene scene;
    RecordingBackend backend;
    Painter painter(backend);
    int frame = 0;
    for (auto _ : state) {
        scene.animate(frame++);
        painter.renderFrame(*scene.stage);
        benchmark::DoNotOptimize(backend.lastFrame().draws.data());
    }
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["meshes"] = painter.stats().meshes;
    state.counters["vertices"] = painter.stats().vertices;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PainterRecordingBackend)->Unit(benchmark::kMicrosecond);

void BM_PainterGlOffscreen1024x768(benchmark::State& state) {
    // A driver chosen by the caller is kept. The variable must be set before the video subsystem
    // starts, which is when SDL reads it.
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    // SDL applies these attributes when the window and context are created, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // Reached when either the window or the context failed; only what was made is undone.
    if (!context) {
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    {
        // The inner block destroys the painter, backend and scene before the context is deleted,
        // so whatever they release in GL still has a context.
        Scene scene;
        GlBackend backend;
        backend.setFramebufferSize(1024, 768);
        Painter painter(backend);
        int frame = 0;
        for (auto _ : state) {
            scene.animate(frame++);
            painter.renderFrame(*scene.stage);
            // GL may queue commands and return early, so finishing belongs inside the timed loop.
            backend.finish();
        }
        state.counters["draw_calls"] = painter.stats().drawCalls;
        // With UseRealTime below, this rate is frames over wall-clock time, not over the CPU time
        // of this thread.
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.SetLabel(backend.versionString());
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PainterGlOffscreen1024x768)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
