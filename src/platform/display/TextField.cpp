/*
 * Turns text into glyph quads held by child MeshBatches, one for each root picture in use. Setters
 * change the text, format, options or box and call invalidate; the getters that depend on the
 * layout call recompose, which returns at once unless something changed. recompose picks the
 * fonts, scales the glyphs, lets arrange break them into lines, repeats that at smaller sizes when
 * auto-scaling, and finally writes the vertices. With auto-size it also writes the box, so even
 * the bounds cannot be read without it.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/core/ServiceContext.h"
#include "platform/display/Color.h"
#include "platform/display/DeviceFont.h"
#include "platform/display/Utf8.h"

namespace platform::display {

// Sections: 1. font registry  2. properties  3. layout  4. geometry and tweens

// 1. Font registry -----------------------------------------------------------------------------
// The fonts by name and the device font, opened on first use, are services of the process.
namespace {
struct Fonts {
    // std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> byName;
    std::shared_ptr<BitmapFont> device;
    bool deviceOpened = false;
};
Fonts& fonts() {
    return core::ServiceContext::current().get<Fonts>();
}
std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>& registry() {
    return fonts().byName;
}
}  // namespace

void TextField::registerCompositor(std::shared_ptr<BitmapFont> font, std::string name) {
    if (!font)
        return;
    // A name already in use gets the new font; the registry lets go of the old one without
    // disposing it.
    registry()[std::move(name)] = std::move(font);
}

void TextField::unregisterCompositor(std::string_view name, bool dispose) {
    auto& r = registry();
    auto it = r.find(name);
    if (it == r.end())
        return;
    // Disposed through the entry, hence before the erase that invalidates `it`. Others still
    // holding this font are left with a disposed one.
    if (dispose)
        it->second->dispose();
    r.erase(it);
}

std::shared_ptr<BitmapFont> TextField::deviceFont() {
    auto& f = fonts();
    if (!f.deviceOpened) {
        // Set before the attempt, so a device font that fails to open is not tried again and the
        // answer stays null.
        f.deviceOpened = true;
        f.device = DeviceFont::open(std::string(DEVICE_FONT));
    }
    return f.device;
}

std::shared_ptr<BitmapFont> TextField::getCompositor(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    if (it != r.end())
        return it->second;
    // Asked after the registry, so a font registered under this name wins here, while deviceFont()
    // still returns the opened one.
    if (name == DEVICE_FONT)
        return deviceFont();
    return nullptr;
}

// 2. Properties --------------------------------------------------------------------------------
TextField::TextField(double width, double height, std::string text, TextFormat format,
                     TextOptions options)
    : _text(std::move(text)),
      _format(std::move(format)),
      _options(options),
      _boxWidth(std::max(width, 0.0)),
      _boxHeight(std::max(height, 0.0)) {}

void TextField::setText(std::string t) {
    if (t == _text)
        return;
    _text = std::move(t);
    invalidate();
}
void TextField::setFormat(const TextFormat& f) {
    if (f == _format)
        return;
    _format = f;
    invalidate();
}
// recompose writes the colour into the glyph vertices, so even a change of colour alone needs a
// new pass.
void TextField::setColor(std::uint32_t rgb) {
    if (_format.color == rgb)
        return;
    _format.color = rgb;
    invalidate();
}
void TextField::setFontName(std::string name) {
    _format.font = std::move(name);
    invalidate();
}
void TextField::setFontSize(double size) {
    _format.size = size;
    invalidate();
}
void TextField::setLeading(double leading) {
    _format.leading = leading;
    invalidate();
}
void TextField::setLetterSpacing(double spacing) {
    _format.letterSpacing = spacing;
    invalidate();
}
void TextField::setHorizontalAlign(HAlign a) {
    _format.horizontalAlign = a;
    invalidate();
}
void TextField::setVerticalAlign(VAlign a) {
    _format.verticalAlign = a;
    invalidate();
}
void TextField::setOptions(const TextOptions& o) {
    _options = o;
    invalidate();
}
void TextField::setWordWrap(bool v) {
    _options.wordWrap = v;
    invalidate();
}
void TextField::setAutoScale(bool v) {
    _options.autoScale = v;
    invalidate();
}
void TextField::setAutoSize(TextFieldAutoSize a) {
    _options.autoSize = a;
    invalidate();
}
void TextField::setBatchable(bool v) {
    // Existing batches take the flag directly and no new layout is needed; recompose hands
    // _batchable to the batches it uses later.
    _batchable = v;
    for (auto& c : children())
        if (auto* b = dynamic_cast<MeshBatch*>(c.get()))
            b->setBatchable(v);
}

// 3. Layout ------------------------------------------------------------------------------------
namespace {

// One character at the scale of the font it came from. `cp` is kept even without a glyph, since
// line breaking and kerning go by it. `ch` points into a font, which must stay alive as long as
// the layout.
struct Glyph {
    char32_t cp;
    const BitmapChar* ch;  // null: nothing to draw or advance
    double scale;          // font units to points
    double yShift;         // baseline correction of a stand-in font, points
};

struct Line {
    std::vector<std::pair<Glyph, double>> glyphs;  // glyph and its pen x in points
    // Trailing spaces do not count here, though they may still be among the glyphs.
    double width = 0;
};

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}

struct Layout {
    std::vector<Line> lines;
    double maxWidth = 0;
    double height = 0;
};

// `lineHeight` is the step from one line to the next (before the leading); `lineBox` the room a
// line's glyphs fill, which differs from it when the glyphs were read at another scale.
Layout arrange(const std::vector<Glyph>& glyphs, const TextFormat& f, double lineHeight,
               double lineBox, double maxWidth, bool wrap) {
    // A pen moves along the line while newlines, single spaces and whole words are taken in turn.
    // When wrapping, a word that does not fit behind others starts a new line, and if it is too
    // wide even there it is split between letters.
    Layout out;
    double spacing = f.letterSpacing;
    auto advanceOf = [&](const Glyph& g) {
        return g.ch ? g.ch->xAdvance * g.scale + spacing : 0.0;
    };
    auto kernOf = [&](const Glyph* prev, const Glyph& g) {
        // Unequal scales mean that the two glyphs come from different fonts, and kerning pairs
        // hold within one font.
        if (!f.kerning || !prev || !g.ch || prev->scale != g.scale)
            return 0.0;
        return g.ch->kerning(prev->cp) * g.scale;
    };
    auto finish = [&](Line& line) {
        // Trailing spaces take no room in alignment.
        double w = 0;
        // The spacing after the last letter is left out as well: two glyphs of advance 10 with
        // letter spacing 2 stand at 0 and 12, so the width is 22, not 24.
        for (auto& [g, x] : line.glyphs)
            if (!isSpace(g.cp) && g.ch)
                w = std::max(w, x + g.ch->xAdvance * g.scale);
        line.width = w;
        out.lines.push_back(std::move(line));
        line = Line{};
    };

    Line line;
    double pen = 0;
    const Glyph* prev = nullptr;
    std::size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        if (g.cp == '\n') {
            // Two newlines in a row finish a line without glyphs, which still takes up its height.
            finish(line);
            pen = 0;
            prev = nullptr;
            ++i;
            continue;
        }
        // A space never breaks a line, even beyond the box; the next word decides.
        if (isSpace(g.cp)) {
            double k = kernOf(prev, g);
            line.glyphs.emplace_back(g, pen + k);
            pen += k + advanceOf(g);
            prev = &g;
            ++i;
            continue;
        }
        // A word: measure it whole, then place it on this line or the next.
        std::size_t end = i;
        while (end < glyphs.size() && glyphs[end].cp != '\n' && !isSpace(glyphs[end].cp))
            ++end;
        double wordWidth = 0;
        {
            const Glyph* p = nullptr;
            for (std::size_t k = i; k < end; ++k) {
                wordWidth += kernOf(p, glyphs[k]) + advanceOf(glyphs[k]);
                p = &glyphs[k];
            }
            // No spacing follows the last letter: three letters of 10 with spacing 2 measure 36 -
            // 2 = 34.
            wordWidth -= spacing;
        }
        bool lineHasWords = std::any_of(line.glyphs.begin(), line.glyphs.end(),
                                        [](auto& e) { return !isSpace(e.first.cp); });
        // With maxWidth 100 and the pen at 70, a word of 40 would end at 110 and so moves down. A
        // line without words is not broken here, as that would only leave an empty line above.
        if (wrap && lineHasWords && pen + wordWidth > maxWidth) {
            // Spaces before the break belong to no line.
            while (!line.glyphs.empty() && isSpace(line.glyphs.back().first.cp))
                line.glyphs.pop_back();
            finish(line);
            pen = 0;
            prev = nullptr;
        } else if (wrap && !lineHasWords && !line.glyphs.empty() && pen + wordWidth > maxWidth &&
                   !out.lines.empty()) {
            // The first line keeps its leading spaces, because out.lines is still empty there.
            line.glyphs.clear();  // leading spaces of a wrapped line
            pen = 0;
            prev = nullptr;
        }
        for (std::size_t k = i; k < end; ++k) {
            const Glyph& w = glyphs[k];
            double kern = kernOf(prev, w);
            // The drawn right edge is tested, not the advance, so the gap after a letter cannot
            // force a break.
            double right = pen + kern + (w.ch ? (w.ch->xOffset + w.ch->width) * w.scale : 0.0);
            // A word wider than the box breaks between letters.
            if (wrap && right > maxWidth && !line.glyphs.empty() && k > i) {
                finish(line);
                pen = 0;
                prev = nullptr;
                // The kerning was measured against a letter that now ends the line above. The
                // current letter is placed without another test, so a line takes at least one
                // letter however narrow the box is.
                kern = 0;
            }
            line.glyphs.emplace_back(w, pen + kern);
            pen += kern + advanceOf(w);
            prev = &w;
        }
        i = end;
    }
    // Also runs for empty text, which therefore counts as one line.
    finish(line);
    for (auto& l : out.lines)
        out.maxWidth = std::max(out.maxWidth, l.width);
    auto n = static_cast<double>(out.lines.size());
    // The last line counts with its glyph room instead of a full step: three lines with lineHeight
    // 20, leading 2 and lineBox 24 give 2 * 22 + 24 = 68.
    out.height = n > 0 ? (n - 1) * (lineHeight + f.leading) + lineBox : 0.0;
    return out;
}

}  // namespace

namespace {
// Font size above which auto-scaling halves instead of going down by 1.
constexpr double SHRINK_STEP_LIMIT = 4096;
}  // namespace

void TextField::recompose() const {
    if (!_dirty)
        return;
    // Cleared at the start, so a nested call while the children change returns at once instead of
    // recursing.
    _dirty = false;
    // The const getters lead here, yet batches have to be added and removed as children.
    auto* self = const_cast<TextField*>(this);

    // These two shared pointers keep the fonts alive while the glyphs below point into them.
    std::shared_ptr<BitmapFont> font = getCompositor(_format.font);
    std::shared_ptr<BitmapFont> sans = deviceFont();
    // Both may be null; then no glyphs are made and the layout is a single empty line of height 0.
    if (!font)
        font = sans;

    bool growW = _options.autoSize == TextFieldAutoSize::Horizontal ||
                 _options.autoSize == TextFieldAutoSize::BothDirections;
    bool growH = _options.autoSize == TextFieldAutoSize::Vertical ||
                 _options.autoSize == TextFieldAutoSize::BothDirections;
    // A box that grows sideways has no fixed width to wrap at.
    bool wrap = _options.wordWrap && !growW;
    std::u32string codePoints = decodeUtf8(_text);

    // A size of 0 or less means the font's own size, or 12 when there is no font.
    double size = _format.size > 0 ? _format.size : (font ? font->size() : 12.0);
    // Half of infinity is still infinity, so the shrinking loop below might never end.
    if (!std::isfinite(size))
        size = 12.0;
    Layout layout;
    double lineHeight = 0, lineBox = 0;
    for (;;) {
        std::vector<Glyph> glyphs;
        if (font) {
            // A font made for size 12 is drawn at scale 2 for text of size 24, and its line
            // measures grow alike.
            double scale = size / font->size();
            lineHeight = font->lineHeight() * scale;
            lineBox = font->glyphLineHeight() * scale;
            for (char32_t cp : codePoints) {
                // Dropping it makes "\r\n" a single line break.
                if (cp == '\r')
                    continue;
                Glyph g{cp, font->getChar(cp), scale, 0.0};
                if (!g.ch && cp != '\n' && sans && sans != font) {
                    // The device font stands in, sized like the text and sitting on its baseline.
                    double s = size / sans->size();
                    g = {cp, sans->getChar(cp), s,
                         font->glyphBaseline() * scale - sans->baseline() * s};
                }
                glyphs.push_back(g);
            }
        }
        layout = arrange(glyphs, _format, lineHeight, lineBox,
                         growW ? std::numeric_limits<double>::infinity() : _boxWidth, wrap);
        // The small tolerance lets text that exactly fills the box pass despite rounding. A side
        // that grows with the text counts as fitting.
        bool fits = (growW || layout.maxWidth <= _boxWidth + 1e-9) &&
                    (growH || layout.height <= _boxHeight + 1e-9);
        // Shrinking stops at a size of 1 or less even if the text is still too big, so the size
        // stays above 0: from 2.5 it goes to 1.5, then 0.5, and ends.
        if (!_options.autoScale || growW || growH || fits || size <= 1.0)
            break;
        // One point at a time is what the shrinking looks like at text sizes; far above them a
        // step of 1 would take forever (and changes nothing once the size is beyond 2^53).
        size = size > SHRINK_STEP_LIMIT ? std::max(SHRINK_STEP_LIMIT, size / 2) : size - 1.0;
    }
    _renderedSize = size;
    _numLines = static_cast<int>(layout.lines.size());
    // The box is fitted before the offsets are worked out, as alignment is measured against it.
    if (growW)
        _boxWidth = layout.maxWidth;
    if (growH)
        _boxHeight = layout.height;

    // The offset turns negative for text taller than the box: a layout of 30 centred in 20 starts
    // at -5 and sticks out evenly at both ends.
    double yOff = 0;
    if (_format.verticalAlign == VAlign::Center)
        yOff = (_boxHeight - layout.height) / 2.0;
    else if (_format.verticalAlign == VAlign::Bottom)
        yOff = _boxHeight - layout.height;

    // Glyph quads go into one batch per picture, reusing the batches of the previous layout.
    std::vector<std::shared_ptr<MeshBatch>> batches;
    for (auto& c : children())
        if (auto b = std::dynamic_pointer_cast<MeshBatch>(c))
            batches.push_back(b);
    // All are emptied up front, since the quads below are appended to whatever a batch holds.
    for (auto& b : batches)
        b->clear();
    std::vector<std::pair<const TextureData*, MeshBatch*>> used;
    auto batchFor = [&](const std::shared_ptr<Texture>& t) -> MeshBatch* {
        // Keyed by root picture, so glyphs from different regions of one atlas share a batch.
        for (auto& [root, b] : used)
            if (root == t->root().get())
                return b;
        std::shared_ptr<MeshBatch> b;
        if (used.size() < batches.size()) {
            // Batches are handed out by position, whichever picture they held before, so the
            // texture has to be set again below.
            b = batches[used.size()];
        } else {
            b = MeshBatch::create();
            b->setTouchable(false);
            self->addChild(b);
            batches.push_back(b);
        }
        b->setBatchable(_batchable);
        b->setTexture(t);
        used.emplace_back(t->root().get(), b.get());
        return b.get();
    };

    // The edges start inside out: the first glyph sets all four, and l > r at the end tells that
    // nothing was drawn.
    double l = std::numeric_limits<double>::max(), t = l, r = -l, btm = -l;
    auto rgb = _format.color;
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const Line& line = layout.lines[li];
        double xOff = 0;
        if (_format.horizontalAlign == HAlign::Center)
            xOff = (_boxWidth - line.width) / 2.0;
        else if (_format.horizontalAlign == HAlign::Right)
            xOff = _boxWidth - line.width;
        // The same step that arrange used for the height, so the last line ends where the layout
        // does.
        double lineY = yOff + static_cast<double>(li) * (lineHeight + _format.leading);
        for (auto& [g, penX] : line.glyphs) {
            // A glyph without a picture has already moved the pen in arrange and needs no quad.
            if (!g.ch || !g.ch->texture)
                continue;
            double gx = xOff + penX + g.ch->xOffset * g.scale;
            double gy = lineY + g.yShift + g.ch->yOffset * g.scale;
            double gw = g.ch->width * g.scale, gh = g.ch->height * g.scale;
            MeshBatch* b = batchFor(g.ch->texture);
            auto& v = b->mutableVertices();
            auto& idx = b->mutableIndices();
            // Keeps the indices within 16 bits: a batch takes 16383 glyphs (65532 vertices), and
            // further ones on that picture are not drawn.
            if (v.size() + 4 > static_cast<std::size_t>(MeshBatch::MAX_NUM_VERTICES))
                continue;
            auto base = static_cast<std::uint16_t>(v.size());
            const auto& tx = *g.ch->texture;
            Vertex q;
            q.r = color::red(rgb);
            q.g = color::green(rgb);
            q.b = color::blue(rgb);
            auto put = [&](double x, double y, float u, float vv) {
                q.x = static_cast<float>(x);
                q.y = static_cast<float>(y);
                q.u = u;
                q.v = vv;
                v.push_back(q);
            };
            // Top left, top right, bottom left, bottom right: the index pattern below depends on
            // this order.
            put(gx, gy, tx.u0(), tx.v0());
            put(gx + gw, gy, tx.u1(), tx.v0());
            put(gx, gy + gh, tx.u0(), tx.v1());
            put(gx + gw, gy + gh, tx.u1(), tx.v1());
            for (int k : {0, 1, 2, 1, 3, 2})
                idx.push_back(static_cast<std::uint16_t>(base + k));
            l = std::min(l, gx);
            t = std::min(t, gy);
            r = std::max(r, gx + gw);
            btm = std::max(btm, gy + gh);
        }
    }
    // Batches the new layout does not need go.
    for (std::size_t k = used.size(); k < batches.size(); ++k)
        self->removeChild(batches[k].get(), true);
    _textBounds = l <= r ? Rectangle::fromEdges(l, t, r, btm) : Rectangle{0, 0, 0, 0};
}

// 4. Geometry and tweens -----------------------------------------------------------------------
double TextField::width() const {
    recompose();
    return getBounds(parent()).width;
}

void TextField::setWidth(double value) {
    double s = std::abs(scaleX());
    // The value is in the parent's units and the box in the field's own: at scaleX 2, a width of
    // 100 makes the box 50 wide. A mirrored field counts with its positive scale, and a scale of 0
    // as 1 to avoid dividing by zero.
    _boxWidth = std::max(0.0, value / (s > 0 ? s : 1.0));
    invalidate();
}

double TextField::height() const {
    recompose();
    return getBounds(parent()).height;
}

void TextField::setHeight(double value) {
    double s = std::abs(scaleY());
    _boxHeight = std::max(0.0, value / (s > 0 ? s : 1.0));
    invalidate();
}

Rectangle TextField::textBounds() const {
    recompose();
    return _textBounds;
}

Rectangle TextField::getTextBounds(const DisplayObject* targetSpace) const {
    recompose();
    // Encloses the drawn glyph quads, whereas getBounds encloses the box.
    return getTransformationMatrix(targetSpace).transformRect(_textBounds);
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    recompose();
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _boxWidth, _boxHeight});
}

DisplayObject* TextField::hitTest(const Point& localPoint) {
    if (!visible() || !touchable() || isDisposed())
        return nullptr;
    // Auto-size may still have to change the box that the point is tested against.
    recompose();
    return Rectangle{0, 0, _boxWidth, _boxHeight}.contains(localPoint) ? this : nullptr;
}

double TextField::renderedFontSize() const {
    recompose();
    return _renderedSize;
}

int TextField::numLines() const {
    recompose();
    return _numLines;
}

bool TextField::getTweenProperty(std::string_view n, double& out) const {
    // Colour channels are tried first, and other names go on to the base class.
    if (const auto v = color::tweenChannel(_format.color, n)) {
        out = *v;
        return true;
    }
    return DisplayObjectContainer::getTweenProperty(n, out);
}

bool TextField::setTweenProperty(std::string_view n, double v) {
    if (const auto c = color::withTweenChannel(_format.color, n, v)) {
        // Going through setColor means that a tween step which leaves the colour unchanged costs
        // no new layout.
        setColor(*c);
        return true;
    }
    return DisplayObjectContainer::setTweenProperty(n, v);
}

}  // namespace platform::display
