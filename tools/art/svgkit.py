"""Small helpers that write SVG text: documents, gradients, shapes.

Sections: document; paint servers; shapes; colour helpers.
"""
import math

# --- document -------------------------------------------------------------------------------


class Doc:
    """One SVG document of a fixed size in design units (scale factor 4)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix="g"):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" '
                'viewBox="0 0 %g %g"><defs>%s</defs>%s</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body)))

    # --- paint servers ----------------------------------------------------------------------

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("l")
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s'
                         '</linearGradient>' % (gid, x1, y1, x2, y2, _stops(stops)))
        return "url(#%s)" % gid

    def linear_abs(self, stops, x1, y1, x2, y2):
        gid = self.uid("l")
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" '
                         'y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, _stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("r")
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g" fx="%g" fy="%g">%s'
                         '</radialGradient>' % (gid, cx, cy, r, cx if fx is None else fx,
                                                cy if fy is None else fy, _stops(stops)))
        return "url(#%s)" % gid

    def blur(self, dev):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, dev))
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (off, col, op))
    return "".join(out)


# --- shapes ---------------------------------------------------------------------------------


def attrs(fill=None, stroke=None, sw=None, opacity=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"'
                 % (stroke, sw or 1))
    if opacity is not None:
        a.append('opacity="%g"' % opacity)
    if extra:
        a.append(extra)
    return " ".join(a)


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, r, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def poly(points, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%g,%g" % p for p in points), attrs(**kw))


def polyline(points, **kw):
    return '<polyline points="%s" %s/>' % (" ".join("%g,%g" % p for p in points), attrs(**kw))


def line(x1, y1, x2, y2, stroke, sw, opacity=None):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" '
            'stroke-linecap="round"%s/>' % (x1, y1, x2, y2, stroke, sw,
                                           '' if opacity is None else ' opacity="%g"' % opacity))


def group(content, transform=None, opacity=None, filt=None, clip=None):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if opacity is not None:
        a += ' opacity="%g"' % opacity
    if filt:
        a += ' filter="%s"' % filt
    if clip:
        a += ' clip-path="%s"' % clip
    return "<g%s>%s</g>" % (a, "".join(content) if isinstance(content, list) else content)


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def text(x, y, s, size, fill="#ffffff", anchor="middle", weight="bold", stroke=None, sw=0):
    st = ' stroke="%s" stroke-width="%g" paint-order="stroke"' % (stroke, sw) if stroke else ""
    return ('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="%g" font-weight="%s" '
            'text-anchor="%s" fill="%s"%s>%s</text>' % (x, y, size, weight, anchor, fill, st, s))


# --- colour helpers -------------------------------------------------------------------------


def shade(col, f):
    """Lighter (f > 0) or darker (f < 0) version of a #RRGGBB colour."""
    r, g, b = int(col[1:3], 16), int(col[3:5], 16), int(col[5:7], 16)
    if f >= 0:
        r, g, b = [int(c + (255 - c) * f) for c in (r, g, b)]
    else:
        r, g, b = [int(c * (1 + f)) for c in (r, g, b)]
    return "#%02x%02x%02x" % (r, g, b)
