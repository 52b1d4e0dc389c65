/*
 * Carries pictures between files, cairo surfaces and Bitmap's pixel array, and trims, crops and
 * halves them in memory. Pixels are 32-bit words in cairo's ARGB32 form, with alpha in the top
 * byte and colours premultiplied by it. SVG drawing goes through openSvg() and renderInto(), and
 * both it and PNG loading end in fromSurface(). File and drawing failures reported here are thrown
 * with the path in front.
 */
#include "Bitmap.h"

#include <cairo.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tools::atlas {

namespace {

// Drops the GObject reference, so a handle is also released when a later step throws.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

HandlePtr openSvg(const std::string& path) {
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!h) {
        // The text is copied before the GError that owns it is freed.
        std::string msg = error ? error->message : "unreadable";
        if (error) {
            g_error_free(error);
        }
        throw std::runtime_error(path + ": broken SVG: " + msg);
    }
    return HandlePtr(h);
}

// Copies an image surface of 4 bytes a pixel into a Bitmap. The caller still owns the surface and
// must destroy it.
Bitmap fromSurface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        // Copied row by row because cairo's stride may be larger than w * 4, while the Bitmap's
        // rows follow each other without gaps.
        std::memcpy(&b.pixels[size_t(y) * size_t(w)], data + size_t(y) * size_t(stride),
                    size_t(w) * 4);
    }
    return b;
}

// The viewport is in document units and the context's scale turns it into pixels, so sx and sy may
// differ and stretch the drawing.
Bitmap renderInto(RsvgHandle* h, const std::string& path, int w, int hgt, double sx, double sy,
                  double docW, double docH) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, sx, sy);
    RsvgRectangle viewport{0, 0, docW, docH};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &error);
    // Destroyed before the result is examined, so both outcomes release the context.
    cairo_destroy(cr);
    if (!ok) {
        std::string msg = error ? error->message : "cannot draw";
        if (error) {
            g_error_free(error);
        }
        cairo_surface_destroy(s);
        throw std::runtime_error(path + ": broken SVG: " + msg);
    }
    Bitmap b = fromSurface(s);
    cairo_surface_destroy(s);
    return b;
}

}  // namespace

void svgSize(const std::string& path, double& width, double& height) {
    HandlePtr h = openSvg(path);
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &width, &height) || width <= 0 ||
        height <= 0) {
        throw std::runtime_error(path + ": SVG has no width and height");
    }
}

Bitmap renderSvg(const std::string& path, double scale) {
    HandlePtr h = openSvg(path);
    double w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &hgt) || w <= 0 || hgt <= 0) {
        throw std::runtime_error(path + ": SVG has no width and height");
    }
    // Rounds up so that a partly covered last pixel is kept: 50.5 gives 51. Subtracting 1e-6 keeps
    // floating-point noise such as 50.0000001 from adding an empty column, and a tiny drawing
    // still gets one pixel.
    int pw = std::max(1, int(std::ceil(w * scale - 1e-6)));
    int ph = std::max(1, int(std::ceil(hgt * scale - 1e-6)));
    return renderInto(h.get(), path, pw, ph, scale, scale, w, hgt);
}

// Fills exactly the requested size without keeping the proportions: a 100 x 50 drawing at 200 x
// 200 is scaled by 2 across and 4 down.
Bitmap renderSvgToSize(const std::string& path, int width, int height) {
    HandlePtr h = openSvg(path);
    double w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &hgt) || w <= 0 || hgt <= 0) {
        throw std::runtime_error(path + ": SVG has no width and height");
    }
    return renderInto(h.get(), path, width, height, width / w, height / hgt, w, hgt);
}

Bitmap loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the status of the surface it returns, not a null pointer, and
    // that surface is destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error(path + ": cannot read PNG");
    }
    // A PNG without alpha loads in another format whose top byte is not alpha. Painting it on an
    // ARGB32 surface gives real alpha values, which opaqueBounds() reads.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_t* conv =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                       cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(conv);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = conv;
    }
    Bitmap b = fromSurface(s);
    cairo_surface_destroy(s);
    return b;
}

void savePng(const Bitmap& bitmap, const std::string& path) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty after, or it
    // may use stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < bitmap.height; ++y) {
        std::memcpy(data + size_t(y) * size_t(stride), &bitmap.pixels[size_t(y) * bitmap.width],
                    size_t(bitmap.width) * 4);
    }
    cairo_surface_mark_dirty(s);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(path + ": cannot write PNG");
    }
}

void saveJpeg(const Bitmap& bitmap, const std::string& path, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        throw std::runtime_error(path + ": cannot write JPEG");
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(bitmap.width);
    cinfo.image_height = JDIMENSION(bitmap.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space and reset the quality, so this call belongs
    // between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(bitmap.width) * 3);
    // libjpeg advances next_scanline with every row written, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < bitmap.width; ++x) {
            // Pictures are opaque; a stray transparent pixel is laid on black.
            uint32_t p = bitmap.at(x, y);
            row[size_t(x) * 3 + 0] = (p >> 16) & 0xFF;
            row[size_t(x) * 3 + 1] = (p >> 8) & 0xFF;
            row[size_t(x) * 3 + 2] = p & 0xFF;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing writes out what is still buffered, so a full disk may only show here.
    if (std::fclose(f) != 0) {
        throw std::runtime_error(path + ": cannot write JPEG");
    }
}

// Finds the smallest box around all pixels whose alpha is not zero, however faint. Both edges are
// inclusive, hence the + 1: columns 3 to 7 give a width of 5.
TrimBox opaqueBounds(const Bitmap& bitmap) {
    int minX = bitmap.width, minY = bitmap.height, maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if ((bitmap.at(x, y) >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // A fully transparent picture keeps one pixel, so that later steps never meet an empty size.
    if (maxX < 0) {
        return {0, 0, 1, 1};
    }
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The box must not start at negative coordinates. Where it reaches past the right or bottom edge,
// the output pixels keep their initial value.
Bitmap crop(const Bitmap& bitmap, const TrimBox& box) {
    Bitmap out(box.width, box.height);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            int sx = box.x + x, sy = box.y + y;
            if (sx < bitmap.width && sy < bitmap.height) {
                out.at(x, y) = bitmap.at(sx, sy);
            }
        }
    }
    return out;
}

Bitmap halve(const Bitmap& bitmap) {
    // Rounds odd sizes up: 5 x 3 becomes 3 x 2.
    Bitmap out((bitmap.width + 1) / 2, (bitmap.height + 1) / 2);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = x * 2 + dx, sy = y * 2 + dy;
                    // Pixels outside count as transparent black, because the sum is still divided
                    // by 4.
                    if (sx >= bitmap.width || sy >= bitmap.height) {
                        continue;
                    }
                    uint32_t p = bitmap.at(sx, sy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += (p >> (c * 8)) & 0xFF;
                    }
                }
            }
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 2 rounds to the nearest value: a sum of 6 gives 2. The largest sum, 1020,
                // gives 255, so no channel spills into the next.
                v |= ((sum[c] + 2) / 4) << (c * 8);
            }
            out.at(x, y) = v;
        }
    }
    return out;
}

}  // namespace tools::atlas
