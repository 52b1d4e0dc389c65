// gf_picture: renders one SVG to a full-size opaque picture (launch pictures, level backgrounds).
//   gf_picture --svg back1.svg --out assets/4x/backs/back1.jpg --width 2048 --height 1536
//   The format follows the output's extension (.jpg or .png).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Bitmap.h"

int main(int argc, char** argv) {
    std::string svg, out;
    // Width and height start at 0, and atoi() gives 0 for text without a number, so the check
    // after the loop catches both a missing and an unreadable size. Quality is optional and
    // matters only for JPEG.
    int width = 0, height = 0, quality = 88;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--svg")
            svg = v;
        else if (k == "--out")
            out = v;
        else if (k == "--width")
            width = std::atoi(v.c_str());
        else if (k == "--height")
            height = std::atoi(v.c_str());
        else if (k == "--quality")
            quality = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "gf_picture: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (svg.empty() || out.empty() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: gf_picture --svg S --out F --width W --height H\n");
        return 2;
    }
    try {
        // Rendering comes first, so an SVG that cannot be drawn fails before any folder is made.
        tools::atlas::Bitmap b = tools::atlas::renderSvgToSize(svg, width, height);
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        std::string ext = std::filesystem::path(out).extension().string();
        // The comparison is exact: whatever does not end in ".png" is written as JPEG.
        if (ext == ".png") {
            tools::atlas::savePng(b, out);
        } else {
            tools::atlas::saveJpeg(b, out, quality);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gf_picture: error: %s\n", e.what());
        // Clears a partly written picture, or one from an earlier run, so a failed run does not
        // leave a file that looks finished.
        std::filesystem::remove(out);
        return 1;
    }
    return 0;
}
