#pragma once
// Compiles one texture atlas at one scale factor: rasterises the SVG regions of an atlas list,
// trims their transparent borders, packs them on one page and writes the page (PNG), its
// TextureAtlas XML and contact sheets.
//
// Atlas list (one entry a line, '#' starts a comment):
//   region <name> <file.svg> [notrim]     SVG drawn at design size x factor / 4
//   bitmap <name> <file4x.png> <file2x.png>   a ready picture per factor, never trimmed
#include <string>
#include <vector>

#include "Bitmap.h"

namespace tools::atlas {

struct AtlasEntry {
    std::string name;
    std::string source;  // SVG, or the PNG of the requested factor
    bool isBitmap = false;
    bool trim = true;
    int line = 0;
};

struct PlacedRegion {
    std::string name;
    Bitmap picture;  // trimmed
    int x = 0;
    int y = 0;
    int frameX = 0;  // offset of the untrimmed frame, <= 0
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool trimmed = false;
};

class AtlasBuilder {
public:
    // Reads the list; throws naming the list file and line for a malformed entry.
    AtlasBuilder(const std::string& listPath, int factor);

    // Rasterises and packs. Throws naming the file and entry of the first failure.
    void build(int maxPageSize, int threads);

    void writePage(const std::string& pngPath) const;
    void writeXml(const std::string& xmlPath, const std::string& imageFile) const;
    // One or more contact sheets: <prefix>_<n>.png, every region with its name.
    void writeContactSheets(const std::string& prefix, const std::string& title) const;

    const std::vector<PlacedRegion>& regions() const { return _regions; }
    int pageWidth() const { return _pageWidth; }
    int pageHeight() const { return _pageHeight; }

private:
    void parseList();
    void pack(int maxPageSize);

    std::string _listPath;
    int _factor;
    std::vector<AtlasEntry> _entries;
    std::vector<PlacedRegion> _regions;
    int _pageWidth = 0;
    int _pageHeight = 0;
};

}  // namespace tools::atlas
