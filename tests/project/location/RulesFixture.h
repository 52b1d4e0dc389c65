#pragma once
// A headless board for the rules' tests: a grid of cells and tiles written as text, played
// through the board driver on a fixed seed.
//
// Tiles: '1'-'6' a colour, 'B' bomb, 'C' cross bomb, 'K' colour bomb, '.' no tile, '#' hole.
// Cells (optional, same shape): '#' hole, '0' no layer, '1' one layer, '2' two layers,
// 'l' two layers and lock 1, 'L' two layers and lock 2.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"
#include "platform/core/ServiceContext.h"

namespace support::board {

// Colours 2 to 6 laid out so that no three equal tiles stand in a line.
inline std::vector<std::string> pattern(int rows, int cols) {
    std::vector<std::string> out(static_cast<std::size_t>(rows), std::string(cols, '2'));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            out[i][j] = static_cast<char>('2' + (j + 2 * i) % 5);
    return out;
}

class RulesFixture : public ::testing::Test {
protected:
    using Driver = project::location::driver::BoardDriver;

    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        driver = std::make_unique<Driver>();
        // Every tutorial shown: no cell restrictions unless a test asks for them.
        auto data = driver->appData();
        data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
        data->hasPlayerDecidedConcerningErrorDataCollecting = true;
        data->isPlayerAllowingErrorDataCollecting = true;
    }
    void TearDown() override {
        driver.reset();
        platform::core::ServiceContext::resetForTests();
    }

    // Loads the board; cells default to cells without layers (holes where tiles say '#').
    void play(const std::vector<std::string>& tiles, std::vector<std::string> cells = {},
              int levelNum = 20, std::uint64_t seed = 7) {
        std::vector<std::vector<int>> codes;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            std::vector<int> row;
            for (std::size_t j = 0; j < tiles[i].size(); ++j) {
                const char c = cells.empty() ? (tiles[i][j] == '#' ? '#' : '0') : cells[i][j];
                switch (c) {
                    case '#': row.push_back(0); break;
                    case '1': row.push_back(2); break;
                    case '2': row.push_back(3); break;
                    case 'l': row.push_back(4); break;
                    case 'L': row.push_back(5); break;
                    default: row.push_back(1); break;
                }
            }
            codes.push_back(row);
        }
        driver->load(codes, seed, levelNum);
        driver->setTiles(tiles);
    }

    project::location::GameLocation& loc() { return driver->location(); }
    int tile(int i, int j) { return driver->tileNum(i, j); }

    std::unique_ptr<Driver> driver;
};

}  // namespace support::board
