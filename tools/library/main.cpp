// gf_library: writes an animation library document from its compact description.
//   gf_library --desc game.lib --atlas assets/4x/common/common.xml --out assets/game/library.json
// The document is checked as the game reads it before it is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "LibraryCheck.h"
#include "LibraryWriter.h"

// Reads its options as name and value pairs, builds the document in memory with writeLibrary, and
// opens the output path only once checkLibrary returns an empty problem list. Wrong or missing
// options exit with 2. Exceptions from building, checking or writing end in one handler that
// prints the message and exits with 1.
int main(int argc, char** argv) {
    std::string desc, atlas, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--desc")
            desc = v;
        else if (k == "--atlas")
            atlas = v;
        else if (k == "--out")
            out = v;
        else {
            std::fprintf(stderr, "gf_library: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (desc.empty() || atlas.empty() || out.empty()) {
        std::fprintf(stderr, "usage: gf_library --desc D --atlas atlas.xml --out library.json\n");
        return 2;
    }
    try {
        // Only the base name goes into the document: assets/4x/common/common.xml gives common.png,
        // with no directory.
        std::string atlasFile = std::filesystem::path(atlas).stem().string() + ".png";
        nlohmann::json doc = tools::library::writeLibrary(desc, atlas, atlasFile);
        auto problems = tools::library::checkLibrary(doc, tools::library::readAtlasRegions(atlas));
        if (!problems.empty()) {
            std::string all;
            for (const auto& p : problems) {
                all += "\n  " + p;
            }
            throw std::runtime_error(desc + ": the written library does not read back:" + all);
        }
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        std::ofstream o(out, std::ios::trunc);
        o << doc.dump(1) << "\n";
        // A stream that failed to open stays failed through the write, so this one test covers
        // both cases.
        if (!o) {
            throw std::runtime_error(out + ": cannot write");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gf_library: error: %s\n", e.what());
        // Removes an older output too, so a failed run does not leave a stale library behind.
        std::filesystem::remove(out);
        return 1;
    }
    return 0;
}
