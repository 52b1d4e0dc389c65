#pragma once
// A level record with its grid: rows from the top, each a row of cell codes from the left. From
// the packed or newer file the codes are whole numbers written as text; from a development-server
// list they are codes of CellCodes' table, written as decimal text.
#include <string>
#include <vector>

#include "project/data/LevelDataBase.h"

namespace project::data {

class LevelData : public LevelDataBase {
public:
    std::vector<std::vector<std::string>> tileMatrix;
};

}  // namespace project::data
