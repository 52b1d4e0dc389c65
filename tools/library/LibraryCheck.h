#pragma once
// Checks an animation library document the way the game's reader takes it: required keys, key
// frames that follow each other without gaps, symbols that resolve, image symbols that have a
// region of their own name in the library's atlas. Used by the library writer on its own output
// and by the tests on the generated files.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools::library {

// Frame size of each region of a TextureAtlas XML (the untrimmed frame when trimmed).
struct RegionSize {
    int width = 0;
    int height = 0;
};
using RegionTable = std::map<std::string, RegionSize>;

// Reads the SubTexture entries; throws naming the file when it is not a TextureAtlas document.
RegionTable readAtlasRegions(const std::string& xmlPath);

struct MovieFacts {
    bool isStatic = false;
    int frames = 0;
    std::set<std::string> labels;
    std::vector<std::string> firstRefs;  // first key frame's ref of each layer ("" when none)
};

struct LibraryFacts {
    std::map<std::string, MovieFacts> movies;
    std::set<std::string> images;
};

// Every problem found, one message each ("movie 'x' layer 'y': ..."); empty when the document
// is sound. `facts` receives what was read.
std::vector<std::string> checkLibrary(const nlohmann::json& doc, const RegionTable& atlas,
                                      LibraryFacts* facts = nullptr);

}  // namespace tools::library
