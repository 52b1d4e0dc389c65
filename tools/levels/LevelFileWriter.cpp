/*
 * Builds the XML text from the records and puts it in place through a temporary file. writeFile
 * opens the stream, write emits the levels in the order given, and matrixText forms the grid text.
 * Only numbers and fixed punctuation enter the attributes, so nothing needs escaping.
 */
#include "levels/LevelFileWriter.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tools::levels {

// {{1, 2}, {3}} gives "[1, 2],\n[3]"; an empty grid gives an empty string.
std::string LevelFileWriter::matrixText(const Grid& grid) {
    std::string text;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        text += '[';
        for (std::size_t j = 0; j < grid[i].size(); ++j) {
            if (j > 0)
                text += ", ";
            text += std::to_string(grid[i][j]);
        }
        text += ']';
        if (i + 1 < grid.size())
            text += ",\n";
    }
    return text;
}

void LevelFileWriter::write(std::ostream& out, const std::vector<LevelRecord>& levels) {
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    for (const LevelRecord& level : levels) {
        out << "  <level version=\"" << level.version << "\" num=\"" << level.num
            << "\" treeStarTime=\"" << level.treeStarTime << "\" matrix=\""
            << matrixText(level.matrix) << "\"/>\n";
    }
    out << "</data>\n";
}

void LevelFileWriter::writeFile(const std::string& path, const std::vector<LevelRecord>& levels) {
    const std::string temp = path + ".part";
    {
        // This block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + temp);
        write(out, levels);
        // Buffered bytes may fail only when flushed, so the check must follow this call.
        out.flush();
        if (!out)
            throw std::runtime_error("write failed: " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot rename " + temp + " to " + path);
    }
}

}  // namespace tools::levels
