#pragma once
// Starts a test play the way the developer tools do: the level goes into the save store's
// editingLevelData (never saved), its number becomes the level number, and the level screen
// opens. The editor hands its own grids; the level browser hands a development-server level
// without grids, which the first test play fills in.
#include <cstdint>
#include <memory>

namespace project::data {
class EditingLevelData;
}

namespace project::editor {

class TestPlay {
public:
    TestPlay() = delete;

    // The editor's Play: `level` holds the editor's num, colours, time and grids.
    static void fromEditor(std::shared_ptr<data::EditingLevelData> level, bool openScreen = true);
    // The level browser's choice: the server level `serverId` (the record the level decoder
    // gives for it), played as level `num`.
    static void fromServerLevel(std::int32_t serverId, std::int32_t num, bool openScreen = true);
    // Back to normal play: no editing record, no editor flag.
    static void end();
};

}  // namespace project::editor
