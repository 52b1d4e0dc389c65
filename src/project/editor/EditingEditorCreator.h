#pragma once
// Fills the editor's grid at construction from the editing level that the last play test (or
// the level browser's) left: its tile grid object becomes the editor's own, every place refilled
// with a new tile of its kind and lock (the empty tile where it had none), and a new cell grid of
// the same size takes the editing level's under-layers where it had cells. The tile grid gives
// the size, so a grid whose rows or columns changed since the last play test keeps its tiles.
namespace project::editor {

class EditingEditorCreator {
public:
    EditingEditorCreator();
};

}  // namespace project::editor
