"""Art templates: each draws one picture into an svgkit.Doc from a few parameters.

A template is a function (doc, w, h, params) registered under its name with @template.
Sections: palette; plates and buttons; signs and icons; flags; dialog frame; board tiles and
cells; effects; level interface; figures and props; backgrounds.
"""
import math
import random
import re

from svgkit import (circle, ellipse, group, line, path, poly, polyline, rect, regular, shade,
                    star_points, text)

TEMPLATES = {}


def template(fn):
    TEMPLATES[fn.__name__] = fn
    return fn


def num(p, k, default):
    return float(p.get(k, default))


# --- palette ---------------------------------------------------------------------------------
NIGHT, NIGHT2, NIGHT3 = "#0e2356", "#1b4a9a", "#2f6fd0"
ICE, ICE2, ICE3 = "#bfe6ff", "#eaf8ff", "#7cc4f0"
GOLD, GOLD2 = "#ffd24a", "#c98a12"
RED, RED2 = "#e02f44", "#8e1020"
GREEN, GREEN2 = "#49c35a", "#1c7a2e"
WHITE, INK = "#ffffff", "#0b1838"
TILE_COLOURS = {1: ("#ff4d5e", "#a5101f"), 2: ("#ffe04a", "#c98a00"), 3: ("#5fd66b", "#17782a"),
                4: ("#4fb3ff", "#1247a8"), 5: ("#c27bff", "#5b1aa8"), 6: ("#ffa23a", "#c2480a")}


# --- plates and buttons ----------------------------------------------------------------------
@template
def solid(d, w, h, p):
    d.add(rect(0, 0, w, h, num(p, "r", 0), fill=p.get("color", "#000000"),
               opacity=num(p, "alpha", 1)))


@template
def vgrad(d, w, h, p):
    """Plain vertical gradient, for stretched backdrops."""
    stops = [(0, p.get("top", NIGHT)), (1, p.get("bottom", NIGHT2))]
    if p.get("cyclic") == "1":
        # Ends in its top colour, so copies stacked one above the other meet without a seam.
        stops = [(0, stops[0][1]), (0.5, stops[1][1]), (1, stops[0][1])]
    d.add(rect(0, 0, w, h, num(p, "r", 0), fill=d.linear(stops), opacity=num(p, "alpha", 1)))


@template
def plate(d, w, h, p):
    """Rounded plate with a rim and a soft top light."""
    r = num(p, "r", min(w, h) * 0.25)
    rim = p.get("rim", GOLD)
    rw = num(p, "rim_w", 6)
    top, bottom = p.get("top", NIGHT3), p.get("bottom", NIGHT)
    d.add(rect(1, 3, w - 2, h - 4, r, fill=shade(bottom, -0.5), opacity=0.5))
    d.add(rect(0, 0, w, h - 3, r, fill=rim))
    d.add(rect(rw, rw, w - 2 * rw, h - 3 - 2 * rw, max(0, r - rw),
               fill=d.linear([(0, top), (1, bottom)])))
    d.add(rect(rw * 2, rw * 1.6, w - 4 * rw, (h - 3) * 0.32, max(0, r - 2 * rw), fill=WHITE,
               opacity=0.22))


@template
def roundButton(d, w, h, p):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    top, bottom, rim = p.get("top", "#46b4ff"), p.get("bottom", "#1450b4"), p.get("rim", GOLD)
    d.add(circle(cx, cy + 2, r, fill=shade(bottom, -0.6), opacity=0.6))
    d.add(circle(cx, cy, r, fill=d.linear([(0, shade(rim, 0.4)), (1, shade(rim, -0.3))])))
    d.add(circle(cx, cy, r * 0.86, fill=d.radial([(0, top), (1, bottom)], cy=0.35, r=0.7)))
    d.add(ellipse(cx, cy - r * 0.42, r * 0.55, r * 0.26, fill=WHITE, opacity=0.28))


@template
def squareButton(d, w, h, p):
    plate(d, w, h, dict(p, r=p.get("r", w * 0.18), rim=p.get("rim", "#dfe8f5"),
                        top=p.get("top", "#5c86c7"), bottom=p.get("bottom", "#284b88")))


def _capsule_grad(d, h, top, bottom):
    return d.linear_abs([(0, shade(top, 0.35)), (0.45, top), (1, bottom)], 0, 0, 0, h)


@template
def capsule(d, w, h, p):
    """One slice of a three-slice button: part l (rounded left end), m (middle) or r."""
    part = p.get("part", "m")
    top, bottom, rim = p.get("top", "#ffb83a"), p.get("bottom", "#e0620a"), p.get("rim", WHITE)
    rw = num(p, "rim_w", 7)
    body_h = h - 8
    fill = _capsule_grad(d, body_h, top, bottom)
    shadow = shade(bottom, -0.55)
    rr = body_h / 2
    content = []
    if part == "m":
        content.append(rect(0, 8, w, body_h, 0, fill=shadow, opacity=0.55))
        content.append(rect(0, 0, w, body_h, 0, fill=rim))
        content.append(rect(0, rw, w, body_h - 2 * rw, 0, fill=fill))
        content.append(rect(0, rw + 4, w, body_h * 0.28, 0, fill=WHITE, opacity=0.25))
    else:
        # Drawn as the left end; the right end is its mirror.
        content.append(rect(0, 8, w + rr, body_h, rr, fill=shadow, opacity=0.55))
        content.append(rect(0, 0, w + rr, body_h, rr, fill=rim))
        content.append(rect(rw, rw, w + rr, body_h - 2 * rw, rr - rw, fill=fill))
        content.append(rect(rw + 10, rw + 4, w + rr, body_h * 0.28, body_h * 0.14, fill=WHITE,
                            opacity=0.25))
        if p.get("logo") == "fb":
            content = [group(content)]
    g = group(content, clip=d.clip(rect(0, 0, w, h)))
    if part == "r":
        g = group(g, transform="translate(%g,0) scale(-1,1)" % w)
    d.add(g)
    if p.get("logo") == "fb":
        s = body_h * 0.56
        x, y = w - rr - s / 2 - 6, (body_h - s) / 2
        d.add(rect(x, y, s, s, s * 0.2, fill=WHITE))
        d.add(text(x + s * 0.58, y + s * 0.92, "f", s * 0.95, fill=p.get("bottom", "#2d4f99")))


@template
def badge(d, w, h, p):
    """Round count badge."""
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    col = p.get("color", RED)
    d.add(circle(cx, cy, r, fill=WHITE))
    d.add(circle(cx, cy, r - 4, fill=d.radial([(0, shade(col, 0.3)), (1, col)], cy=0.3)))
    if p.get("glyph"):
        d.add(text(cx, cy + r * 0.42, p["glyph"], r * 1.2))


@template
def ribbonSlice(d, w, h, p):
    """Title band: part l / r are forked ribbon ends, m is the band."""
    part = p.get("part", "m")
    col, col2 = p.get("color", RED), p.get("dark", RED2)
    band_y, band_h = h * 0.08, h * 0.8
    if part == "m":
        d.add(rect(0, band_y, w, band_h, 0, fill=d.linear([(0, shade(col, 0.2)), (1, col2)])))
        d.add(rect(0, band_y + 6, w, 5, 0, fill=GOLD))
        d.add(rect(0, band_y + band_h - 11, w, 5, 0, fill=GOLD))
        return
    content = [
        poly([(0, h * 0.3), (w * 0.55, h * 0.3), (w * 0.55, h), (w * 0.22, h * 0.82), (0, h)],
             fill=col2),
        poly([(w * 0.3, band_y), (w, band_y), (w, band_y + band_h), (w * 0.3, band_y + band_h),
              (w * 0.42, band_y + band_h / 2)], fill=d.linear([(0, shade(col, 0.2)), (1, col2)])),
        rect(w * 0.36, band_y + 6, w * 0.64, 5, 0, fill=GOLD),
        rect(w * 0.36, band_y + band_h - 11, w * 0.64, 5, 0, fill=GOLD),
    ]
    g = group(content)
    if part == "r":
        g = group(g, transform="translate(%g,0) scale(-1,1)" % w)
    d.add(g)


# --- signs and icons -------------------------------------------------------------------------
def _sign(d, w, h, shapes, outline=INK, fill=WHITE, sw=None):
    sw = sw or w * 0.12
    d.add(group([s(outline, sw) for s in shapes]))
    d.add(group([s(fill, 0) for s in shapes]))


def _draw_icon(d, w, h, glyph, col):
    cx, cy = w / 2, h / 2
    u = w / 100.0
    k = dict(fill=col)

    out = []
    if glyph == "close":
        out.append(path("M%g,%g L%g,%g M%g,%g L%g,%g" % (25 * u, 25 * u, 75 * u, 75 * u, 75 * u,
                                                         25 * u, 25 * u, 75 * u),
                        stroke=col, sw=16 * u))
    elif glyph == "menu":  # house
        out.append(poly([(50 * u, 14 * u), (88 * u, 48 * u), (76 * u, 48 * u), (76 * u, 84 * u),
                         (24 * u, 84 * u), (24 * u, 48 * u), (12 * u, 48 * u)], **k))
    elif glyph == "restart":
        out.append(path("M%g,%g A%g,%g 0 1 0 %g,%g" % (72 * u, 30 * u, 30 * u, 30 * u, 80 * u,
                                                      55 * u), stroke=col, sw=13 * u))
        out.append(poly([(60 * u, 12 * u), (86 * u, 22 * u), (70 * u, 44 * u)], **k))
    elif glyph == "next":
        out.append(poly([(16 * u, 38 * u), (52 * u, 38 * u), (52 * u, 18 * u), (88 * u, 50 * u),
                         (52 * u, 82 * u), (52 * u, 62 * u), (16 * u, 62 * u)], **k))
    elif glyph == "pause":
        out.append(rect(24 * u, 18 * u, 18 * u, 64 * u, 5 * u, **k))
        out.append(rect(58 * u, 18 * u, 18 * u, 64 * u, 5 * u, **k))
    elif glyph == "play":
        out.append(poly([(30 * u, 16 * u), (84 * u, 50 * u), (30 * u, 84 * u)], **k))
    elif glyph in ("soundOn", "soundOff"):
        out.append(poly([(12 * u, 38 * u), (30 * u, 38 * u), (54 * u, 16 * u), (54 * u, 84 * u),
                         (30 * u, 62 * u), (12 * u, 62 * u)], **k))
        if glyph == "soundOn":
            out.append(path("M%g,%g Q%g,%g %g,%g" % (66 * u, 34 * u, 78 * u, 50 * u, 66 * u, 66 * u),
                            stroke=col, sw=9 * u))
            out.append(path("M%g,%g Q%g,%g %g,%g" % (76 * u, 22 * u, 98 * u, 50 * u, 76 * u, 78 * u),
                            stroke=col, sw=9 * u))
        else:
            out.append(path("M%g,%g L%g,%g M%g,%g L%g,%g" % (64 * u, 36 * u, 90 * u, 64 * u,
                                                             90 * u, 36 * u, 64 * u, 64 * u),
                            stroke=col, sw=10 * u))
    elif glyph in ("musicOn", "musicOff"):
        out.append(ellipse(32 * u, 74 * u, 16 * u, 12 * u, **k))
        out.append(ellipse(72 * u, 66 * u, 16 * u, 12 * u, **k))
        out.append(rect(40 * u, 18 * u, 8 * u, 58 * u, 0, **k))
        out.append(rect(80 * u, 12 * u, 8 * u, 56 * u, 0, **k))
        out.append(poly([(40 * u, 18 * u), (88 * u, 8 * u), (88 * u, 22 * u), (40 * u, 32 * u)], **k))
        if glyph == "musicOff":
            out.append(line(12 * u, 12 * u, 90 * u, 90 * u, col, 10 * u))
    elif glyph == "gear":
        pts = []
        for i in range(16):
            a = math.radians(i * 22.5)
            r = 44 * u if i % 2 == 0 else 34 * u
            for da in (-7, 7):
                pts.append((cx + r * math.cos(a + math.radians(da)),
                            cy + r * math.sin(a + math.radians(da))))
        out.append(poly(pts, **k))
        out.append(circle(cx, cy, 14 * u, fill=INK))
    elif glyph == "mail":
        out.append(rect(12 * u, 24 * u, 76 * u, 52 * u, 6 * u, **k))
        out.append(polyline([(14 * u, 28 * u), (50 * u, 56 * u), (86 * u, 28 * u)], stroke=INK,
                            sw=6 * u))
    elif glyph == "policy":
        out.append(path("M%g,%g L%g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
            50 * u, 10 * u, 86 * u, 24 * u, 86 * u, 48 * u, 84 * u, 78 * u, 50 * u, 92 * u,
            16 * u, 78 * u, 14 * u, 48 * u), **k))
        out.append(polyline([(34 * u, 50 * u), (46 * u, 62 * u), (68 * u, 38 * u)], stroke=INK,
                            sw=9 * u))
    elif glyph == "plus":
        out.append(rect(40 * u, 14 * u, 20 * u, 72 * u, 4 * u, **k))
        out.append(rect(14 * u, 40 * u, 72 * u, 20 * u, 4 * u, **k))
    elif glyph == "minus":
        out.append(rect(14 * u, 40 * u, 72 * u, 20 * u, 4 * u, **k))
    elif glyph == "check":
        out.append(polyline([(18 * u, 52 * u), (40 * u, 74 * u), (84 * u, 26 * u)], stroke=col,
                            sw=16 * u))
    elif glyph == "question":
        out.append(text(cx, 84 * u, "?", 88 * u, fill=col))
    elif glyph == "info":
        out.append(text(cx, 84 * u, "i", 84 * u, fill=col))
    elif glyph == "lock":
        out.append(path("M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g" % (30 * u, 48 * u, 34 * u, 20 * u,
                                                              20 * u, 70 * u, 34 * u, 48 * u),
                        stroke=col, sw=11 * u))
        out.append(rect(18 * u, 44 * u, 64 * u, 46 * u, 8 * u, **k))
        out.append(circle(50 * u, 64 * u, 7 * u, fill=INK))
    elif glyph == "apple":
        out.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            50 * u, 30 * u, 20 * u, 14 * u, 0, 50 * u, 30 * u, 90 * u, 42 * u, 98 * u, 58 * u,
            98 * u, 70 * u, 90 * u, 100 * u, 50 * u, 80 * u, 14 * u, 50 * u, 30 * u), **k))
        out.append(ellipse(58 * u, 12 * u, 8 * u, 14 * u, extra='transform="rotate(35 %g %g)"'
                           % (58 * u, 12 * u), **k))
    elif glyph == "video":
        out.append(rect(10 * u, 28 * u, 58 * u, 44 * u, 8 * u, **k))
        out.append(poly([(72 * u, 50 * u), (92 * u, 30 * u), (92 * u, 70 * u)], **k))
    elif glyph == "noads":
        out.append(text(cx, 64 * u, "AD", 40 * u, fill=col))
        out.append(circle(cx, cy, 40 * u, stroke=RED, sw=10 * u))
        out.append(line(22 * u, 22 * u, 78 * u, 78 * u, RED, 10 * u))
    elif glyph == "arrowUp":
        out.append(poly([(50 * u, 10 * u), (88 * u, 52 * u), (64 * u, 52 * u), (64 * u, 90 * u),
                         (36 * u, 90 * u), (36 * u, 52 * u), (12 * u, 52 * u)], **k))
    elif glyph == "wifi":
        for i, r in enumerate((20, 38, 56)):
            out.append(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r * u * 0.7, 80 * u - r * u * 0.7,
                                                          r * u, r * u, cx + r * u * 0.7,
                                                          80 * u - r * u * 0.7),
                            stroke=col, sw=9 * u))
        out.append(circle(cx, 82 * u, 7 * u, **k))
    else:
        raise ValueError("unknown glyph " + glyph)
    return out


@template
def icon(d, w, h, p):
    """A sign: white glyph with a dark outline (readable on any button)."""
    glyph = p["glyph"]
    col = p.get("color", WHITE)
    outline = p.get("outline", INK)
    sw = w * 0.1
    # Outline: the glyph drawn thicker in the outline colour, then the glyph itself.
    inner = _draw_icon(d, w, h, glyph, col)
    thick = []
    for s in _draw_icon(d, w, h, glyph, outline):
        if 'stroke="' in s:
            s = re.sub(r'stroke-width="([0-9.]+)"',
                       lambda m: 'stroke-width="%g"' % (float(m.group(1)) + sw), s)
            thick.append(s)
        else:
            thick.append(s.replace("/>", ' stroke="%s" stroke-width="%g" stroke-linejoin="round"/>'
                                   % (outline, sw)))
    d.add(group(thick, transform="translate(%g,%g) scale(%g)" % (w * 0.1, h * 0.1, 0.8)))
    d.add(group(inner, transform="translate(%g,%g) scale(%g)" % (w * 0.1, h * 0.1, 0.8)))


# --- flags -----------------------------------------------------------------------------------
@template
def flag(d, w, h, p):
    kind = p["kind"]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    clip = d.clip(circle(cx, cy, r))
    c = []

    def hb(cols):
        n = len(cols)
        for i, col in enumerate(cols):
            c.append(rect(0, h * i / n, w, h / n + 1, 0, fill=col))

    def vb(cols):
        n = len(cols)
        for i, col in enumerate(cols):
            c.append(rect(w * i / n, 0, w / n + 1, h, 0, fill=col))

    if kind == "US":
        hb(["#c8102e", WHITE] * 3 + ["#c8102e"])
        c.append(rect(0, 0, w * 0.5, h * 4 / 7, 0, fill="#1d3a8a"))
        for i in range(3):
            for j in range(2):
                c.extend([poly(star_points(w * (0.1 + 0.15 * i), h * (0.12 + 0.22 * j), 7, 3),
                               fill=WHITE)])
    elif kind == "GR":
        hb(["#111111", "#dd0000", "#ffce00"])
    elif kind == "FR":
        vb(["#1d4fa8", WHITE, "#e1261c"])
    elif kind == "SP":
        c.append(rect(0, 0, w, h, 0, fill="#c60b1e"))
        c.append(rect(0, h * 0.28, w, h * 0.44, 0, fill="#ffc400"))
    elif kind == "PT":
        c.append(rect(0, 0, w, h, 0, fill="#e4261c"))
        c.append(rect(0, 0, w * 0.42, h, 0, fill="#0a6a2e"))
        c.append(circle(w * 0.42, cy, r * 0.3, fill="#ffd500", stroke="#a56a00", sw=2))
    elif kind == "IT":
        vb(["#009246", WHITE, "#ce2b37"])
    elif kind == "NR":
        hb(["#ae1c28", WHITE, "#21468b"])
    elif kind == "UA":
        hb(["#0057b7", "#ffd700"])
    else:
        raise ValueError("unknown flag " + kind)
    c.append(ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.3, fill=WHITE, opacity=0.25))
    d.add(group(c, clip=clip))
    d.add(circle(cx, cy, r, stroke=WHITE, sw=5))


# --- dialog frame ----------------------------------------------------------------------------
# The panel: a night-blue rim, a gold line and an icy inside. Corners are R x R, edges R deep.
# The dialog panel: a dark outline, a frosty rim, a gold line and a deep-blue inside on which
# the dialogs' white texts read well. Corners are R x R, edges R deep.
DIALOG_STYLE = {"outline": NIGHT, "ol_w": "5", "rim": "#cfeaff", "rim_w": "13", "line": GOLD,
                "line_w": "6", "inner": "#12306b", "inner_op": "0.8", "fill": "#1f4f9a"}


def _panel_bands(p):
    """(colour, width, opacity) from the outside in, and the fill."""
    if "fill" not in p and "rim" not in p:
        p = dict(DIALOG_STYLE, **p)
    bands = []
    if p.get("outline"):
        bands.append((p["outline"], num(p, "ol_w", 4), 1))
    bands.append((p.get("rim", NIGHT2), num(p, "rim_w", 18), 1))
    bands.append((p.get("line", GOLD), num(p, "line_w", 6), 1))
    bands.append((p.get("inner", WHITE), 4, num(p, "inner_op", 0.7)))
    return bands, p.get("fill", "#d9f0ff")


@template
def panelPart(d, w, h, p):
    """part: corner (top-left), bcorner (bottom-left), top, bottom, side (left), centre.
    mirror=1 draws the right-hand counterpart."""
    part = p.get("part")
    bands, fill = _panel_bands(p)
    R = num(p, "R", 96)
    c = []
    if part == "centre":
        c.append(rect(0, 0, w, h, 0, fill=fill))
    elif part in ("top", "bottom", "side"):
        c.append(rect(0, 0, w, h, 0, fill=fill))
        at = 0
        for col, bw, op in bands:
            if part == "side":
                c.append(rect(at, 0, bw, h, 0, fill=col, opacity=op))
            else:
                c.append(rect(0, at, w, bw, 0, fill=col, opacity=op))
            at += bw
        if part == "bottom":
            c = [group(c, transform="translate(0,%g) scale(1,-1)" % h)]
    elif part in ("corner", "bcorner"):
        big = R * 2 + 40
        at = 0
        for col, bw, op in bands:
            # Each band is drawn over the fill of the next, so a translucent band keeps the
            # colour underneath it as the straight edges do.
            c.append(rect(at, at, big, big, max(0, R - at), fill=fill if op < 1 else col))
            if op < 1:
                c.append(rect(at, at, big, big, max(0, R - at), fill=col, opacity=op))
            at += bw
        c.append(rect(at, at, big, big, max(0, R - at), fill=fill))
        c = [group(c, clip=d.clip(rect(0, 0, w, h)))]
        if part == "bcorner":
            c = [group(c, transform="translate(0,%g) scale(1,-1)" % h)]
    else:
        raise ValueError("unknown panel part %s" % part)
    g = group(c)
    if p.get("mirror") == "1":
        g = group(g, transform="translate(%g,0) scale(-1,1)" % w)
    d.add(g)


@template
def ornament(d, w, h, p):
    """Holly leaves with baubles and a snowflake, for the title corners."""
    kind = p.get("kind", "left")
    cx, cy = w / 2, h / 2
    leaf = "M0,0 C%g,%g %g,%g %g,0 C%g,%g %g,%g 0,0 Z" % (w * 0.12, -w * 0.14, w * 0.3, -w * 0.12,
                                                          w * 0.42, w * 0.3, w * 0.12, w * 0.12,
                                                          w * 0.14)
    c = []
    for a in (200, 250, 320):
        c.append(path(leaf, fill=GREEN, stroke=GREEN2, sw=3,
                      extra='transform="translate(%g,%g) rotate(%g)"' % (cx, cy, a)))
    for dx, dy in ((-0.08, 0.02), (0.07, 0.06), (0.0, -0.08)):
        c.append(circle(cx + w * dx, cy + h * dy, w * 0.09, fill=RED, stroke=RED2, sw=3))
        c.append(circle(cx + w * dx - w * 0.03, cy + h * dy - w * 0.03, w * 0.025, fill=WHITE,
                        opacity=0.7))
    if kind == "right":
        c = [group(c, transform="translate(%g,0) scale(-1,1)" % w)]
    d.add(group(c))


@template
def icicles(d, w, h, p):
    rnd = random.Random(p.get("seed", "1"))
    n = int(num(p, "n", 5))
    pts = [(0, 0)]
    step = w / n
    for i in range(n):
        x0 = i * step
        depth = h * rnd.uniform(0.45, 1.0)
        pts += [(x0 + step * 0.1, h * 0.12), (x0 + step * 0.5, depth), (x0 + step * 0.9, h * 0.12)]
    pts.append((w, 0))
    d.add(poly(pts, fill=d.linear([(0, WHITE), (0.5, ICE), (1, ICE3, 0.7)]), stroke=WHITE, sw=2))
    d.add(rect(0, 0, w, h * 0.16, h * 0.08, fill=WHITE))


@template
def snowcap(d, w, h, p):
    pts = "M0,%g " % (h * 0.55)
    pts += "C%g,%g %g,%g %g,%g " % (w * 0.1, -h * 0.1, w * 0.4, 0, w * 0.5, h * 0.2)
    pts += "C%g,%g %g,%g %g,%g " % (w * 0.65, -h * 0.05, w * 0.95, 0, w, h * 0.5)
    pts += "C%g,%g %g,%g %g,%g " % (w * 0.9, h * 0.95, w * 0.75, h * 0.6, w * 0.62, h * 0.85)
    pts += "C%g,%g %g,%g %g,%g Z" % (w * 0.45, h * 1.05, w * 0.2, h * 0.7, 0, h * 0.55)
    d.add(path(pts, fill=d.linear([(0, WHITE), (1, "#d6ecfb")]), stroke="#a8cfea", sw=2))


# --- board tiles and cells -------------------------------------------------------------------
def tile_shape(kind, w, h):
    """Silhouette of tile colour `kind` as (element-maker, scale). Each colour its own shape."""
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.44
    if kind == 1:  # bauble: circle with a cap
        return lambda **k: circle(cx, cy + r * 0.08, r * 0.92, **k)
    if kind == 2:  # star
        return lambda **k: poly(star_points(cx, cy + r * 0.06, r * 1.05, r * 0.5), **k)
    if kind == 3:  # fir tree: triangle
        return lambda **k: poly([(cx, cy - r), (cx + r * 0.95, cy + r * 0.8),
                                 (cx - r * 0.95, cy + r * 0.8)], **k)
    if kind == 4:  # ice crystal: diamond
        return lambda **k: poly([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r),
                                 (cx - r * 0.8, cy)], **k)
    if kind == 5:  # gem: hexagon
        return lambda **k: poly(regular(cx, cy, r * 0.98, 6, rot=0), **k)
    if kind == 6:  # gift: rounded square
        return lambda **k: rect(cx - r * 0.82, cy - r * 0.78, r * 1.64, r * 1.64, r * 0.22, **k)
    raise ValueError("tile kind")


@template
def tile(d, w, h, p):
    kind = int(p["kind"])
    light, dark = TILE_COLOURS[kind]
    shape = tile_shape(kind, w, h)
    d.add(group(shape(fill="#000000"), transform="translate(0,5)", opacity=0.35))
    d.add(shape(fill=d.radial([(0, shade(light, 0.35)), (0.6, light), (1, dark)], cx=0.42,
                              cy=0.35, r=0.7), stroke=shade(dark, -0.3), sw=5))
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.44
    # A mark of its own inside each shape, a second cue beside the colour.
    if kind == 1:
        d.add(rect(cx - r * 0.2, cy - r * 0.98, r * 0.4, r * 0.24, 4, fill=GOLD, stroke=GOLD2,
                   sw=3))
        d.add(path("M%g,%g Q%g,%g %g,%g" % (cx - r * 0.6, cy + r * 0.1, cx, cy + r * 0.45,
                                            cx + r * 0.6, cy + r * 0.1), stroke=WHITE, sw=6,
                   opacity=0.7))
    elif kind == 2:
        d.add(circle(cx, cy + r * 0.06, r * 0.16, fill=WHITE, opacity=0.6))
    elif kind == 3:
        for dx, dy in ((-0.3, 0.45), (0.25, 0.2), (0, 0.55), (0.35, 0.6)):
            d.add(circle(cx + r * dx, cy + r * dy, r * 0.09, fill=GOLD))
    elif kind == 4:
        d.add(path("M%g,%g L%g,%g M%g,%g L%g,%g" % (cx, cy - r * 0.5, cx, cy + r * 0.5,
                                                    cx - r * 0.4, cy, cx + r * 0.4, cy),
                   stroke=WHITE, sw=6, opacity=0.8))
    elif kind == 5:
        d.add(poly(regular(cx, cy, r * 0.5, 6, rot=0), fill=WHITE, opacity=0.25))
    elif kind == 6:
        d.add(rect(cx - r * 0.12, cy - r * 0.78, r * 0.24, r * 1.64, 0, fill=RED))
        d.add(rect(cx - r * 0.82, cy - r * 0.12, r * 1.64, r * 0.24, 0, fill=RED))
    d.add(ellipse(cx - r * 0.25, cy - r * 0.42, r * 0.28, r * 0.14, fill=WHITE, opacity=0.55,
                  extra='transform="rotate(-25 %g %g)"' % (cx - r * 0.25, cy - r * 0.42)))


@template
def tileWhite(d, w, h, p):
    kind = int(p["kind"])
    shape = tile_shape(kind, w, h)
    d.add(group(shape(fill=WHITE), filt=d.blur(w * 0.03)))
    d.add(shape(fill=WHITE, opacity=0.9))


@template
def bomb(d, w, h, p):
    kind = int(p["kind"])
    cx, cy, r = w / 2, h / 2 + h * 0.06, min(w, h) * 0.36
    if kind == 1:
        d.add(path("M%g,%g Q%g,%g %g,%g" % (cx + r * 0.5, cy - r * 0.8, cx + r * 0.9, cy - r * 1.5,
                                            cx + r * 1.2, cy - r * 1.2), stroke="#8a5a2b", sw=8))
        d.add(poly(star_points(cx + r * 1.2, cy - r * 1.25, r * 0.35, r * 0.14, 8), fill=GOLD))
        d.add(circle(cx, cy, r, fill=d.radial([(0, "#5a6b8c"), (1, "#141c2e")], cx=0.35, cy=0.3),
                     stroke="#0a0f1c", sw=4))
        d.add(rect(cx + r * 0.2, cy - r * 1.02, r * 0.5, r * 0.34, 4, fill="#2a3348",
                   extra='transform="rotate(35 %g %g)"' % (cx + r * 0.45, cy - r * 0.85)))
        d.add(ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.15, fill=WHITE, opacity=0.5))
    elif kind == 2:
        d.add(circle(cx, cy - h * 0.06, r * 1.05, fill=d.radial([(0, "#ffe9a8"), (1, "#e07a00")],
                                                                cy=0.35), stroke="#8a3c00", sw=5))
        y = cy - h * 0.06
        for a in (0, 90, 180, 270):
            d.add(group(poly([(0, -r * 1.0), (r * 0.3, -r * 0.55), (r * 0.12, -r * 0.55),
                              (r * 0.12, -r * 0.15), (-r * 0.12, -r * 0.15), (-r * 0.12, -r * 0.55),
                              (-r * 0.3, -r * 0.55)], fill=WHITE, stroke="#8a3c00", sw=3),
                        transform="translate(%g,%g) rotate(%g)" % (cx, y, a)))
    else:
        y = cy - h * 0.06
        cols = ["#ff4d5e", "#ffe04a", "#5fd66b", "#4fb3ff", "#c27bff", "#ffa23a"]
        for i, col in enumerate(cols):
            a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
            d.add(path("M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z" % (
                cx, y, cx + r * 1.05 * math.cos(a0), y + r * 1.05 * math.sin(a0), r * 1.05,
                r * 1.05, cx + r * 1.05 * math.cos(a1), y + r * 1.05 * math.sin(a1)), fill=col))
        d.add(circle(cx, y, r * 1.05, stroke=WHITE, sw=6))
        d.add(circle(cx, y, r * 0.5, fill=d.radial([(0, WHITE), (1, "#d9e6ff")])))
        d.add(ellipse(cx - r * 0.35, y - r * 0.55, r * 0.3, r * 0.14, fill=WHITE, opacity=0.6))


@template
def cell(d, w, h, p):
    d.add(rect(0, 0, w, h, num(p, "r", 0), fill=p.get("color", NIGHT2),
               opacity=num(p, "alpha", 0.6)))
    if p.get("inner"):
        d.add(rect(6, 6, w - 12, h - 12, num(p, "r", 0), stroke=p["inner"], sw=3,
                   opacity=0.35))


@template
def iceLayer(d, w, h, p):
    level = int(num(p, "level", 1))
    rnd = random.Random(level * 7)
    base = "#bde8ff" if level == 1 else "#7fc2ef"
    d.add(rect(4, 4, w - 8, h - 8, 14, fill=d.linear([(0, shade(base, 0.4)), (1, base)]),
               opacity=0.82 if level == 1 else 0.92, stroke=WHITE, sw=4))
    for i in range(6 if level == 1 else 10):
        x1, y1 = rnd.uniform(16, w - 16), rnd.uniform(16, h - 16)
        x2, y2 = x1 + rnd.uniform(-40, 40), y1 + rnd.uniform(-40, 40)
        d.add(line(x1, y1, max(10, min(w - 10, x2)), max(10, min(h - 10, y2)), WHITE, 3,
                   opacity=0.6))
    if level == 2:
        # The second layer: a thicker inner slab, so two layers read apart from one.
        d.add(rect(18, 18, w - 36, h - 36, 10, fill="#4f9ad8", opacity=0.55, stroke=WHITE,
                   sw=5))
        d.add(poly(star_points(w / 2, h / 2, w * 0.22, w * 0.08, 6), fill=WHITE, opacity=0.6))


@template
def frameStrip(d, w, h, p):
    """Board frame: straight piece (vertical), outer corner or inner corner."""
    part = p.get("part", "straight")
    cols = [NIGHT, GOLD, "#fff3c4", GOLD2]
    bw = w / len(cols)
    if part == "straight":
        for i, c in enumerate(cols):
            d.add(rect(i * bw, 0, bw + 0.5, h, 0, fill=c))
    elif part == "outer":
        # Quarter ring round the board's corner: rings from the outside in.
        for i, c in enumerate(cols):
            r = w - i * bw
            d.add(path("M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z" % (w, h, w - r, h, r, r, w, h - r),
                       fill=c))
    else:
        # Inner corner, seen unturned: the hole's side of the frame is x = 0 along the bottom
        # half and the hole's corner is (0, h/2); the bands keep their distance from the hole,
        # round about that corner and straight beside it.
        cy = h / 2
        for i, c in enumerate(reversed(cols)):
            r = w - i * bw
            d.add(group([circle(0, cy, r, fill=c), rect(0, cy, r, h - cy, 0, fill=c)],
                        clip=d.clip(rect(0, 0, w, h))))


@template
def snowflake(d, w, h, p):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    col = p.get("color", WHITE)
    sw = num(p, "sw", r * 0.14)
    c = []
    for i in range(6):
        a = i * 60
        c.append(group([line(0, 0, 0, -r, col, sw),
                        line(0, -r * 0.55, r * 0.28, -r * 0.8, col, sw * 0.8),
                        line(0, -r * 0.55, -r * 0.28, -r * 0.8, col, sw * 0.8)],
                       transform="translate(%g,%g) rotate(%g)" % (cx, cy, a)))
    c.append(circle(cx, cy, r * 0.16, fill=col))
    if p.get("outline"):
        d.add(group([s.replace('stroke="%s"' % col, 'stroke="%s"' % p["outline"]) for s in c],
                    opacity=0.6, filt=d.blur(2)))
    d.add(group(c, opacity=num(p, "alpha", 1)))


@template
def chainPart(d, w, h, p):
    d.add(ellipse(w / 2, h / 2, w * 0.4, h * 0.44, stroke="#6c7a8c", sw=w * 0.2))
    d.add(ellipse(w / 2, h / 2, w * 0.4, h * 0.44, stroke="#d7dde6", sw=w * 0.1))
    if p.get("broken"):
        d.add(rect(w * 0.7, h * 0.4, w * 0.3, h * 0.2, 0, fill="#000000", opacity=0))


@template
def lockPlate(d, w, h, p):
    """A cell lock: chains across a cell with a padlock; level 2 crosses two chains."""
    level = int(num(p, "level", 1))
    cols = ("#6c7a8c", "#d7dde6")

    def chain(angle):
        links = []
        for i in range(-3, 4):
            links.append(ellipse(i * w * 0.16, 0, w * 0.1, w * 0.055, stroke=cols[0], sw=9))
            links.append(ellipse(i * w * 0.16, 0, w * 0.1, w * 0.055, stroke=cols[1], sw=4))
        return group(links, transform="translate(%g,%g) rotate(%g)" % (w / 2, h / 2, angle))

    d.add(chain(45))
    if level == 2:
        d.add(chain(-45))
    lx, ly = w / 2, h / 2
    d.add(path("M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g" % (lx - 18, ly, ly - 14, 18, 18, lx + 18,
                                                      ly - 14, ly), stroke="#4b5565", sw=9))
    d.add(rect(lx - 28, ly - 4, 56, 42, 8, fill=GOLD if level == 1 else "#c0c7d2",
               stroke=GOLD2 if level == 1 else "#5b6473", sw=4))
    d.add(circle(lx, ly + 16, 6, fill=INK))


@template
def shard(d, w, h, p):
    rnd = random.Random(p.get("seed", "1"))
    n = rnd.randint(4, 6)
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(n):
        a = i * 2 * math.pi / n + rnd.uniform(-0.3, 0.3)
        r = rnd.uniform(0.55, 1.0) * min(w, h) / 2 - 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    col = p.get("color", ICE)
    d.add(poly(pts, fill=d.linear([(0, WHITE), (1, col)]), stroke=WHITE, sw=2, opacity=0.95))


# --- effects ---------------------------------------------------------------------------------
@template
def glow(d, w, h, p):
    col = p.get("color", "#fff2b0")
    core = p.get("core", WHITE)
    d.add(ellipse(w / 2, h / 2, w / 2, h / 2, fill=d.radial([(0, core, 1), (0.3, col, 0.85),
                                                             (1, col, 0)]),
                  opacity=num(p, "alpha", 1)))
    rays = int(num(p, "rays", 0))
    for i in range(rays):
        a = i * 360.0 / rays
        d.add(group(poly([(0, 0), (-w * 0.04, -h * 0.46), (w * 0.04, -h * 0.46)], fill=col,
                         opacity=0.5), transform="translate(%g,%g) rotate(%g)" % (w / 2, h / 2, a)))


@template
def rays(d, w, h, p):
    col = p.get("color", "#fff5c0")
    n = int(num(p, "n", 16))
    r = min(w, h) / 2
    fill = d.radial([(0, col, 0.9), (1, col, 0)])
    for i in range(n):
        a0 = math.radians(i * 360.0 / n)
        a1 = math.radians(i * 360.0 / n + 180.0 / n)
        d.add(poly([(w / 2, h / 2), (w / 2 + r * math.cos(a0), h / 2 + r * math.sin(a0)),
                    (w / 2 + r * math.cos(a1), h / 2 + r * math.sin(a1))], fill=fill))


@template
def beam(d, w, h, p):
    """A light beam; orient v points up (pointed top), h runs left to right."""
    col = p.get("color", "#9fe0ff")
    if p.get("orient", "v") == "v":
        d.add(poly([(w / 2, 0), (w, h * 0.2), (w * 0.8, h), (w * 0.2, h), (0, h * 0.2)],
                   fill=d.linear([(0, WHITE), (0.3, col, 0.9), (1, col, 0)])))
        d.add(poly([(w / 2, 4), (w * 0.65, h * 0.2), (w * 0.55, h), (w * 0.45, h),
                    (w * 0.35, h * 0.2)], fill=WHITE, opacity=0.9))
    else:
        d.add(rect(0, 0, w, h, 0, fill=d.linear([(0, col, 0), (0.3, col, 0.9), (0.5, WHITE),
                                                 (0.7, col, 0.9), (1, col, 0)])))


@template
def burst(d, w, h, p):
    """Frame i of n of a ray burst: a ring of sparks that opens and fades."""
    i, n = int(p["i"]), int(p["n"])
    t = (i - 1) / max(1, n - 1)
    col = p.get("color", "#ffe38a")
    cx, cy = w / 2, h / 2
    R = (0.15 + 0.8 * t) * min(w, h) / 2
    op = 1.0 - 0.85 * t
    d.add(circle(cx, cy, R, stroke=col, sw=max(2, 18 * (1 - t)), opacity=op))
    d.add(circle(cx, cy, R * 0.6, fill=d.radial([(0, WHITE, op), (1, col, 0)])))
    for k in range(10):
        a = math.radians(k * 36 + 10 * i)
        d.add(poly(star_points(cx + R * math.cos(a), cy + R * math.sin(a), 14 * (1 - t) + 4,
                               5 * (1 - t) + 2, 4), fill=WHITE, opacity=op))


@template
def sparkle(d, w, h, p):
    col = p.get("color", WHITE)
    d.add(circle(w / 2, h / 2, w * 0.22, fill=d.radial([(0, col, 0.9), (1, col, 0)])))
    d.add(poly(star_points(w / 2, h / 2, w / 2 - 1, w * 0.06, 4), fill=col))
    d.add(poly(star_points(w / 2, h / 2, w * 0.3, w * 0.04, 4, rot=-45), fill=col, opacity=0.7))


@template
def forbidden(d, w, h, p):
    r = min(w, h) / 2 - 8
    d.add(circle(w / 2, h / 2, r, fill=WHITE, opacity=0.3, stroke="#e02f44", sw=14))
    d.add(line(w / 2 - r * 0.7, h / 2 - r * 0.7, w / 2 + r * 0.7, h / 2 + r * 0.7, "#e02f44", 14))


@template
def hammer(d, w, h, p):
    # Handle from lower right to the head at upper left.
    d.add(group([rect(-10, 0, 20, h * 0.62, 8, fill=d.linear([(0, "#c98a4a"), (1, "#7a4a1e")],
                                                             x2=1, y2=0), stroke="#4a2a0e",
                      sw=3)],
                transform="translate(%g,%g) rotate(-45)" % (w * 0.4, h * 0.4)))
    d.add(group([rect(-w * 0.22, -h * 0.12, w * 0.44, h * 0.24, 12,
                      fill=d.linear([(0, "#eaf2ff"), (1, "#7b8aa6")]), stroke="#2d3850", sw=4),
                 rect(-w * 0.24, -h * 0.14, w * 0.08, h * 0.28, 4, fill=RED),
                 rect(w * 0.16, -h * 0.14, w * 0.08, h * 0.28, 4, fill=RED)],
                transform="translate(%g,%g) rotate(-45)" % (w * 0.34, h * 0.34)))


@template
def clock(d, w, h, p):
    cx, cy, r = w / 2, h / 2 + h * 0.04, min(w, h) * 0.4
    for dx in (-0.6, 0.6):
        d.add(circle(cx + r * dx, cy - r * 0.95, r * 0.26, fill=p.get("bell", RED),
                     stroke=INK, sw=4))
    d.add(circle(cx, cy, r, fill=p.get("rim", "#2f8de0"), stroke=INK, sw=5))
    d.add(circle(cx, cy, r * 0.78, fill=WHITE))
    for k in range(12):
        a = math.radians(k * 30)
        d.add(line(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a),
                   cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a), INK, 4))
    d.add(line(cx, cy, cx, cy - r * 0.55, INK, 7))
    d.add(line(cx, cy, cx + r * 0.38, cy + r * 0.1, INK, 7))
    d.add(circle(cx, cy, r * 0.08, fill=RED))
    if p.get("plus"):
        d.add(circle(cx + r * 0.8, cy + r * 0.7, r * 0.34, fill=GREEN, stroke=WHITE, sw=4))
        d.add(text(cx + r * 0.8, cy + r * 0.88, "+", r * 0.5))


@template
def star(d, w, h, p):
    on = p.get("on", "1") == "1"
    cx, cy, r = w / 2, h / 2 + h * 0.03, min(w, h) / 2 - 4
    if on:
        d.add(poly(star_points(cx, cy, r, r * 0.5), fill=d.radial([(0, "#fff6b8"), (0.6, GOLD),
                                                                   (1, "#e08a00")], cy=0.4),
                   stroke="#a35d00", sw=max(3, r * 0.07)))
        d.add(poly(star_points(cx, cy - r * 0.05, r * 0.5, r * 0.24), fill=WHITE, opacity=0.35))
    else:
        d.add(poly(star_points(cx, cy, r, r * 0.5), fill="#5c6b86", stroke="#2c3650",
                   sw=max(3, r * 0.07), opacity=0.9))


@template
def arrowTip(d, w, h, p):
    col = p.get("color", GOLD)
    d.add(poly([(0, h * 0.3), (w * 0.6, h * 0.3), (w * 0.6, 0), (w, h / 2), (w * 0.6, h),
                (w * 0.6, h * 0.7), (0, h * 0.7)], fill=col, stroke=INK, sw=4))


@template
def bar(d, w, h, p):
    """Slice of a horizontal bar: part l (rounded left end) or m. With glass=1 only the rim,
    a faint sheen and the highlight: a cover that shows what lies under it."""
    part = p.get("part", "m")
    col, rim = p.get("color", "#39b54a"), p.get("rim")
    if p.get("glass") == "1":
        edge = rim or WHITE
        rr = h / 2
        if part == "m":
            d.add(rect(0, 0, w, h, 0, fill=col, opacity=0.12))
            d.add(rect(0, 0, w, 5, 0, fill=edge))
            d.add(rect(0, h - 5, w, 5, 0, fill=edge))
            d.add(rect(0, h * 0.18, w, h * 0.2, 0, fill=WHITE, opacity=0.45))
        else:
            inner = [rect(2.5, 2.5, w + rr, h - 5, rr - 2.5, fill=col, opacity=0.12,
                          stroke=edge, sw=5),
                     rect(rr * 0.5, h * 0.18, w + rr, h * 0.2, h * 0.1, fill=WHITE,
                          opacity=0.45)]
            d.add(group(inner, clip=d.clip(rect(0, 0, w, h))))
        return
    fill = d.linear([(0, shade(col, 0.4)), (0.5, col), (1, shade(col, -0.35))])
    rr = h / 2
    if part == "m":
        if rim:
            d.add(rect(0, 0, w, h, 0, fill=rim))
            d.add(rect(0, 5, w, h - 10, 0, fill=fill))
        else:
            d.add(rect(0, 0, w, h, 0, fill=fill))
        d.add(rect(0, h * 0.18, w, h * 0.2, 0, fill=WHITE, opacity=0.3))
    else:
        inner = []
        if rim:
            inner.append(rect(0, 0, w + rr, h, rr, fill=rim))
            inner.append(rect(5, 5, w + rr, h - 10, rr - 5, fill=fill))
        else:
            inner.append(rect(0, 0, w + rr, h, rr, fill=fill))
        inner.append(rect(rr * 0.5, h * 0.18, w + rr, h * 0.2, h * 0.1, fill=WHITE, opacity=0.3))
        d.add(group(inner, clip=d.clip(rect(0, 0, w, h))))


# --- figures and props -----------------------------------------------------------------------
@template
def chest(d, w, h, p):
    col = {"gold": "#ffcf3a", "silver": "#d5dde8", "bronze": "#e08a4a", "copper": "#b5653a"}[
        p.get("metal", "gold")]
    open_ = p.get("open") == "1"
    body = "#8a4a1e"
    d.add(rect(w * 0.08, h * 0.45, w * 0.84, h * 0.5, 10, fill=d.linear([(0, "#b8692e"), (1, body)]),
               stroke="#4a2208", sw=5))
    if open_:
        d.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (w * 0.1, h * 0.45, w * 0.2, h * 0.08,
                                                      w * 0.8, h * 0.08, w * 0.9, h * 0.45),
                   fill="#6b3512", stroke="#4a2208", sw=5))
        d.add(ellipse(w * 0.5, h * 0.46, w * 0.36, h * 0.1, fill=d.radial([(0, WHITE), (1, GOLD)])))
    else:
        d.add(path("M%g,%g Q%g,%g %g,%g L%g,%g Z" % (w * 0.08, h * 0.48, w * 0.5, h * 0.02,
                                                     w * 0.92, h * 0.48, w * 0.08, h * 0.48),
                   fill=d.linear([(0, "#c87a3a"), (1, "#8a4a1e")]), stroke="#4a2208", sw=5))
    for x in (0.22, 0.72):
        d.add(rect(w * x, h * 0.28 if not open_ else h * 0.45, w * 0.08, h * 0.67 if not open_ else
                   h * 0.5, 3, fill=col, stroke=shade(col, -0.5), sw=3))
    d.add(rect(w * 0.42, h * 0.42, w * 0.16, h * 0.18, 4, fill=col, stroke=shade(col, -0.5), sw=3))


@template
def key(d, w, h, p):
    col = p.get("color", GOLD)
    d.add(circle(w / 2, h * 0.24, w * 0.3, stroke=shade(col, -0.4), sw=w * 0.18))
    d.add(circle(w / 2, h * 0.24, w * 0.3, stroke=col, sw=w * 0.1))
    d.add(rect(w * 0.43, h * 0.42, w * 0.14, h * 0.54, 4, fill=col, stroke=shade(col, -0.4), sw=3))
    d.add(rect(w * 0.57, h * 0.74, w * 0.2, h * 0.07, 2, fill=col, stroke=shade(col, -0.4), sw=3))
    d.add(rect(w * 0.57, h * 0.86, w * 0.16, h * 0.07, 2, fill=col, stroke=shade(col, -0.4), sw=3))


@template
def face(d, w, h, p):
    """Round face: mood sad / neutral / happy / santa."""
    mood = p.get("mood", "happy")
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    if mood == "santa":
        d.add(circle(cx, cy + r * 0.1, r * 0.8, fill="#ffd2b0", stroke="#6b3a1e", sw=3))
        d.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (cx - r * 0.8, cy + r * 0.1, cx, cy + r * 1.3,
                                                           cx + r * 0.8, cy + r * 0.1, cx, cy + r * 0.5,
                                                           cx - r * 0.8, cy + r * 0.1), fill=WHITE,
                   stroke="#c9d6e3", sw=2))
        d.add(path("M%g,%g Q%g,%g %g,%g Z" % (cx - r * 0.85, cy - r * 0.2, cx, cy - r * 1.6,
                                              cx + r * 0.85, cy - r * 0.2), fill=RED))
        d.add(rect(cx - r * 0.9, cy - r * 0.32, r * 1.8, r * 0.28, r * 0.14, fill=WHITE))
        d.add(circle(cx + r * 0.5, cy - r * 0.95, r * 0.18, fill=WHITE))
        for dx in (-0.3, 0.3):
            d.add(circle(cx + r * dx, cy + r * 0.1, r * 0.09, fill=INK))
        d.add(circle(cx, cy + r * 0.3, r * 0.13, fill="#f08a7a"))
        return
    col = {"sad": "#7fb6ff", "neutral": "#ffd45a", "happy": "#7be07f"}[mood]
    d.add(circle(cx, cy, r, fill=d.radial([(0, shade(col, 0.4)), (1, col)], cy=0.35),
                 stroke=shade(col, -0.5), sw=5))
    for dx in (-0.35, 0.35):
        d.add(ellipse(cx + r * dx, cy - r * 0.2, r * 0.11, r * 0.16, fill=INK))
    if mood == "sad":
        d.add(path("M%g,%g Q%g,%g %g,%g" % (cx - r * 0.4, cy + r * 0.5, cx, cy + r * 0.15,
                                            cx + r * 0.4, cy + r * 0.5), stroke=INK, sw=r * 0.1))
    elif mood == "neutral":
        d.add(line(cx - r * 0.35, cy + r * 0.4, cx + r * 0.35, cy + r * 0.4, INK, r * 0.1))
    else:
        d.add(path("M%g,%g Q%g,%g %g,%g" % (cx - r * 0.45, cy + r * 0.25, cx, cy + r * 0.75,
                                            cx + r * 0.45, cy + r * 0.25), stroke=INK, sw=r * 0.1))


@template
def figure(d, w, h, p):
    """Scene figures: santa, deer, snowman, snail, pig, trophy."""
    kind = p["kind"]
    cx = w / 2
    if kind == "santa":
        d.add(ellipse(cx, h * 0.95, w * 0.36, h * 0.04, fill="#000000", opacity=0.25))
        d.add(path("M%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (
            w * 0.14, h * 0.95, w * 0.12, h * 0.5, cx, h * 0.42, cx, h * 0.42, w * 0.88, h * 0.5,
            w * 0.86, h * 0.95), fill=d.linear([(0, "#f04050"), (1, "#a0101e")])))
        d.add(rect(w * 0.14, h * 0.68, w * 0.72, h * 0.07, 6, fill=INK))
        d.add(rect(w * 0.44, h * 0.67, w * 0.12, h * 0.09, 3, fill=GOLD))
        d.add(rect(w * 0.12, h * 0.88, w * 0.76, h * 0.07, 10, fill=WHITE))
        d.add(circle(cx, h * 0.32, w * 0.2, fill="#ffd2b0"))
        d.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (w * 0.28, h * 0.34, cx, h * 0.72,
                                                           w * 0.72, h * 0.34, cx, h * 0.44,
                                                           w * 0.28, h * 0.34), fill=WHITE))
        d.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (w * 0.28, h * 0.26, w * 0.6, h * 0.0,
                                                           w * 0.86, h * 0.12, w * 0.6, h * 0.12,
                                                           w * 0.72, h * 0.26), fill=RED))
        d.add(rect(w * 0.26, h * 0.22, w * 0.48, h * 0.06, 8, fill=WHITE))
        d.add(circle(w * 0.86, h * 0.12, w * 0.05, fill=WHITE))
        for dx in (-0.07, 0.07):
            d.add(circle(cx + w * dx, h * 0.31, w * 0.022, fill=INK))
        d.add(circle(cx, h * 0.35, w * 0.03, fill="#f08a7a"))
    elif kind == "deer":
        brown, dark = "#a0662e", "#5c3410"
        d.add(ellipse(cx, h * 0.95, w * 0.36, h * 0.04, fill="#000000", opacity=0.25))
        for x in (0.3, 0.42, 0.6, 0.72):
            d.add(rect(w * x, h * 0.62, w * 0.07, h * 0.32, 4, fill=dark))
        d.add(ellipse(w * 0.5, h * 0.6, w * 0.3, h * 0.14, fill=brown))
        d.add(rect(w * 0.2, h * 0.32, w * 0.12, h * 0.3, 6, fill=brown,
                   extra='transform="rotate(15 %g %g)"' % (w * 0.26, h * 0.47)))
        d.add(ellipse(w * 0.24, h * 0.3, w * 0.12, h * 0.09, fill=brown))
        d.add(circle(w * 0.13, h * 0.32, w * 0.04, fill=RED))
        d.add(circle(w * 0.24, h * 0.27, w * 0.02, fill=INK))
        for sgn in (-1, 1):
            d.add(polyline([(w * 0.26, h * 0.22), (w * (0.26 + 0.06 * sgn), h * 0.08),
                            (w * (0.26 + 0.12 * sgn), h * 0.04)], stroke=dark, sw=6))
            d.add(line(w * (0.26 + 0.04 * sgn), h * 0.14, w * (0.26 + 0.1 * sgn), h * 0.12, dark, 5))
        d.add(rect(w * 0.2, h * 0.44, w * 0.14, h * 0.05, 4, fill=GOLD))
    elif kind == "snowman":
        d.add(ellipse(cx, h * 0.95, w * 0.36, h * 0.04, fill="#000000", opacity=0.2))
        for cy, r in ((0.75, 0.32), (0.45, 0.23), (0.2, 0.16)):
            d.add(circle(cx, h * cy, w * r, fill=d.radial([(0, WHITE), (1, "#cfe6f7")], cy=0.3),
                         stroke="#9cc3e0", sw=3))
        d.add(rect(w * 0.3, h * 0.28, w * 0.4, h * 0.06, 6, fill=RED))
        d.add(rect(w * 0.55, h * 0.3, w * 0.08, h * 0.16, 4, fill=RED))
        d.add(poly([(cx, h * 0.2), (cx + w * 0.18, h * 0.22), (cx, h * 0.235)], fill="#ff8a1e"))
        for dx in (-0.06, 0.06):
            d.add(circle(cx + w * dx, h * 0.17, w * 0.022, fill=INK))
        for y in (0.42, 0.5, 0.58):
            d.add(circle(cx, h * y, w * 0.02, fill=INK))
        d.add(rect(w * 0.34, h * 0.0, w * 0.32, h * 0.06, 3, fill=INK))
        d.add(rect(w * 0.38, h * 0.0, w * 0.24, h * 0.02, 3, fill=INK))
        d.add(rect(w * 0.26, h * 0.055, w * 0.48, h * 0.03, 3, fill=INK))
    elif kind == "snail":
        d.add(ellipse(cx, h * 0.92, w * 0.42, h * 0.05, fill="#000000", opacity=0.2))
        d.add(path("M%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (
            w * 0.05, h * 0.9, w * 0.05, h * 0.5, w * 0.2, h * 0.45, w * 0.25, h * 0.8, w * 0.6,
            h * 0.82, w * 0.95, h * 0.9), fill="#9be07a", stroke="#3f8a2a", sw=4))
        d.add(circle(w * 0.58, h * 0.55, w * 0.3, fill=d.radial([(0, "#ffd07a"), (1, "#e0782a")]),
                     stroke="#8a3c10", sw=5))
        d.add(path("M%g,%g m-%g,0 a%g,%g 0 1 1 %g,%g a%g,%g 0 1 1 -%g,0" % (
            w * 0.58, h * 0.55, w * 0.12, w * 0.12, w * 0.12, w * 0.2, 0, w * 0.08, w * 0.08,
            w * 0.1), stroke="#8a3c10", sw=5))
        d.add(circle(w * 0.14, h * 0.52, w * 0.04, fill=WHITE, stroke=INK, sw=2))
        d.add(circle(w * 0.15, h * 0.52, w * 0.018, fill=INK))
        d.add(line(w * 0.12, h * 0.48, w * 0.06, h * 0.3, "#3f8a2a", 5))
        d.add(circle(w * 0.06, h * 0.3, w * 0.025, fill="#3f8a2a"))
        d.add(rect(w * 0.35, h * 0.22, w * 0.46, h * 0.06, 5, fill=RED))
    elif kind == "pig":
        pink, dark = "#ffb5c8", "#c2577a"
        if p.get("gold") == "1":
            pink, dark = "#ffd45a", "#b57a00"
        d.add(ellipse(cx, h * 0.93, w * 0.4, h * 0.05, fill="#000000", opacity=0.2))
        for x in (0.25, 0.65):
            d.add(rect(w * x, h * 0.7, w * 0.1, h * 0.22, 5, fill=dark))
        d.add(ellipse(cx, h * 0.56, w * 0.44, h * 0.34, fill=d.radial([(0, shade(pink, 0.3)),
                                                                       (1, pink)], cy=0.3),
                      stroke=dark, sw=5))
        d.add(rect(w * 0.38, h * 0.2, w * 0.24, h * 0.05, 3, fill=INK))
        d.add(poly([(w * 0.22, h * 0.32), (w * 0.3, h * 0.14), (w * 0.38, h * 0.3)], fill=pink,
                   stroke=dark, sw=4))
        d.add(ellipse(w * 0.1, h * 0.56, w * 0.08, h * 0.1, fill=shade(pink, -0.1), stroke=dark,
                      sw=4))
        d.add(circle(w * 0.3, h * 0.45, w * 0.025, fill=INK))
        d.add(ellipse(cx, h * 0.3, w * 0.16, h * 0.04, fill=INK, opacity=0.8))
    elif kind == "trophy":
        d.add(path("M%g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
            w * 0.2, h * 0.1, w * 0.8, h * 0.1, w * 0.8, h * 0.55, cx, h * 0.6, w * 0.2, h * 0.55,
            w * 0.2, h * 0.1), fill=d.linear([(0, "#fff0a0"), (1, "#e0a000")]), stroke=GOLD2,
            sw=5))
        d.add(rect(w * 0.44, h * 0.58, w * 0.12, h * 0.18, 0, fill=GOLD2))
        d.add(rect(w * 0.28, h * 0.76, w * 0.44, h * 0.14, 6, fill=NIGHT2, stroke=GOLD, sw=4))
        d.add(poly(star_points(cx, h * 0.32, w * 0.14, w * 0.06), fill=WHITE))
    else:
        raise ValueError("unknown figure " + kind)


@template
def bulb(d, w, h, p):
    col = p.get("color", GOLD)
    d.add(rect(w * 0.35, 0, w * 0.3, h * 0.2, 3, fill="#3a4a5c"))
    d.add(ellipse(w / 2, h * 0.58, w * 0.42, h * 0.4, fill=d.radial([(0, WHITE), (0.5, col),
                                                                     (1, shade(col, -0.3))],
                                                                    cy=0.4)))


@template
def pennant(d, w, h, p):
    col = p.get("color", RED)
    d.add(poly([(0, 0), (w, 0), (w / 2, h)], fill=col, stroke=shade(col, -0.4), sw=3))
    d.add(poly(star_points(w / 2, h * 0.32, w * 0.16, w * 0.07), fill=WHITE, opacity=0.8))


@template
def rope(d, w, h, p):
    d.add(path("M0,%g Q%g,%g %g,%g" % (h * 0.2, w / 2, h * 1.6, w, h * 0.2), stroke="#3b2a1a",
               sw=num(p, "sw", 6)))


@template
def title(d, w, h, p):
    """The game's title as drawn letters (no font file is needed at run time)."""
    s = p.get("text", "GLIMMERFALL").replace("_", " ")
    size = num(p, "size", h * 0.5)
    y = num(p, "y", h * 0.62)
    d.add(text(w / 2, y + 8, s, size, fill=INK, stroke=INK, sw=size * 0.22))
    d.add(text(w / 2, y, s, size, fill=d.linear([(0, "#fff6c0"), (0.5, GOLD), (1, "#e07a00")]),
               stroke=NIGHT, sw=size * 0.12))
    if p.get("sub"):
        sub = p["sub"].replace("_", " ")
        ss = size * 0.55
        d.add(text(w / 2, y + ss * 1.3, sub, ss, fill=WHITE, stroke=RED2, sw=ss * 0.2))
    for x, yy, r in ((0.08, 0.2, 30), (0.93, 0.25, 24), (0.5, 0.08, 18)):
        d.add(group(poly(star_points(0, 0, r, r * 0.4, 6), fill=WHITE, opacity=0.9),
                    transform="translate(%g,%g)" % (w * x, h * yy)))


@template
def house(d, w, h, p):
    """A floor of a tall winter house: wall, windows with warm light, a snowy ledge."""
    wall = p.get("wall", "#6a3f7a")
    d.add(rect(0, 0, w, h, 0, fill=d.linear([(0, shade(wall, 0.15)), (1, shade(wall, -0.2))])))
    n = int(num(p, "windows", 2))
    for i in range(n):
        x = w * (i + 0.5) / n
        d.add(rect(x - w * 0.12, h * 0.2, w * 0.24, h * 0.45, 14, fill=GOLD, stroke="#3a2010",
                   sw=8))
        d.add(line(x, h * 0.2, x, h * 0.65, "#3a2010", 6))
        d.add(line(x - w * 0.12, h * 0.42, x + w * 0.12, h * 0.42, "#3a2010", 6))
    d.add(rect(-10, h - 40, w + 20, 40, 20, fill=WHITE))


# --- backgrounds -----------------------------------------------------------------------------
@template
def scene(d, w, h, p):
    """A winter night: sky, stars, hills, fir trees; `variant` changes colours and layout."""
    v = int(num(p, "variant", 1))
    rnd = random.Random(v * 31)
    skies = {1: ("#0b1d4a", "#2a5fb5"), 2: ("#1a1240", "#5a3a9a"), 3: ("#062a3a", "#1f7a8c"),
             4: ("#0e2356", "#3a78c8")}
    top, bottom = skies.get(v, skies[1])
    d.add(rect(0, 0, w, h, 0, fill=d.linear([(0, top), (1, bottom)])))
    # The sky light is drawn relative to the picture's height so that every aspect keeps it.
    d.add(ellipse(w * 0.5, h * 0.35, h * 0.9, h * 0.5, fill=d.radial([(0, "#9fd8ff", 0.35),
                                                                      (1, "#9fd8ff", 0)])))
    for i in range(int(w * h / 9000)):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.6)
        d.add(circle(x, y, rnd.uniform(1.2, 3.2), fill=WHITE, opacity=rnd.uniform(0.4, 1)))
    if v != 4:
        d.add(circle(w * (0.8 if v != 2 else 0.2), h * 0.16, h * 0.07, fill="#fffbe6",
                     opacity=0.95))
    for layer, (col, base, amp) in enumerate((("#a9cdf0", 0.68, 0.08), ("#d7ecfb", 0.78, 0.06),
                                              ("#ffffff", 0.88, 0.04))):
        pts = [(0, h)]
        steps = 12
        for k in range(steps + 1):
            pts.append((w * k / steps, h * (base + amp * math.sin(k * 1.3 + v + layer))))
        pts.append((w, h))
        d.add(poly(pts, fill=col))
        if layer < 2:
            for k in range(int(w / 260) + 2):
                x = rnd.uniform(0, w)
                y = h * (base + amp * math.sin(x / w * steps * 1.3 + v + layer)) + 10
                s = h * rnd.uniform(0.06, 0.11) * (1 + layer * 0.4)
                tree = [(x, y - s * 1.6), (x + s * 0.6, y), (x - s * 0.6, y)]
                d.add(poly(tree, fill="#1f6b4a" if layer == 0 else "#17563a"))
                d.add(poly([(x, y - s * 1.6), (x + s * 0.3, y - s * 0.8), (x - s * 0.3,
                                                                           y - s * 0.8)],
                           fill=WHITE, opacity=0.85))
    if p.get("logo"):
        title(d, w, h, {"text": p["logo"], "size": h * 0.12, "y": h * 0.42,
                        "sub": p.get("sub", "")})


@template
def playButton(d, w, h, p):
    """The main menu's big play button: a green capsule with a play sign."""
    r = (h - 10) / 2
    d.add(rect(0, 10, w, h - 10, r, fill="#0b3a16", opacity=0.5))
    d.add(rect(0, 0, w, h - 10, r, fill=WHITE))
    d.add(rect(8, 8, w - 16, h - 26, r - 8,
               fill=d.linear([(0, "#8df07a"), (0.5, "#3bb54a"), (1, "#17782a")])))
    d.add(rect(30, 16, w - 60, (h - 26) * 0.35, r * 0.5, fill=WHITE, opacity=0.28))
    cx, cy = w / 2, (h - 10) / 2
    s = h * 0.28
    d.add(poly([(cx - s * 0.7, cy - s), (cx + s, cy), (cx - s * 0.7, cy + s)], fill=WHITE,
               stroke="#17782a", sw=8))


# --- level map -------------------------------------------------------------------------------
@template
def levelButton(d, w, h, p):
    """A level on the map: a round ornament; locked grey with a lock, next glowing gold."""
    state = p.get("state", "done")
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
    cols = {"done": ("#6ec8ff", "#1450b4", WHITE), "next": ("#fff2a0", "#e09a00", WHITE),
            "locked": ("#c9d0da", "#6b7482", "#e3e7ec")}[state]
    if state == "next":
        d.add(circle(cx, cy, r + 4, fill=d.radial([(0.6, GOLD, 0.8), (1, GOLD, 0)])))
    d.add(circle(cx, cy + 4, r * 0.9, fill="#000000", opacity=0.3))
    d.add(circle(cx, cy, r * 0.9, fill=cols[2]))
    d.add(circle(cx, cy, r * 0.8, fill=d.radial([(0, cols[0]), (1, cols[1])], cy=0.35, r=0.7)))
    d.add(ellipse(cx, cy - r * 0.4, r * 0.5, r * 0.22, fill=WHITE, opacity=0.35))
    if state == "locked":
        for s in _draw_icon(d, r, r, "lock", "#8a93a0"):
            d.add(group(s, transform="translate(%g,%g)" % (cx - r / 2, cy - r / 2)))


@template
def digit(d, w, h, p):
    ch = p["ch"]
    size = h * 0.95
    d.add(text(w / 2, h * 0.86, ch, size, fill=WHITE, stroke=INK, sw=size * 0.16))
    d.add(text(w / 2, h * 0.86, ch, size, fill=WHITE))


@template
def mapIcon(d, w, h, p):
    """Base of a square map icon with its own sign."""
    kind = p.get("kind", "shop")
    col = {"fb": ("#5f86d8", "#2d4f99"), "shop": ("#ffb83a", "#e0620a"),
           "deal": ("#6fe07a", "#1c8a30"), "gift": ("#ff6070", "#a5101f"),
           "event": ("#c27bff", "#5b1aa8")}[kind]
    plate(d, w, h, {"r": str(w * 0.22), "top": col[0], "bottom": col[1], "rim": WHITE,
                    "rim_w": "8"})
    s = w * 0.6
    ox, oy = (w - s) / 2, (h - s) / 2 - 4
    if kind == "fb":
        d.add(text(w / 2, h * 0.78, "f", h * 0.75, fill=WHITE))
    elif kind == "shop":
        inner = svgdoc_group(chest, s, s * 0.8, {"metal": "gold"}, d)
        d.add(group(inner, transform="translate(%g,%g)" % (ox, oy + s * 0.1)))
    elif kind == "gift":
        inner = svgdoc_group(tile, s, s, {"kind": "6"}, d)
        d.add(group(inner, transform="translate(%g,%g)" % (ox, oy)))
    elif kind == "event":
        inner = svgdoc_group(face, s, s, {"mood": "santa"}, d)
        d.add(group(inner, transform="translate(%g,%g)" % (ox, oy)))


def svgdoc_group(fn, w, h, params, into):
    """Draws another template into a group of `into` (sharing its paint servers)."""
    saved = into.body
    into.body = []
    fn(into, w, h, params)
    out = into.body
    into.body = saved
    return out


@template
def wall(d, w, h, p):
    col = p.get("color", "#7a4a8c")
    # Shaded towards both sides, so the stretched wall reads as a round tower.
    d.add(rect(0, 0, w, h, 0, fill=d.linear([(0, shade(col, -0.35)), (0.35, shade(col, 0.1)),
                                             (0.7, col), (1, shade(col, -0.4))], x2=1, y2=0)))


@template
def window(d, w, h, p):
    d.add(rect(0, 0, w, h, w * 0.45, fill="#3a2010"))
    d.add(rect(8, 8, w - 16, h - 16, w * 0.4, fill=d.linear([(0, "#fff3b0"), (1, "#ffb43a")])))
    d.add(line(w / 2, 8, w / 2, h - 8, "#3a2010", 7))
    d.add(line(8, h * 0.55, w - 8, h * 0.55, "#3a2010", 7))
    d.add(rect(-4, h - 22, w + 8, 22, 10, fill=WHITE))


@template
def wreath(d, w, h, p):
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.36
    d.add(circle(cx, cy, r, stroke=GREEN2, sw=r * 0.5))
    d.add(circle(cx, cy, r, stroke=GREEN, sw=r * 0.3))
    for k in range(8):
        a = math.radians(k * 45)
        d.add(circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.12, fill=RED))
    d.add(poly([(cx, cy + r), (cx - r * 0.4, cy + r * 1.3), (cx + r * 0.4, cy + r * 1.3)],
               fill=RED))


@template
def lantern(d, w, h, p):
    cx = w / 2
    d.add(rect(cx - 6, 0, 12, h * 0.6, 4, fill="#2b2f3a"))
    d.add(rect(cx - w * 0.35, h * 0.55, w * 0.7, h * 0.06, 6, fill="#2b2f3a"))
    d.add(rect(cx - w * 0.28, h * 0.6, w * 0.56, h * 0.3, 10,
               fill=d.radial([(0, WHITE), (0.5, "#ffd86a"), (1, "#e09a00")])))
    d.add(poly([(cx - w * 0.4, h * 0.6), (cx, h * 0.5), (cx + w * 0.4, h * 0.6)], fill="#2b2f3a"))
    d.add(rect(cx - w * 0.32, h * 0.9, w * 0.64, h * 0.05, 6, fill="#2b2f3a"))
    d.add(rect(cx - w * 0.45, h * 0.48, w * 0.9, h * 0.05, 10, fill=WHITE))


@template
def snowGround(d, w, h, p):
    d.add(path("M0,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g L%g,%g L0,%g Z" % (
        h * 0.3, w * 0.2, h * 0.05, w * 0.35, h * 0.4, w * 0.55, h * 0.25, w * 0.75, h * 0.1,
        w * 0.9, h * 0.35, w, h * 0.25, w, h, h), fill=d.linear([(0, WHITE), (1, "#cfe6f7")])))


# --- events: competition avatars and league badges, level-up chest ----------------------------
AVATAR_COLOURS = ["#ff7a85", "#ffd45a", "#7be07f", "#6ec8ff", "#c79bff", "#ffa95a", "#5fd6c8",
                  "#f08ad8", "#a0b4ff", "#b8e05a"]


@template
def avatarBack(d, w, h, p):
    i = int(p["i"])
    col = AVATAR_COLOURS[i % len(AVATAR_COLOURS)]
    col2 = AVATAR_COLOURS[(i * 3 + 1) % len(AVATAR_COLOURS)]
    d.add(rect(0, 0, w, h, w * 0.2, fill=d.linear([(0, shade(col, 0.3)), (1, col)])))
    rnd = random.Random(i)
    kind = i % 3
    for k in range(6):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if kind == 0:
            d.add(circle(x, y, rnd.uniform(6, 16), fill=col2, opacity=0.5))
        elif kind == 1:
            d.add(group(poly(star_points(0, 0, 12, 5), fill=WHITE, opacity=0.45),
                        transform="translate(%g,%g)" % (x, y)))
        else:
            d.add(line(x - 12, y - 12, x + 12, y + 12, col2, 6, opacity=0.5))


@template
def avatarFace(d, w, h, p):
    """One of twenty cheerful faces: skin, eyes, mouth and a hat vary with i."""
    i = int(p["i"])
    rnd = random.Random(i * 13 + 5)
    cx, cy, r = w / 2, h / 2 + h * 0.06, min(w, h) * 0.36
    skins = ["#ffd2b0", "#f2b48a", "#c68a5c", "#8d5a3a", "#ffe0c8", "#e8b090"]
    skin = skins[i % len(skins)]
    d.add(circle(cx, cy, r, fill=skin, stroke=shade(skin, -0.45), sw=3))
    ey = cy - r * 0.1
    style = i % 4
    for dx in (-0.38, 0.38):
        if style == 3:
            d.add(path("M%g,%g Q%g,%g %g,%g" % (cx + r * dx - r * 0.14, ey, cx + r * dx, ey - r * 0.16,
                                                cx + r * dx + r * 0.14, ey), stroke=INK, sw=4))
        else:
            d.add(circle(cx + r * dx, ey, r * 0.1, fill=INK))
            d.add(circle(cx + r * dx + r * 0.03, ey - r * 0.03, r * 0.035, fill=WHITE))
    d.add(path("M%g,%g Q%g,%g %g,%g" % (cx - r * 0.35, cy + r * 0.3, cx, cy + r * (0.55 + 0.1 * style),
                                        cx + r * 0.35, cy + r * 0.3), stroke=INK, sw=4))
    d.add(circle(cx - r * 0.55, cy + r * 0.2, r * 0.12, fill="#ff8a8a", opacity=0.5))
    d.add(circle(cx + r * 0.55, cy + r * 0.2, r * 0.12, fill="#ff8a8a", opacity=0.5))
    hat = (i // 4) % 5
    hc = AVATAR_COLOURS[(i * 7) % len(AVATAR_COLOURS)]
    if hat == 0:  # bobble hat
        d.add(path("M%g,%g Q%g,%g %g,%g Z" % (cx - r, cy - r * 0.35, cx, cy - r * 1.7, cx + r,
                                              cy - r * 0.35), fill=hc))
        d.add(rect(cx - r * 1.02, cy - r * 0.5, r * 2.04, r * 0.26, r * 0.12, fill=WHITE))
        d.add(circle(cx, cy - r * 1.3, r * 0.2, fill=WHITE))
    elif hat == 1:  # ear muffs
        d.add(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r, cy, r, r * 1.1, cx + r, cy), stroke=hc,
                   sw=6))
        for dx in (-1, 1):
            d.add(circle(cx + r * dx, cy, r * 0.3, fill=hc))
    elif hat == 2:  # hair
        d.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (cx - r, cy - r * 0.1, cx - r * 0.8,
                                                           cy - r * 1.3, cx, cy - r * 1.05, cx + r,
                                                           cy - r * 1.3, cx + r, cy - r * 0.1),
                   fill=["#3a2010", "#d9a040", "#8a3a1a", "#1a1a1a"][i % 4]))
    elif hat == 3:  # crown
        d.add(poly([(cx - r * 0.7, cy - r * 0.7), (cx - r * 0.7, cy - r * 1.3), (cx - r * 0.35,
                    cy - r * 1.0), (cx, cy - r * 1.4), (cx + r * 0.35, cy - r * 1.0), (cx + r * 0.7,
                    cy - r * 1.3), (cx + r * 0.7, cy - r * 0.7)], fill=GOLD, stroke=GOLD2, sw=3))
    else:  # antlers
        for sgn in (-1, 1):
            d.add(polyline([(cx + sgn * r * 0.4, cy - r * 0.8), (cx + sgn * r * 0.6, cy - r * 1.4),
                            (cx + sgn * r * 0.9, cy - r * 1.5)], stroke="#7a4a1e", sw=6))
    _ = rnd


@template
def leagueBadge(d, w, h, p):
    """A league shield: metal bronze / silver / gold, one or two stars."""
    metal = {"bronze": ("#ffc08a", "#a0582a"), "silver": ("#f3f6fa", "#8a96a8"),
             "gold": ("#fff2a0", "#d08a00")}[p.get("metal", "gold")]
    stars = int(num(p, "stars", 1))
    cx = w / 2
    shield = "M%g,%g L%g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
        w * 0.1, h * 0.12, cx, h * 0.02, w * 0.9, h * 0.12, w * 0.9, h * 0.7, cx, h * 0.98, w * 0.1,
        h * 0.7, w * 0.1, h * 0.12)
    d.add(path(shield, fill=d.linear([(0, metal[0]), (1, metal[1])]), stroke=shade(metal[1], -0.4),
               sw=w * 0.04))
    d.add(path(shield, fill=NIGHT2, extra='transform="translate(%g,%g) scale(0.72)"'
               % (w * 0.14, h * 0.12)))
    if stars == 1:
        d.add(poly(star_points(cx, h * 0.46, w * 0.2, w * 0.09), fill=metal[0]))
    else:
        for dx in (-0.14, 0.14):
            d.add(poly(star_points(cx + w * dx, h * 0.46, w * 0.14, w * 0.06), fill=metal[0]))


@template
def wing(d, w, h, p):
    pts = "M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        w, h * 0.7, w * 0.7, h * 0.1, w * 0.2, 0, 0, h * 0.15, w * 0.15, h * 0.35, w * 0.1, h * 0.55,
        w * 0.3, h * 0.7, w * 0.5, h * 0.95, w * 0.8, h, w, h * 0.7)
    d.add(path(pts, fill=d.linear([(0, WHITE), (1, "#cfe6f7")]), stroke="#8fb8d8", sw=3))
    for k in range(3):
        d.add(path("M%g,%g Q%g,%g %g,%g" % (w * 0.9, h * 0.7, w * (0.5 - k * 0.12), h * (0.3 + k * 0.15),
                                            w * (0.15 + k * 0.1), h * (0.25 + k * 0.2)),
                   stroke="#a8cfea", sw=3))


@template
def gateHex(d, w, h, p):
    """A flat-topped hexagon filling its box: the screen gate's tiles (columns 3/4 of the width
    apart, rows one height apart) meet edge to edge without gaps."""
    pts = [(0, h / 2), (w / 4, 0), (w * 3 / 4, 0), (w, h / 2), (w * 3 / 4, h), (w / 4, h)]
    d.add(poly(pts, fill=d.radial([(0, "#2f6fd0"), (1, "#0e2356")], r=0.6), stroke="#ffd24a",
               sw=4))
    inner = [(w / 2 + (x - w / 2) * 0.8, h / 2 + (y - h / 2) * 0.8) for x, y in pts]
    d.add(poly(inner, stroke="#7cc4f0", sw=3, opacity=0.6))
    flake = svgdoc_group(snowflake, w * 0.42, w * 0.42, {"color": "#bfe6ff"}, d)
    d.add(group(flake, transform="translate(%g,%g)" % (w * 0.29, h / 2 - w * 0.21), opacity=0.8))


@template
def appIcon(d, w, h, p):
    """The game's icon: a golden star tile on a night-blue rounded square with snow."""
    d.add(rect(0, 0, w, h, w * 0.2, fill=d.linear([(0, "#2f6fd0"), (1, "#0b1d4a")])))
    for x, y, r in ((0.18, 0.2, 0.05), (0.82, 0.16, 0.04), (0.78, 0.8, 0.05), (0.2, 0.78, 0.035)):
        flake = svgdoc_group(snowflake, w * r * 2, w * r * 2, {"color": "#bfe6ff"}, d)
        d.add(group(flake, transform="translate(%g,%g)" % (w * (x - r), h * (y - r))))
    inner = svgdoc_group(tile, w * 0.7, h * 0.7, {"kind": "2"}, d)
    d.add(group(inner, transform="translate(%g,%g)" % (w * 0.15, h * 0.13)))


@template
def frameRing(d, w, h, p):
    """An open frame (rounded square) laid over a picture: only its border is drawn."""
    col = p.get("color", GOLD)
    r = num(p, "r", w * 0.22)
    sw = num(p, "sw", 10)
    d.add(rect(sw / 2, sw / 2, w - sw, h - sw, r, stroke=shade(col, -0.45), sw=sw + 4))
    d.add(rect(sw / 2, sw / 2, w - sw, h - sw, r, stroke=col, sw=sw))
    d.add(rect(sw / 2 + 1, sw / 2 + 1, w - sw - 2, (h - sw) * 0.5, r, stroke=WHITE, sw=2,
               opacity=0.6))
