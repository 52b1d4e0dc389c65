#pragma once
// The level browser ("levels"), a developer screen: the levels stored on the development level
// server, ten to a page as miniatures (LevelCell) in two rows of five, with page buttons in rows
// of 20 (the shown page's button tilted and shrunk, two buttons that scroll the rows), the
// previous and next page arrows, the private-levels toggle, the designer button ("Auth ?" while
// nobody is registered), "editor" for a new level in the level editor, and home to the level
// map. A tap on a miniature selects it and shows its "Play", "Edit" and "Remove".
//
// The first list position of the page (1, 11, 21 ...) lives in the application's
// startLevelNumFromLevels, so a new browser opens on the page last shown. Every list the level
// decoder announces replaces the cells; the buttons are made once, with the first list. A reload
// (a removal, another list, another designer) is a new browser.
//
// Sections: 1. life cycle  2. pages  3. the cells and their actions  4. fixed buttons
//           5. what it shows (tests, pictures)
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/screen/Screen.h"

namespace platform::display {
class Sprite;
}
namespace project::buttons {
class LevelsTextButton;
class TextButton;
class TouchButton;
}  // namespace project::buttons
namespace project::editor {
class PrivateLevelPanel;
}

namespace project::screen::levels {

class LevelCell;

class Levels : public Screen {
public:
    static constexpr std::int32_t LEVELS_PER_PAGE = 10;
    static constexpr std::int32_t CELLS_PER_ROW = 5;
    static constexpr std::int32_t PAGE_BUTTONS_PER_ROW = 20;
    // Design units.
    static constexpr platform::display::Point FIRST_CELL{40, 200};
    static constexpr double CELL_STEP_X = 400;
    static constexpr double CELL_STEP_Y = 460;
    static constexpr double PAGE_BUTTON_STEP = 100;
    // The top of the first row of page buttons, above the bottom of the stage.
    static constexpr double PAGE_ROWS_FROM_BOTTOM = 500;
    // The shown page's button.
    static constexpr platform::display::Point HIGHLIGHT_SHIFT{30, 10};
    static constexpr double HIGHLIGHT_SCALE = 0.6;
    static constexpr double HIGHLIGHT_DEGREES = 20;
    static constexpr const char* NO_DESIGNER = "Auth ?";

    static std::shared_ptr<Levels> create() { return std::make_shared<Levels>(); }
    Levels();
    ~Levels() override;

    // Makes the level editor's "Levels" and the person dialog's reload open a fresh browser.
    static void registerMakers();


    // 1. Life cycle ----------------------------------------------------------------------------
    // The background, the cells' layer, the request for the page of startLevelNumFromLevels,
    // the menu music.
    void add() override;
    void destroy() override;

    // 2. Pages ---------------------------------------------------------------------------------
    // The first list position shown (1, 11, 21 ...) and its page (from 1).
    std::int32_t firstPosition() const { return _firstPosition; }
    std::int32_t pageNum() const { return _firstPosition / LEVELS_PER_PAGE + 1; }
    // The list's total as the last list gave it.
    std::int32_t totalCount() const { return _totalCount; }
    // Groups of ten the total fills or starts.
    std::int32_t pageCount() const;
    // What a page button, the arrows and the scroll buttons do.
    void showPage(std::int32_t page);
    void nextPage();
    void previousPage();
    // Moves the page-button rows by whole rows (+1 forward, -1 back); never before the first row.
    void scrollPageRows(std::int32_t step);
    std::int32_t scrollPosition() const { return _scrollPosition; }

    // 3. Cells ---------------------------------------------------------------------------------
    const std::vector<std::shared_ptr<LevelCell>>& cells() const { return _cells; }
    const std::shared_ptr<LevelCell>& selectedCell() const { return _selected; }

    // 4. Fixed buttons -------------------------------------------------------------------------
    // "editor": the level editor on a new level.
    void openNewLevelInEditor();
    void openPersonDialog();
    void goHome();

    // 5. What it shows -------------------------------------------------------------------------
    // Page buttons by page (index 0 is page 1); empty until the first list.
    const std::vector<std::shared_ptr<buttons::LevelsTextButton>>& pageButtons() const {
        return _pageButtons;
    }
    const std::shared_ptr<buttons::LevelsTextButton>& highlightedPageButton() const {
        return _highlighted;
    }
    // The container of the page-button rows (it moves when they scroll).
    const std::shared_ptr<platform::display::Sprite>& pageRows() const { return _pageRows; }
    const std::shared_ptr<buttons::TouchButton>& previousArrow() const { return _previous; }
    const std::shared_ptr<buttons::TouchButton>& nextArrow() const { return _next; }
    const std::shared_ptr<buttons::TouchButton>& scrollBackButton() const { return _scrollBack; }
    const std::shared_ptr<buttons::TouchButton>& scrollForwardButton() const {
        return _scrollForward;
    }
    const std::shared_ptr<buttons::TextButton>& designerButton() const { return _designer; }
    const std::shared_ptr<buttons::TextButton>& editorButton() const { return _editor; }
    const std::shared_ptr<buttons::TouchButton>& homeButton() const { return _home; }
    const std::shared_ptr<editor::PrivateLevelPanel>& privateLevelPanel() const {
        return _privatePanel;
    }

private:
    void onLevelsLoaded(const orrinFramework::util::EventSender::Sender& sender,
                        const orrinFramework::util::EventSender::Argument& count);
    void requestPage();
    void storeFirstPosition(std::int32_t position);
    void createPageButtons();
    void createScrollButtons();
    void createFixedButtons();
    void createPrivatePanel();
    void highlightShownPage();
    void updateArrows();
    void createCells();
    void removeCells();
    void onCellSelect(const orrinFramework::util::EventSender::Sender& sender);
    void onCellPlay(const orrinFramework::util::EventSender::Sender& sender);
    void onCellEdit(const orrinFramework::util::EventSender::Sender& sender);
    void onCellRemove(const orrinFramework::util::EventSender::Sender& sender);
    void onRemoveConfirmed(std::int32_t serverId);
    void onPrivateChanged();
    // The editing level of a chosen cell, the editor level number and the editor flag.
    bool prepareEditingLevel(const LevelCell& cell);
    std::shared_ptr<LevelCell> cellOf(
        const orrinFramework::util::EventSender::Sender& sender) const;
    template <class Method>
    std::shared_ptr<buttons::TouchButton> signButton(const char* picture, Method method);

    std::int32_t _firstPosition = 1;
    std::int32_t _totalCount = 0;
    std::int32_t _scrollPosition = 0;
    bool _buttonsMade = false;
    std::shared_ptr<orrinFramework::util::EventSender> _listSource;
    std::shared_ptr<platform::display::Sprite> _cellsLayer;
    std::shared_ptr<platform::display::Sprite> _pageRows;
    std::vector<std::shared_ptr<buttons::LevelsTextButton>> _pageButtons;
    // Each page button's place before any highlight.
    std::vector<platform::display::Point> _pageButtonHomes;
    std::shared_ptr<buttons::LevelsTextButton> _highlighted;
    std::vector<std::shared_ptr<LevelCell>> _cells;
    std::shared_ptr<LevelCell> _selected;
    std::shared_ptr<buttons::TouchButton> _previous;
    std::shared_ptr<buttons::TouchButton> _next;
    std::shared_ptr<buttons::TouchButton> _scrollBack;
    std::shared_ptr<buttons::TouchButton> _scrollForward;
    std::shared_ptr<buttons::TextButton> _designer;
    std::shared_ptr<buttons::TextButton> _editor;
    std::shared_ptr<buttons::TouchButton> _home;
    std::shared_ptr<editor::PrivateLevelPanel> _privatePanel;
    // The client's removal event while a confirmed removal waits for the server.
    std::shared_ptr<orrinFramework::util::EventSender> _removalSource;
    std::optional<orrinFramework::util::EventSender::Listener> _removalListener;
};

}  // namespace project::screen::levels
