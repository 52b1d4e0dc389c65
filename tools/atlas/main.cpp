// gf_atlas: compiles one atlas list at one scale factor into <out>/<name>.png + <name>.xml.
//   gf_atlas --list common.atlas --factor 4 --out assets/4x/common --name common
//            [--contact contact-sheets/common_4x] [--max 2048] [--threads N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "AtlasBuilder.h"

// Options are read as pairs of name and value. The exit code is 2 for a bad command line, 1 for a
// failed build and 0 for success.
int main(int argc, char** argv) {
    std::string list, out, name, contact;
    int factor = 4, maxSize = 2048;
    // hardware_concurrency() may return 0 when the count is unknown, so the default is held at one
    // or more.
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--list")
            list = v;
        else if (k == "--factor")
            factor = std::atoi(v.c_str());
        else if (k == "--out")
            out = v;
        else if (k == "--name")
            name = v;
        else if (k == "--contact")
            contact = v;
        else if (k == "--max")
            maxSize = std::atoi(v.c_str());
        else if (k == "--threads")
            threads = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "gf_atlas: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (list.empty() || out.empty() || name.empty()) {
        std::fprintf(stderr, "usage: gf_atlas --list L --factor 2|4 --out DIR --name NAME\n");
        return 2;
    }
    try {
        tools::atlas::AtlasBuilder builder(list, factor);
        builder.build(maxSize, threads);
        std::filesystem::create_directories(out);
        builder.writePage(out + "/" + name + ".png");
        // The XML gets the bare file name of the page, not its path, because both files land in
        // the same folder.
        builder.writeXml(out + "/" + name + ".xml", name + ".png");
        if (!contact.empty()) {
            std::filesystem::create_directories(std::filesystem::path(contact).parent_path());
            // The title joins name and factor, for example "common @4x".
            builder.writeContactSheets(contact, name + " @" + std::to_string(factor) + "x");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gf_atlas: error: %s\n", e.what());
        // A failure at any step, contact sheets included, removes both files, even ones from an
        // earlier run, so a page is not left beside a description that does not match it.
        std::filesystem::remove(out + "/" + name + ".png");
        std::filesystem::remove(out + "/" + name + ".xml");
        return 1;
    }
    return 0;
}
