/*
 * Runs the level browser: it asks the decoder for a page of levels and, when the loaded event
 * comes back, builds the cells of that page and sets the arrows and the page highlight. Page
 * buttons and arrows go the same way: store the first position, request, clear the old cells. The
 * first position is also kept in the application, which is how a newly created browser opens on
 * the same page. Cell events lead to play, editing or a confirmed removal. Leaving goes through
 * changeScreen; destroy undoes the subscriptions made on the way.
 */
#include "project/screen/levels/Levels.h"

#include <numbers>

#include "Main.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LevelsTextButton.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/LevelData.h"
#include "project/dataBaseManager/DataBaseManager.h"
#include "project/dialog/Dialog.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorScreen.h"
#include "project/editor/PersonDialog.h"
#include "project/editor/PrivateLevelPanel.h"
#include "project/editor/RemoveLevelDialog.h"
#include "project/editor/TestPlay.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/preloader/ScreenNames.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levels/LevelCell.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/ButtonUtil.h"

namespace project::screen::levels {

using orrinFramework::util::EventSender;
using platform::display::Point;

namespace {
constexpr int FIXED_BUTTON_WIDTH = 220;
constexpr Point DESIGNER_AT{300, 0};
constexpr Point EDITOR_AT{1152, 0};
constexpr Point PRIVATE_PANEL_AT{800, 0};
constexpr Point HOME_AT{1400, 20};
constexpr double HOME_SCALE = 0.7;
constexpr double SIGN_SCALE = 0.8;
// The centres of the scroll buttons.
constexpr Point SCROLL_BACK_AT{1980, 1050};
constexpr Point SCROLL_FORWARD_AT{1980, 1450};
// The arrows' centres stand this far above mid-height, in the gap between the two rows of cells.
constexpr double ARROWS_ABOVE_MIDDLE = 180;
constexpr double ARROW_EDGE_GAP = 10;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Null while there is no game configuration or it holds no level decoder; callers then request and
// draw nothing.
managers::LevelsDecodingManager* decoder() {
    const auto& config = app::Application::instance().gameConfig;
    return config ? config->levels.get() : nullptr;
}

}  // namespace

Levels::Levels() : Screen(preloader::ScreenNames::LEVELS) {}
Levels::~Levels() = default;

void Levels::registerMakers() {
    editor::PersonDialog::setLevelBrowserMaker([] { return create(); });
    editor::EditorBigPanel::setLevelBrowserMaker([] { return create(); });
}

// 1. Life cycle ----------------------------------------------------------------------------------
void Levels::add() {
    Screen::add();
    _firstPosition = std::max<std::int32_t>(1, app().startLevelNumFromLevels);
    createBackGround();
    _cellsLayer = platform::display::Sprite::create();
    content->addChild(_cellsLayer);
    if (auto* levels = decoder()) {
        // The event is kept in a field so that destroy unsubscribes from this very object, even if
        // the configuration has changed by then. The listener is added before the request below,
        // so an answer that comes at once is not missed.
        _listSource = levels->levelAreLoadedEvent;
        if (_listSource)
            _listSource->addListener(this, &Levels::onLevelsLoaded);
    }
    requestPage();
    if (const auto& music = app().mus)
        music->playLoop(sound::assets::MenuS);
}

void Levels::destroy() {
    if (isDisposed)
        return;
    if (_listSource)
        _listSource->removeListener(this, &Levels::onLevelsLoaded);
    _listSource.reset();
    // A removal may still be waiting for its answer; without this its listener would stay on the
    // database client's event.
    if (_removalSource && _removalListener)
        _removalSource->removeListener(*_removalListener);
    _removalSource.reset();
    _removalListener.reset();
    removeCells();
    if (_privatePanel) {
        _privatePanel->changeEvent->removeListener(this, &Levels::onPrivateChanged);
        _privatePanel->destroy();
    }
    _privatePanel.reset();
    for (auto& button : _pageButtons)
        freeTouchButton(button);
    _pageButtons.clear();
    _highlighted.reset();
    for (auto* button : {&_previous, &_next, &_scrollBack, &_scrollForward, &_home}) {
        if (*button)
            freeTouchButton(*button);
        button->reset();
    }
    for (auto* button : {&_designer, &_editor}) {
        if (*button)
            freeTouchButton(*button);
        button->reset();
    }
    Screen::destroy();
}

void Levels::onLevelsLoaded(const EventSender::Sender&, const EventSender::Argument& count) {
    if (isDisposed)
        return;
    // The pointer form of any_cast gives null instead of throwing when the argument is empty or of
    // another type; the total is then 0 and no cell is made.
    const auto* total = std::any_cast<std::int32_t>(&count);
    _totalCount = total ? std::max<std::int32_t>(0, *total) : 0;
    // The buttons wait for the first answer because the number of page buttons comes from the
    // total. Later answers replace the cells and leave the set of buttons as it is.
    if (!_buttonsMade) {
        _buttonsMade = true;
        createPageButtons();
        createScrollButtons();
        createFixedButtons();
        createPrivatePanel();
    }
    removeCells();
    createCells();
    highlightShownPage();
    updateArrows();
}

// 2. Pages ---------------------------------------------------------------------------------------
std::int32_t Levels::pageCount() const {
    // Rounds up. With 10 levels a page, 20 levels give 29 / 10 = 2 pages, 21 give 30 / 10 = 3, and
    // none give 9 / 10 = 0.
    return (_totalCount + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE;
}

void Levels::requestPage() {
    if (auto* levels = decoder())
        levels->loadLevelsFromDB(-1, pageNum());
}

// Keeps the two copies of the position together: the field serves this screen, the application's
// value outlives it and is read by the next browser's add.
void Levels::storeFirstPosition(std::int32_t position) {
    _firstPosition = position;
    app().startLevelNumFromLevels = position;
}

// Pages count from 1: with 10 levels a page, page 3 starts at 10 * 2 + 1 = 21. The new cells come
// from onLevelsLoaded.
void Levels::showPage(std::int32_t page) {
    if (isDisposed || page < 1)
        return;
    storeFirstPosition(LEVELS_PER_PAGE * (page - 1) + 1);
    requestPage();
    removeCells();
}

void Levels::nextPage() {
    if (isDisposed)
        return;
    storeFirstPosition(_firstPosition + LEVELS_PER_PAGE);
    requestPage();
    removeCells();
}

void Levels::previousPage() {
    if (isDisposed || _firstPosition <= LEVELS_PER_PAGE)
        return;
    storeFirstPosition(_firstPosition - LEVELS_PER_PAGE);
    requestPage();
    removeCells();
}

void Levels::createPageButtons() {
    _pageRows = platform::display::Sprite::create();
    content->addChild(_pageRows);
    const double top = Main::stageHeight - adaptSize(PAGE_ROWS_FROM_BOTTOM);
    const std::weak_ptr<Levels> weak = std::static_pointer_cast<Levels>(shared_from_this());
    for (std::int32_t page = 1; page <= pageCount(); ++page) {
        auto button = buttons::LevelsTextButton::create(0, 0, std::to_string(page), [weak, page] {
            if (auto self = weak.lock())
                self->showPage(page);
        });
        // Column from the remainder, row from the quotient, both of the zero-based page number.
        // The place is kept as the button's home, at the same index as the button, because the
        // highlight moves the button away from it.
        const Point home{adaptSize(((page - 1) % PAGE_BUTTONS_PER_ROW) * PAGE_BUTTON_STEP),
                         top + adaptSize(((page - 1) / PAGE_BUTTONS_PER_ROW) * PAGE_BUTTON_STEP)};
        button->setPosition(home.x, home.y);
        _pageRows->addChild(button);
        _pageButtons.push_back(std::move(button));
        _pageButtonHomes.push_back(home);
    }
}

// Moves the rows by whole rows: after one step forward from the start, row 0 is hidden and the
// sprite goes up by one row, so row 1 stands where row 0 stood. A step back from row 0 leaves the
// sprite alone. With steps of 1 and -1, as the buttons give, the position and the sprite's offset
// stay matched.
void Levels::scrollPageRows(std::int32_t step) {
    if (isDisposed)
        return;
    const std::int32_t position = _scrollPosition + step;
    if (position < 0) {
        _scrollPosition = 0;
        return;
    }
    _scrollPosition = position;
    for (std::size_t k = 0; k < _pageButtons.size(); ++k) {
        const auto row = static_cast<std::int32_t>(k) / PAGE_BUTTONS_PER_ROW;
        _pageButtons[k]->setVisible(row >= _scrollPosition);
    }
    if (_pageRows)
        _pageRows->setY(_pageRows->y() - adaptSize(step * PAGE_BUTTON_STEP));
}

void Levels::highlightShownPage() {
    if (_highlighted) {
        // The shown page's button is shifted, scaled and turned, so the former one first goes back
        // to its home place, size and angle.
        for (std::size_t k = 0; k < _pageButtons.size(); ++k)
            if (_pageButtons[k] == _highlighted) {
                _highlighted->setPosition(_pageButtonHomes[k].x, _pageButtonHomes[k].y);
                break;
            }
        _highlighted->setScale(1);
        _highlighted->setRotation(0);
        _highlighted.reset();
    }
    // Converted to an unsigned type, an index of -1 becomes huge, so the one comparison below
    // covers both ends of the list.
    const auto index = static_cast<std::size_t>(pageNum() - 1);
    if (index >= _pageButtons.size())
        return;
    _highlighted = _pageButtons[index];
    _highlighted->setPosition(_pageButtonHomes[index].x + adaptSize(HIGHLIGHT_SHIFT.x),
                              _pageButtonHomes[index].y + adaptSize(HIGHLIGHT_SHIFT.y));
    _highlighted->setScale(HIGHLIGHT_SCALE);
    _highlighted->setRotation(radians(HIGHLIGHT_DEGREES));
}

// With 25 levels and 10 a page the last page index is 2. First position 11 gives 11 / 10 = 1, so
// next shows; 21 gives 2 and hides it. Previous shows from position 11 on. With no levels next
// stays hidden.
void Levels::updateArrows() {
    const std::int32_t lastPageIndex = _totalCount > 0 ? (_totalCount - 1) / LEVELS_PER_PAGE : 0;
    if (_previous)
        _previous->setVisible(_firstPosition > LEVELS_PER_PAGE);
    if (_next)
        _next->setVisible(_totalCount > 0 && _firstPosition / LEVELS_PER_PAGE < lastPageIndex);
}

// The callback receives the live screen as an argument, so the small functions passed in need no
// pointer of their own and are not run once the screen is disposed.
template <class Method>
std::shared_ptr<buttons::TouchButton> Levels::signButton(const char* picture, Method method) {
    const std::weak_ptr<Levels> weak = std::static_pointer_cast<Levels>(shared_from_this());
    // The picture is the button's back: an inner picture alone takes no touch.
    auto button = util::ButtonUtil::createButton(picture, "", std::nullopt, [weak, method] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            method(*self);
    });
    // Placed, turned and mirrored about its centre.
    button->alignPivot();
    content->addChild(button);
    return button;
}

void Levels::createScrollButtons() {
    _scrollBack = signButton("nextLevelSign", [](Levels& self) { self.scrollPageRows(-1); });
    _scrollForward = signButton("nextLevelSign", [](Levels& self) { self.scrollPageRows(1); });
    // The tuples copy shared pointers, so the changes reach the same buttons the fields hold. One
    // picture serves both, turned a quarter to opposite sides.
    for (auto& [button, at, degrees] : {std::tuple{_scrollBack, SCROLL_BACK_AT, -90.0},
                                        std::tuple{_scrollForward, SCROLL_FORWARD_AT, 90.0}}) {
        button->setScale(SIGN_SCALE);
        button->setRotation(radians(degrees));
        button->setPosition(adaptSize(at.x), adaptSize(at.y));
    }
}

// 3. Cells ---------------------------------------------------------------------------------------
void Levels::createCells() {
    auto* levels = decoder();
    if (!levels)
        return;
    // An upper bound for a page; a shorter last page ends the loop early through the id -1.
    const std::int32_t shown = std::min(LEVELS_PER_PAGE, _totalCount);
    for (std::int32_t k = 0; k < shown; ++k) {
        const std::int32_t id = levels->getLevelIdentificatorByXMLPosition(k);
        if (id == -1)
            break;
        auto level = levels->decodeSingleLevelFromXML(id);
        if (!level)
            continue;  // an entry the decoder refused
        // k runs on over refused entries, so such an entry leaves its place empty and the later
        // cells keep theirs.
        const Point at{FIRST_CELL.x + (k % CELLS_PER_ROW) * CELL_STEP_X,
                       FIRST_CELL.y + (k / CELLS_PER_ROW) * CELL_STEP_Y};
        auto cell = LevelCell::create(std::move(level), at);
        // Zero-based place in the whole list: first position 21 and k = 3 give 23.
        // prepareEditingLevel turns it back into a place on the page, 23 % 10 + 1 = 4.
        cell->positionInsideArray = _firstPosition - 1 + k;
        cell->selectEvent->addListener(this, &Levels::onCellSelect);
        cell->playEvent->addListener(this, &Levels::onCellPlay);
        cell->editEvent->addListener(this, &Levels::onCellEdit);
        cell->removeEvent->addListener(this, &Levels::onCellRemove);
        if (_cellsLayer)
            _cellsLayer->addChild(cell->content);
        _cells.push_back(std::move(cell));
    }
}

void Levels::removeCells() {
    // The list is emptied before the cells are taken apart, so cellOf finds none of them if an
    // event still arrives meanwhile.
    const auto gone = std::move(_cells);
    _cells.clear();
    _selected.reset();
    for (const auto& cell : gone) {
        cell->selectEvent->removeListener(this, &Levels::onCellSelect);
        cell->playEvent->removeListener(this, &Levels::onCellPlay);
        cell->editEvent->removeListener(this, &Levels::onCellEdit);
        cell->removeEvent->removeListener(this, &Levels::onCellRemove);
        if (cell->content)
            cell->content->removeFromParent();
        cell->destroy();
    }
}

// Compares addresses and returns the owning pointer from the list. A sender that is no longer on
// the page gives null, and the handlers then do nothing.
std::shared_ptr<LevelCell> Levels::cellOf(const EventSender::Sender& sender) const {
    for (const auto& cell : _cells)
        if (sender.get() == static_cast<void*>(cell.get()))
            return cell;
    return nullptr;
}

void Levels::onCellSelect(const EventSender::Sender& sender) {
    auto cell = cellOf(sender);
    if (isDisposed || !cell)
        return;
    // A tap on the selected cell closes its buttons again; a tap on another moves them, so no more
    // than one cell shows them.
    if (_selected == cell) {
        cell->destroyEditButtons();
        _selected.reset();
        return;
    }
    if (_selected)
        _selected->destroyEditButtons();
    cell->createEditButtons();
    _selected = std::move(cell);
}

// Makes the cell's level the one the game and editor screens open with. On false nothing has been
// changed, and callers must stay on this screen.
bool Levels::prepareEditingLevel(const LevelCell& cell) {
    const auto& data = appData();
    if (!data || !cell.levelData)
        return false;
    editor::TestPlay::fromServerLevel(cell.levelData->serverID, cell.levelData->num, false);
    // The editor's level-number panel and the board size of a level without an editing record
    // start from this number: the cell's place on its page, 1 to 10.
    data->editorLevelNum = cell.positionInsideArray % LEVELS_PER_PAGE + 1;
    data->isLevelLaunchedFromEditor = true;
    data->write();
    return true;
}

void Levels::onCellPlay(const EventSender::Sender& sender) {
    const auto cell = cellOf(sender);
    if (isDisposed || !cell || !prepareEditingLevel(*cell))
        return;
    app().changeScreen(LevelScreen::create());
}

void Levels::onCellEdit(const EventSender::Sender& sender) {
    const auto cell = cellOf(sender);
    if (isDisposed || !cell || !prepareEditingLevel(*cell))
        return;
    // The editor builds its grid from the chosen server level.
    app().changeScreen(editor::EditorScreen::create(true));
}

void Levels::onCellRemove(const EventSender::Sender& sender) {
    const auto cell = cellOf(sender);
    if (isDisposed || !cell || !cell->levelData)
        return;
    auto ask = dialog::Dialog::create<editor::RemoveLevelDialog>();
    const std::weak_ptr<Levels> weak = std::static_pointer_cast<Levels>(shared_from_this());
    // Copied out, because the page may change and the cell be gone by the time the question is
    // answered.
    const std::int32_t serverId = cell->levelData->serverID;
    ask->yesSelectedEvent->addListener([weak, serverId] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onRemoveConfirmed(serverId);
    });
    addDialog(ask);
}

void Levels::onRemoveConfirmed(std::int32_t serverId) {
    const auto client = app().dataBaseManager;
    if (!client || !client->onRemoveLevel)
        return;
    // One removal waits at a time: a refused one leaves its listener, which the next replaces.
    if (_removalSource && _removalListener)
        _removalSource->removeListener(*_removalListener);
    const std::weak_ptr<Levels> weak = std::static_pointer_cast<Levels>(shared_from_this());
    _removalSource = client->onRemoveLevel;
    _removalListener = _removalSource->addListener([weak] {
        // The strong pointer keeps this screen alive to the end of the callback, even when
        // changeScreen lets go of it.
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        if (self->_removalSource && self->_removalListener)
            self->_removalSource->removeListener(*self->_removalListener);
        self->_removalSource.reset();
        self->_removalListener.reset();
        // The same page again, without the removed level.
        self->app().changeScreen(create());
    });
    // Sent last, when the listener is in place to hear the answer.
    client->removeLevelFromDB(serverId);
}

// 4. Fixed buttons -------------------------------------------------------------------------------
void Levels::createFixedButtons() {
    const std::weak_ptr<Levels> weak = std::static_pointer_cast<Levels>(shared_from_this());
    const auto& data = appData();
    const std::string designer = data && !data->personId.empty() ? data->personId : NO_DESIGNER;
    _designer =
        util::ButtonUtil::createTextButton(FIXED_BUTTON_WIDTH, designer, DESIGNER_AT, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->openPersonDialog();
        });
    content->addChild(_designer);
    _editor = util::ButtonUtil::createTextButton(FIXED_BUTTON_WIDTH, "editor", EDITOR_AT, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->openNewLevelInEditor();
    });
    content->addChild(_editor);

    _previous = signButton("nextLevelSign", [](Levels& self) { self.previousPage(); });
    _next = signButton("nextLevelSign", [](Levels& self) { self.nextPage(); });
    const double arrowsY = Main::stageHeight / 2 - adaptSize(ARROWS_ABOVE_MIDDLE);
    _previous->setScaleX(-SIGN_SCALE);  // mirrored: it points left
    _previous->setScaleY(SIGN_SCALE);
    _next->setScale(SIGN_SCALE);
    // The pivot is the centre, so half the width is added to put the arrow's outer edge
    // ARROW_EDGE_GAP from the stage side.
    _previous->setPosition(_previous->width() / 2 + adaptSize(ARROW_EDGE_GAP), arrowsY);
    _next->setPosition(Main::stageWidth - _next->width() / 2 - adaptSize(ARROW_EDGE_GAP), arrowsY);

    _home = util::ButtonUtil::createButton("menuSign", "", HOME_AT, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->goHome();
    });
    _home->setScale(HOME_SCALE);
    content->addChild(_home);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_home));
}

void Levels::createPrivatePanel() {
    _privatePanel = editor::PrivateLevelPanel::create(PRIVATE_PANEL_AT);
    _privatePanel->changeEvent->addListener(this, &Levels::onPrivateChanged);
    content->addChild(_privatePanel->content);
}

void Levels::onPrivateChanged() {
    if (isDisposed)
        return;
    // The other list opens at its first page.
    app().startLevelNumFromLevels = 1;
    // The new browser's add reads the number just stored, so it has to be set before this.
    app().changeScreen(create());
}

void Levels::openNewLevelInEditor() {
    // No editing level and no server id: a new grid.
    editor::EditorScreen::open(true);
}

void Levels::openPersonDialog() {
    // A second tap while the dialog is open does not stack another one.
    if (!isHaveDialogByClass<editor::PersonDialog>())
        addDialog(dialog::Dialog::create<editor::PersonDialog>());
}

void Levels::goHome() {
    app().changeScreen(levelPack::LevelPack::create());
}

}  // namespace project::screen::levels
