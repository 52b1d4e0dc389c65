// gf_font: bakes the bitmap font described by a font description file.
//   gf_font --config za_dod_main.font --xml out.xml --sheet4 sheet4x.png --sheet2 sheet2x.png
//           [--sample sample.png]   lines of text set with the baked glyphs, for looking at
// The half-size sheet is the full one averaged 2 x 2, glyph for glyph.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FontBaker.h"

int main(int argc, char** argv) {
    std::string config, xml, sheet4, sheet2, sample;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--config")
            config = v;
        else if (k == "--xml")
            xml = v;
        else if (k == "--sheet4")
            sheet4 = v;
        else if (k == "--sheet2")
            sheet2 = v;
        else if (k == "--sample")
            sample = v;
        else {
            std::fprintf(stderr, "gf_font: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (config.empty() || xml.empty() || sheet4.empty() || sheet2.empty()) {
        std::fprintf(stderr, "usage: gf_font --config F --xml X --sheet4 P --sheet2 P\n");
        return 2;
    }
    try {
        tools::font::FontConfig cfg = tools::font::readFontConfig(config);
        tools::font::BakedFont font = tools::font::bakeFont(cfg);
        for (const std::string& p : {xml, sheet4, sheet2}) {
            std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        }
        tools::atlas::savePng(font.sheet, sheet4);
        tools::atlas::savePng(tools::atlas::halve(font.sheet), sheet2);
        std::ofstream out(xml, std::ios::trunc);
        out << tools::font::fontXml(cfg, font, cfg.face + ".png");
        if (!out) {
            throw std::runtime_error(xml + ": cannot write");
        }
        if (!sample.empty()) {
            std::filesystem::create_directories(std::filesystem::path(sample).parent_path());
            tools::atlas::savePng(tools::font::sampleSheet(font), sample);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gf_font: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
