#pragma once
// Fills the editor's grid at construction: the default grid (5 x 7 plain cells with random
// colours), or the cells of the level browser's chosen server level read by the editor's reading
// of cell codes (as many rows as the level has, as many columns as its first row). It keeps
// nothing afterwards.
namespace project::editor {

class EditorCreator {
public:
    explicit EditorCreator(bool isExistEditLevel);
};

}  // namespace project::editor
