/*
 * Draws a verdict as a PNG with two panels over the level number: times in seconds above, the
 * share of the full time used below. write sets up the cairo surface, derives the scales from the
 * verdict and has frame draw the axes; dots, the median curve and the limit line follow, later
 * ones painted over earlier ones. Panel maps values to pixels for axes and data alike, so both
 * stay aligned. The levels must be sorted by number.
 */
#include "levels/DifficultyPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tools::levels {

namespace {

constexpr double LEFT = 90, RIGHT = 30, TOP = 50, GAP = 70, BOTTOM = 60;

// A plot area in pixels with its value range, which starts at 0 and ends at yMax.
struct Panel {
    double x0, y0, w, h;
    double yMax;
    // Level 1 lies on the left edge and the last level on the right one. The max avoids a division
    // by zero when there is a single level.
    double px(double level, double levels) const { return x0 + (level - 1) / std::max(1.0, levels - 1) * w; }
    // Pixel rows count downwards, hence the subtraction. Values outside the range are held at the
    // edge: with yMax = 120, 30 lies a quarter of the way up and 150 on the top line.
    double py(double v) const { return y0 + h - std::clamp(v / yMax, 0.0, 1.0) * h; }
};

void text(cairo_t* cr, double x, double y, const std::string& s, double size = 16) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void frame(cairo_t* cr, const Panel& p, const std::string& title, const std::string& unit, double step,
           int levels) {
    cairo_set_source_rgb(cr, 0.2, 0.24, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, p.x0, p.y0, p.w, p.h);
    cairo_stroke(cr);
    text(cr, p.x0, p.y0 - 12, title, 18);
    // The small tolerance keeps the top line when repeated adding of a step such as 0.2 lands just
    // above yMax.
    for (double v = 0; v <= p.yMax + 1e-9; v += step) {
        cairo_set_source_rgba(cr, 0.2, 0.24, 0.3, 0.15);
        cairo_move_to(cr, p.x0, p.py(v));
        cairo_line_to(cr, p.x0 + p.w, p.py(v));
        cairo_stroke(cr);
        // The grid line left a faint colour set; the label needs the full one again.
        cairo_set_source_rgb(cr, 0.2, 0.24, 0.3);
        char b[32];
        std::snprintf(b, sizeof b, step < 1 ? "%.1f%s" : "%.0f%s", v, unit.c_str());
        text(cr, 10, p.py(v) + 5, b, 13);
    }
    // Takes the first step that gives at most ten labels: for 300 levels 10 would give 30, so 50
    // is used, with 6 labels.
    int every = 10;
    for (const int e : {10, 50, 100, 250, 500, 1000})
        if (levels / e <= 10) {
            every = e;
            break;
        }
    for (int n = every; n <= levels; n += every) {
        char b[16];
        std::snprintf(b, sizeof b, "%d", n);
        text(cr, p.px(n, levels) - 14, p.y0 + p.h + 18, b, 13);
    }
}

}  // namespace

void DifficultyPlot::write(const Verdict& verdict, const std::string& pngPath) {
    // The smart pointers free the surface and the context on every way out, including the throw at
    // the end.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // An empty verdict counts as one level, so the axes can still be drawn.
    const int levels = verdict.levels.empty() ? 1 : verdict.levels.back().num;
    double most = 60;
    for (const LevelVerdict& l : verdict.levels) most = std::max(most, l.fullSeconds);
    const double panelH = (HEIGHT - TOP - GAP - BOTTOM) / 2;
    const double w = WIDTH - LEFT - RIGHT;
    // The time axis ends on a whole minute, as its grid step is 60: a longest full time of 130 s
    // gives 180.
    const Panel time{LEFT, TOP, w, panelH, std::ceil(most / 60) * 60};
    // The range goes past 1 to make room for the marks of levels not won, which are put at 1.1.
    const Panel share{LEFT, TOP + panelH + GAP, w, panelH, 1.2};
    frame(cr, time, "Seconds along the map: bot's median (green dots; line: running median), three-star time (blue), full time (grey)", " s",
          60, levels);
    frame(cr, share, "Share of the full time used by the bot's slowest game (red: not won)", "", 0.2, levels);

    // Full and three-star times as thin lines of dots, one per level.
    for (const LevelVerdict& l : verdict.levels) {
        const double x = time.px(l.num, levels);
        cairo_set_source_rgba(cr, 0.55, 0.58, 0.62, 0.5);
        cairo_rectangle(cr, x - 1, time.py(l.fullSeconds) - 1, 2, 2);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.15, 0.4, 0.85, 0.6);
        cairo_rectangle(cr, x - 1, time.py(l.treeStarTime) - 1, 2, 2);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.55, 0.35, 0.55);
        cairo_arc(cr, x, time.py(l.medianSeconds()), 1.3, 0, 6.2832);
        cairo_fill(cr);
        double slowest = 0;
        for (const SeedGame& g : l.games) slowest = std::max(slowest, l.share(g));
        if (l.wonEvery()) cairo_set_source_rgba(cr, 0.1, 0.4, 0.6, 0.5);
        else cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        // A level with a lost game gets a larger dot at a fixed height, whatever its times were.
        // The fill before this cleared the path, so no line joins the two dots.
        cairo_arc(cr, share.px(l.num, levels), share.py(l.wonEvery() ? slowest : 1.1), l.wonEvery() ? 1.2 : 3, 0,
                  6.2832);
        cairo_fill(cr);
    }
    // The curve: a running median of the bot's median times over 51 judged levels.
    const int half = 25;
    cairo_set_source_rgb(cr, 0.05, 0.3, 0.2);
    cairo_set_line_width(cr, 2);
    for (std::size_t k = 0; k < verdict.levels.size(); ++k) {
        std::vector<double> window;
        // The window shrinks at both ends of the map: the first level uses itself and the 25 after
        // it, and from k = 25 on the full 51 are used until the end comes near.
        const std::size_t from = k > static_cast<std::size_t>(half) ? k - half : 0;
        const std::size_t to = std::min(verdict.levels.size(), k + half + 1);
        for (std::size_t m = from; m < to; ++m) window.push_back(verdict.levels[m].medianSeconds());
        // Only the middle element has to be in its place, so a full sort is not needed.
        std::nth_element(window.begin(), window.begin() + static_cast<long>(window.size() / 2), window.end());
        const double x = time.px(verdict.levels[k].num, levels);
        const double y = time.py(window[window.size() / 2]);
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    // Marks the share 1, where a game has used the whole full time.
    cairo_move_to(cr, share.x0, share.py(1));
    cairo_line_to(cr, share.x0 + share.w, share.py(1));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.24, 0.3);
    text(cr, LEFT, HEIGHT - 18, "level", 14);
    cairo_surface_flush(surface.get());
    // A surface that could not be created also ends up here, since cairo carries the error along
    // and returns it from the write.
    if (cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write the plot " + pngPath);
}

}  // namespace tools::levels
