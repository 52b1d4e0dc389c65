#pragma once
// A plain grid of rows and columns over one element kind, the shape shared by the tile grid and
// the cell grid. Row 0 is the top row, column 0 the left one. Reading outside the grid gives
// null: every neighbour lookup of the board asks beyond the edges as a normal case.
#include <cstddef>
#include <memory>
#include <vector>

namespace project::location {

template <class T>
class Grid {
public:
    using Entry = std::shared_ptr<T>;

    Grid(int rows, int columns) : rowCount(rows < 0 ? 0 : rows), colCount(columns < 0 ? 0 : columns) {
        createMatrix();
    }
    virtual ~Grid() = default;

    int rowCount = 0;
    int colCount = 0;

    Entry getValue(int i, int j) const {
        if (i < 0 || j < 0 || i >= rowCount || j >= colCount)
            return nullptr;
        const auto& row = _rows[static_cast<std::size_t>(i)];
        return static_cast<std::size_t>(j) < row.size() ? row[static_cast<std::size_t>(j)]
                                                         : nullptr;
    }
    // Stores without checks beyond keeping the row wide enough (the editor widens colCount
    // before it fills new places).
    void setValue(int i, int j, Entry value) {
        if (i < 0 || j < 0 || static_cast<std::size_t>(i) >= _rows.size())
            return;
        auto& row = _rows[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(j) >= row.size())
            row.resize(static_cast<std::size_t>(j) + 1);
        row[static_cast<std::size_t>(j)] = std::move(value);
    }
    void addRow() {
        _rows.emplace_back(static_cast<std::size_t>(colCount));
        ++rowCount;
    }
    void removeRow() {
        if (rowCount <= 0)
            return;
        _rows.pop_back();
        --rowCount;
    }

protected:
    virtual void createMatrix() {
        _rows.assign(static_cast<std::size_t>(rowCount),
                     std::vector<Entry>(static_cast<std::size_t>(colCount)));
    }

private:
    std::vector<std::vector<Entry>> _rows;
};

}  // namespace project::location
