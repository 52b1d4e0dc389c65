// The level browser on its screen against a scripted development level server: the page
// buttons, their rows, scrolling and highlight, the arrows, the private-levels toggle, the
// selection of a cell and what Play, Edit, Remove, "editor", the designer button and home reach,
// and the level editor's way back.
#include "project/screen/levels/Levels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/TextInputService.h"
#include "platform/display/Sprite.h"
#include "platform/net/HttpClient.h"
#include "project/buttons/LevelsTextButton.h"
#include "project/buttons/TextButton.h"
#include "project/config/BackendSettings.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/data/LevelData.h"
#include "project/dataBaseManager/DataBaseManager.h"
#include "project/dataBaseManager/DevLevelSettings.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/editor/EditorScreen.h"
#include "project/editor/PersonDialog.h"
#include "project/editor/PrivateLevelPanel.h"
#include "project/editor/RemoveLevelDialog.h"
#include "project/location/CellCodes.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levels/LevelCell.h"
#include "support/app/FakeTextInputService.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::screen::levels::LevelCell;
using project::screen::levels::Levels;
using support::net::FakeHttpClient;
using Form = std::map<std::string, std::string>;
// Given both to the level list's server access and to the client's settings, so the two agree.
constexpr const char* TOKEN = "designer-token-0123456789";

// A form field as sent: "+" for a blank and %XX for the other reserved bytes.
std::string unescape(const std::string& text) {
    // In "a%2Fb" the two digits after the sign become the byte 0x2F, a slash, and k jumps over
    // them to "b". A percent sign with fewer than two characters behind it is copied as it stands;
    // two that are no hex digits make std::stoi throw.
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '+') {
            out += ' ';
        } else if (text[k] == '%' && k + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(k + 1, 2), nullptr, 16));
            k += 2;
        } else {
            out += text[k];
        }
    }
    return out;
}

// Splits first and unescapes afterwards, so an escaped "&" or "=" inside a value cannot cut it:
// "pageNum=3&userId=a%26b" gives 3 and "a&b". A part without "=" is dropped, and a repeated name
// keeps its last value.
Form formOf(const std::string& body) {
    Form form;
    std::size_t at = 0;
    while (at <= body.size()) {
        // The last pair has no "&" behind it; the clamp from npos to the size ends it there, and
        // at then passes the size and stops the loop. An empty body makes one round with an empty
        // pair, which is dropped.
        const auto end = std::min(body.find('&', at), body.size());
        const auto pair = body.substr(at, end - at);
        const auto eq = pair.find('=');
        if (eq != std::string::npos)
            form[unescape(pair.substr(0, eq))] = unescape(pair.substr(eq + 1));
        at = end + 1;
    }
    return form;
}

// Runs the browser and the client over a fake HTTP device: a test taps, looks at the requests
// sent, and answers them with serve() or answerRemoval(). Nothing arrives until it does, which
// lets the tests look at the state in between.
class LevelsTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Kept in the fixture so that a test can open a second AppData on it and see what was
        // really saved.
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        // Set after initialize(), which reads the stored values.
        app().data->personId = "designer1";
        app().gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app().gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        http = FakeHttpClient::create();
        // The HTTP and text input devices are set for the whole process, so TearDown has to reset
        // both or the next test would inherit them.
        platform::net::HttpClient::setDevice(http);
        // Requests end in the fake client, so nothing has to listen at this address.
        project::config::BackendSettings::setDevLevelsUrl("http://127.0.0.1:9");
        app().gameConfig->levels->serverAccess = [] {
            return project::managers::DevServerAccess{"123456789012", TOKEN};
        };
        client = project::dataBaseManager::DataBaseManager::create();
        client->setSettings(project::dataBaseManager::DevLevelSettings{"123456789012", TOKEN, ""});
        app().dataBaseManager = client;
        // Browsers and the editor are added at once; any other incoming screen is only recorded.
        screens().onChangeEvent->addListener(
            [this](const orrinFramework::util::EventSender::Sender&, const std::any& incoming) {
                // The pointer form of any_cast gives null for another content and does not throw,
                // so an event without a screen is passed over.
                const auto* screen =
                    std::any_cast<std::shared_ptr<project::screen::Screen>>(&incoming);
                if (screen)
                    arrived.push_back(*screen);
                // onResourceLoaded() lets the incoming screen become the current one without a
                // wait, which open() relies on. Other screens stay in arrived, where the tests for
                // Play and home look for them.
                if (screen && (std::dynamic_pointer_cast<Levels>(*screen) ||
                               std::dynamic_pointer_cast<project::editor::EditorScreen>(*screen)))
                    screens().onResourceLoaded();
            });
        Levels::registerMakers();
        keyboard = std::make_shared<support::app::FakeTextInputService>();
        platform::app::TextInputService::setDevice(keyboard);
    }
    void TearDown() override {
        // The list holds the screens alive, so it is emptied before the base fixture takes them
        // down.
        arrived.clear();
        ScreenFixture::TearDown();
        platform::net::HttpClient::setDevice(nullptr);
        platform::app::TextInputService::setDevice(nullptr);
        // The client goes after the screens that send their requests through it.
        client->destroy();
        // A test that opened the editor must not leave its location behind for the next one.
        EXPECT_EQ(project::editor::EditorLocation::instance(), nullptr);
    }

    // With false the change is done when the call returns. Changes started by a tap run over time
    // instead, so the tests let seconds(3) pass after those.
    std::shared_ptr<Levels> open() {
        screens().changeScreen(Levels::create(), false);
        return browser();
    }
    // Null while another kind of screen is current, which the callers assert against.
    std::shared_ptr<Levels> browser() {
        return std::dynamic_pointer_cast<Levels>(screens().currentScreen);
    }
    // The requests of a kind ("getAll", "removeOne") sent so far, as their forms.
    std::vector<Form> requestsOf(const std::string& type) const {
        // The kind stands in the address and the fields in the body. Answered requests stay in the
        // list, so back() is the latest one and a growing size means a new request.
        std::vector<Form> out;
        for (const auto& s : http->sent())
            if (FakeHttpClient::fullUrl(s.request).find("type=" + type) != std::string::npos &&
                s.request.body)
                out.push_back(formOf(*s.request.body));
        return out;
    }
    std::vector<Form> pageRequests() const { return requestsOf("getAll"); }
    bool isPageRequest(platform::net::RequestId id) const {
        // waiting() gives ids, so the request behind an id is looked up among those sent; an
        // unknown id counts as no page request.
        for (const auto& s : http->sent())
            if (s.id == id)
                return FakeHttpClient::fullUrl(s.request).find("type=getAll") != std::string::npos;
        return false;
    }
    // Answers the waiting removal.
    void answerRemoval(const std::string& xml) {
        // Page requests are skipped and stay waiting for serve(), so a test decides the order of
        // the two kinds of reply.
        for (const auto id : http->waiting())
            if (!isPageRequest(id))
                http->complete(id, FakeHttpClient::ok(xml));
        http->poll();
    }
    // Answers every waiting page request as a server holding `total` levels would: levels are
    // numbered from 1 in list order, level n with server id 5000 + n (above the level count, as
    // server ids may be).
    void serve(int total) {
        for (const auto id : http->waiting()) {
            if (!isPageRequest(id))
                continue;
            // The page to answer is taken from the request's own form, so a browser that asked for
            // the wrong page gets the wrong levels and the test sees it.
            Form form;
            for (const auto& s : http->sent())
                if (s.id == id && s.request.body)
                    form = formOf(*s.request.body);
            const int page = std::stoi(form["pageNum"]);
            // The count is that of the whole list and not of the page; the page buttons follow
            // from it. With 23 levels, page 3 runs from 21 to 23 while the count still says 23. A
            // page past the end gets no levels.
            std::string xml = "<answer status=\"ok\" count=\"" + std::to_string(total) + "\">";
            for (int n = (page - 1) * 10 + 1; n <= std::min(total, page * 10); ++n)
                xml += "<levelVal levelId=\"" + std::to_string(5000 + n) +
                       "\" author=\"designer3\"><level num=\"" + std::to_string(n) +
                       "\" version=\"1\" treeStarTime=\"90\"><row>1,2,3</row><row>40,7,5</row>"
                       "</level></levelVal>";
            xml += "</answer>";
            http->complete(id, FakeHttpClient::ok(xml));
        }
        http->poll();
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& object) {
        // A failed assertion leaves this helper but not the calling test, so the tap is skipped
        // and the test runs on.
        ASSERT_TRUE(object);
        const auto b = object->getBounds(stage.get());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    static double units(double design) { return DeviceAdapt::adaptSize(design); }
    // In the order of the cells, so a comparison checks the order as well as the choice of levels.
    static std::vector<int> cellNumbers(const Levels& levels) {
        std::vector<int> out;
        for (const auto& cell : levels.cells())
            out.push_back(cell->levelData->num);
        return out;
    }

    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<FakeHttpClient> http;
    // In order of arrival, so back() is the newest screen; the pointers keep the screens alive.
    std::vector<std::shared_ptr<project::screen::Screen>> arrived;
    std::shared_ptr<support::app::FakeTextInputService> keyboard;
    std::shared_ptr<project::dataBaseManager::DataBaseManager> client;
};

TEST_F(LevelsTest, OpensOnTheStoredPageAndBuildsNothingUntilAListArrives) {
    // The browser starts from this position, so it is set before open(). Level 21 is the first of
    // page 3: (21 - 1) / 10 + 1.
    app().startLevelNumFromLevels = 21;
    auto levels = open();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->name, "levels");
    EXPECT_EQ(levels->firstPosition(), 21);
    EXPECT_EQ(levels->pageNum(), 3);
    const auto requests = pageRequests();
    // One request, for the stored page directly, without page 1 first.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("pageNum"), "3");
    EXPECT_EQ(requests[0].at("userId"), "designer1");
    EXPECT_EQ(requests[0].at("isPrivate"), "0");
    EXPECT_FALSE(levels->editorButton());
    EXPECT_FALSE(levels->privateLevelPanel());
    EXPECT_TRUE(levels->pageButtons().empty());
    serve(23);
    // Page 3 of 23 levels is a short page and must not be filled up to ten cells.
    EXPECT_EQ(cellNumbers(*levels), (std::vector<int>{21, 22, 23}));
    EXPECT_TRUE(levels->editorButton());
    EXPECT_TRUE(levels->privateLevelPanel());
}

TEST_F(LevelsTest, OnePageButtonForEveryTenLevelsStartedAndTheArrowsAtTheEnds) {
    struct Case {
        int total;
        int buttons;
        std::vector<int> firstCells;
        bool nextShown;
    };
    // The count is rounded up to whole tens: 23 levels need three pages, but 20 need two and no
    // empty third. With 10 or fewer there is no next page, and an empty list has no button at all.
    const Case cases[] = {
        {23, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {20, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {10, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {4, 1, {1, 2, 3, 4}, false},
        {0, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The position belongs to the app and outlives a browser, so it is put back for every
        // case.
        app().startLevelNumFromLevels = 1;
        auto levels = open();
        serve(c.total);
        EXPECT_EQ(levels->totalCount(), c.total);
        EXPECT_EQ(static_cast<int>(levels->pageButtons().size()), c.buttons);
        EXPECT_EQ(levels->pageCount(), c.buttons);
        EXPECT_EQ(cellNumbers(*levels), c.firstCells);
        ASSERT_TRUE(levels->previousArrow() && levels->nextArrow());
        // All cases open on the first page, so there is nothing before it, even with an empty
        // list.
        EXPECT_FALSE(levels->previousArrow()->visible());
        EXPECT_EQ(levels->nextArrow()->visible(), c.nextShown);
        for (int k = 0; k < c.buttons; ++k)
            EXPECT_EQ(levels->pageButtons()[static_cast<std::size_t>(k)]->pagNum, k + 1);
    }
}

TEST_F(LevelsTest, TwentyThreeLevelsTurnToTheLastPageAndBack) {
    auto levels = open();
    serve(23);
    // Page 3 by its button: the cells go at once, the new ones come with the reply.
    tap(levels->pageButtons()[2]);
    // Checked before serve(), so this is the state while the reply is still out.
    EXPECT_TRUE(levels->cells().empty());
    // The position is stored with the tap and not with the reply: (3 - 1) * 10 + 1 is 21.
    EXPECT_EQ(app().startLevelNumFromLevels, 21);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "3");
    serve(23);
    EXPECT_EQ(cellNumbers(*levels), (std::vector<int>{21, 22, 23}));
    EXPECT_TRUE(levels->previousArrow()->visible());
    EXPECT_FALSE(levels->nextArrow()->visible());
    // Back by the arrow: page 2 shows ten, both arrows.
    tap(levels->previousArrow());
    // The arrow moves by a whole page, from 21 to 11, though the page it leaves holds three
    // levels.
    EXPECT_EQ(levels->firstPosition(), 11);
    EXPECT_EQ(app().startLevelNumFromLevels, 11);
    serve(23);
    EXPECT_EQ(cellNumbers(*levels).size(), 10u);
    EXPECT_EQ(cellNumbers(*levels).front(), 11);
    EXPECT_TRUE(levels->previousArrow()->visible());
    EXPECT_TRUE(levels->nextArrow()->visible());
    tap(levels->nextArrow());
    EXPECT_EQ(levels->firstPosition(), 21);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "3");
    // A new browser starts on the page last shown.
    screens().changeScreen(Levels::create(), false);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "3");
    // The last list was not answered before the new browser came, so its position comes from what
    // the tap stored.
    EXPECT_EQ(browser()->firstPosition(), 21);
}

TEST_F(LevelsTest, FortyFivePagesStandInThreeRowsThatScrollByWholeRows) {
    auto levels = open();
    // 445 levels make 45 pages, the last half full: rows of 20, 20 and 5 buttons.
    serve(445);
    const auto& buttons = levels->pageButtons();
    ASSERT_EQ(buttons.size(), 45u);
    const double firstRowY = Main::stageHeight - units(Levels::PAGE_ROWS_FROM_BOTTOM);
    // Page 1 is highlighted: it stands apart; every other button at its place in its row.
    for (std::size_t k = 1; k < buttons.size(); ++k) {
        SCOPED_TRACE(k + 1);
        // The remainder gives the column and the whole division the row. Page 45 has k 44, so it
        // stands at column 4 of row 2, 400 across and 200 below the first row.
        EXPECT_NEAR(buttons[k]->x(), units(100.0 * (k % 20)), 1e-6);
        EXPECT_NEAR(buttons[k]->y(), firstRowY + units(100.0 * (k / 20)), 1e-6);
    }
    // Pages 21 and 40 are the ends of the second row; page 41 begins the third.
    EXPECT_EQ(buttons[20]->y(), buttons[39]->y());
    EXPECT_LT(buttons[39]->y(), buttons[40]->y());
    const double rowsAt = levels->pageRows()->y();
    // Takes the visibility of all buttons at once, so one comparison covers them and a failure
    // shows the whole pattern.
    const auto shown = [&] {
        std::vector<bool> out;
        for (const auto& b : buttons)
            out.push_back(b->visible());
        return out;
    };
    const std::vector<bool> all(45, true);
    EXPECT_EQ(shown(), all);
    // Back at the first row: nothing moves.
    tap(levels->scrollBackButton());
    // Scrolling back from the first row must not run below 0 or push the rows down.
    EXPECT_EQ(levels->scrollPosition(), 0);
    EXPECT_EQ(levels->pageRows()->y(), rowsAt);
    EXPECT_EQ(shown(), all);
    // Forward: the first row hides and the others move up by one row.
    tap(levels->scrollForwardButton());
    EXPECT_EQ(levels->scrollPosition(), 1);
    // The container moves and the buttons keep their places in it, so scrolling need not lay them
    // out again.
    EXPECT_NEAR(levels->pageRows()->y(), rowsAt - units(100), 1e-6);
    for (std::size_t k = 0; k < buttons.size(); ++k)
        EXPECT_EQ(buttons[k]->visible(), k >= 20) << k + 1;
    // Page 21 stands one row down inside a container moved one row up, so it lands where the first
    // row was.
    EXPECT_NEAR(buttons[20]->localToGlobal({0, 0}).y, firstRowY, 1e-6);
    // A hidden button takes no tap; a shown one of the moved rows does.
    tap(buttons[22]);
    // Index 22 is page 23. The request is left unanswered, so the rows stay scrolled for the next
    // step.
    EXPECT_EQ(pageRequests().back().at("pageNum"), "23");
    // Back again: every row shows at its place.
    tap(levels->scrollBackButton());
    EXPECT_EQ(levels->scrollPosition(), 0);
    EXPECT_NEAR(levels->pageRows()->y(), rowsAt, 1e-6);
    EXPECT_EQ(shown(), all);
}

TEST_F(LevelsTest, TheShownPagesButtonIsHighlightedAndTheOneBeforeRestored) {
    auto levels = open();
    serve(60);
    const auto& buttons = levels->pageButtons();
    ASSERT_EQ(buttons.size(), 6u);
    // A button that lost the highlight must have its place, size and angle back; whatever is left
    // of the change would show here.
    const auto expectPlain = [&](std::size_t k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(buttons[k]->x(), units(100.0 * k), 1e-6);
        EXPECT_NEAR(buttons[k]->scaleX(), 1, 1e-9);
        EXPECT_NEAR(buttons[k]->rotation(), 0, 1e-9);
    };
    const auto expectHighlighted = [&](std::size_t k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(levels->highlightedPageButton(), buttons[k]);
        // The highlighted button moves 30 right and 10 down from its place, shrinks to 0.6 and
        // turns by 20 degrees, about 0.349 in radians. For page 4 that is 330 across.
        EXPECT_NEAR(buttons[k]->x(), units(100.0 * k + 30), 1e-6);
        EXPECT_NEAR(buttons[k]->y(), Main::stageHeight - units(500 - 10), 1e-6);
        EXPECT_NEAR(buttons[k]->scaleX(), 0.6, 1e-9);
        EXPECT_NEAR(buttons[k]->scaleY(), 0.6, 1e-9);
        EXPECT_NEAR(buttons[k]->rotation(), 20 * 3.14159265358979 / 180, 1e-9);
    };
    expectHighlighted(0);
    tap(buttons[3]);
    // The highlight moves only when the page's list arrives.
    expectHighlighted(0);
    serve(60);
    expectHighlighted(3);
    // Button 0 is among these, so this also shows that page 1 lost the highlight when page 4 took
    // it.
    for (std::size_t k : {0u, 1u, 2u, 4u, 5u})
        expectPlain(k);
    tap(levels->nextArrow());
    serve(60);
    expectHighlighted(4);
    // The same hand-over from a page other than the first, this time started by the arrow.
    expectPlain(3);
}

TEST_F(LevelsTest, TappingACellShowsItsActionsAndASecondCellTakesThem) {
    auto levels = open();
    serve(12);
    ASSERT_EQ(levels->cells().size(), 10u);
    // The two stand in different rows, first and second, so the selection is seen to work across
    // rows.
    const auto first = levels->cells()[0];
    const auto second = levels->cells()[6];
    tap(first->selectButton());
    EXPECT_EQ(levels->selectedCell(), first);
    EXPECT_TRUE(first->hasEditButtons());
    tap(first->selectButton());
    // A second tap on the selected cell takes the selection back.
    EXPECT_EQ(levels->selectedCell(), nullptr);
    EXPECT_FALSE(first->hasEditButtons());
    tap(first->selectButton());
    tap(second->selectButton());
    EXPECT_EQ(levels->selectedCell(), second);
    // With one selected cell at a time, the first has to lose its buttons when the second gets
    // them.
    EXPECT_FALSE(first->hasEditButtons());
    EXPECT_TRUE(second->hasEditButtons());
    // Ten cells in two rows of five from (40, 200), 400 across and 460 down.
    for (std::size_t k = 0; k < levels->cells().size(); ++k) {
        const auto& cell = levels->cells()[k];
        // Index 6 is column 1 of row 1, so it stands at 440 across and 660 down.
        EXPECT_NEAR(cell->content->x(), units(40 + 400.0 * (k % 5)), 1e-6);
        EXPECT_NEAR(cell->content->y(), units(200 + 460.0 * (k / 5)), 1e-6);
        EXPECT_EQ(cell->positionInsideArray, static_cast<int>(k));
    }
}

TEST_F(LevelsTest, ThePrivateToggleOnPageThreeOpensTheOtherListAtPageOne) {
    auto levels = open();
    serve(23);
    tap(levels->pageButtons()[2]);
    serve(23);
    // Confirms the start on page 3, without which the reset to 1 below would show nothing.
    ASSERT_EQ(app().startLevelNumFromLevels, 21);
    ASSERT_TRUE(levels->privateLevelPanel());
    tap(levels->privateLevelPanel()->frame());
    EXPECT_EQ(app().data->isPrivateLevels, 1);
    // The other list may be shorter: here it has five levels, so its page 3 would be empty.
    EXPECT_EQ(app().startLevelNumFromLevels, 1);
    seconds(3);
    auto next = browser();
    ASSERT_TRUE(next);
    EXPECT_NE(next, levels);
    // The test still holds the old browser, so it can be asked after it has left the screen.
    EXPECT_TRUE(levels->isDisposed);
    EXPECT_EQ(next->pageNum(), 1);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "1");
    EXPECT_EQ(pageRequests().back().at("isPrivate"), "1");
    // The panel is built when the list arrives, so its frame can be looked at only after this
    // reply.
    serve(5);
    EXPECT_EQ(next->privateLevelPanel()->frame()->backTextureName(), "checkFrame2");
    // The flag is saved.
    project::data::AppData reread(store);
    // A second AppData on the same store knows just what was written there, so the flag cannot
    // come from memory.
    reread.initialize();
    EXPECT_EQ(reread.isPrivateLevels, 1);
}

TEST_F(LevelsTest, PlayPreparesTheEditingLevelAndStartsTheLevelScreen) {
    auto levels = open();
    levels->showPage(2);
    // Page 2 was asked for before the first list had been answered. Its seven levels, 11 to 17,
    // must be what stands afterwards.
    serve(17);
    ASSERT_EQ(levels->cells().size(), 7u);
    // The second row's second cell: level 17, place 16 of the list.
    const auto cell = levels->cells()[6];
    tap(cell->selectButton());
    tap(cell->playButton());
    const auto& data = *app().data;
    // The server id, 5000 + 17, is kept apart from the list number 17; removing and saving work by
    // ids, the player sees numbers.
    EXPECT_EQ(data.levelServerID, 5017);
    EXPECT_EQ(data.levelNum, 17);
    // The number within the page, counted from 1: cell index 6 gives 7.
    EXPECT_EQ(data.editorLevelNum, 7) << "the second row stores 6 to 10";
    EXPECT_TRUE(data.isLevelLaunchedFromEditor);
    ASSERT_TRUE(data.editingLevelData);
    EXPECT_EQ(data.editingLevelData->num, 17);
    // The designer at the screen becomes the author here, not the "designer3" the server names.
    EXPECT_EQ(data.editingLevelData->author, "designer1");
    EXPECT_EQ(data.editingLevelData->treeStarTime, 90) << "seconds, as the server keeps them";
    EXPECT_FALSE(data.editingLevelData->backMatrix) << "the level builder fills the grids";
    seconds(3);
    ASSERT_FALSE(arrived.empty());
    // Looked for in arrived, because the fixture's listener does not complete the change to a
    // level screen.
    EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::LevelScreen>(arrived.back()));
}

TEST_F(LevelsTest, EditOpensTheEditorOnTheSameGridAndItsLevelsButtonComesBack) {
    auto levels = open();
    serve(3);
    const auto cell = levels->cells()[2];
    tap(cell->selectButton());
    tap(cell->editButton());
    EXPECT_EQ(app().data->levelServerID, 5003);
    EXPECT_EQ(app().data->editorLevelNum, 3);
    EXPECT_TRUE(app().data->isLevelLaunchedFromEditor);
    ASSERT_TRUE(app().data->editingLevelData);
    EXPECT_EQ(app().data->editingLevelData->num, 3);
    seconds(3);
    const auto editorScreen =
        std::dynamic_pointer_cast<project::editor::EditorScreen>(screens().currentScreen);
    ASSERT_TRUE(editorScreen);
    EXPECT_TRUE(editorScreen->isExistEditLevel());
    auto* editor = project::editor::EditorLocation::instance();
    ASSERT_NE(editor, nullptr);
    // The grid the server holds, read as the editor reads codes: 1,2,3 over 40,7,5.
    using project::location::CellCodePolicy;
    using project::location::CellCodes;
    const std::vector<std::vector<int>> codes{{1, 2, 3}, {40, 7, 5}};
    // Both sizes are asserted before the loops, which index the grid by them.
    ASSERT_EQ(editor->rowCount(), 2);
    ASSERT_EQ(editor->colCount(), 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const auto want = CellCodes::decode(codes[i][j], CellCodePolicy::Editor);
            const auto got = editor->cellAt(i, j);
            EXPECT_EQ(got.layers, want.layers) << i << "," << j;
            EXPECT_EQ(got.lock, want.lock) << i << "," << j;
            // Whether a tile is there is compared by the sign of kind; the value itself is covered
            // by encoding the cell back into its code.
            EXPECT_EQ(got.kind < 0, want.kind < 0) << i << "," << j;
            EXPECT_EQ(CellCodes::encode(got), codes[i][j]) << i << "," << j;
        }
    // The editor's switch is the browser's: a toggle there flips the same flag.
    ASSERT_TRUE(editor->editorBigPanel && editor->editorBigPanel->privateLevelPanel);
    // In the browser the same tap replaces the screen; in the editor it must leave the level being
    // edited in place.
    tap(editor->editorBigPanel->privateLevelPanel->frame());
    EXPECT_EQ(app().data->isPrivateLevels, 1);
    EXPECT_EQ(screens().currentScreen, editorScreen) << "the editor stays";
    // "Levels" there opens a browser again, on the page last shown.
    tap(editor->editorBigPanel->levelsButton());
    seconds(3);
    auto back = browser();
    ASSERT_TRUE(back);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "1");
    // The new browser takes the flag that was switched in the editor, so it asks for the private
    // list.
    EXPECT_EQ(pageRequests().back().at("isPrivate"), "1");
}

TEST_F(LevelsTest, TheEditorButtonOpensTheEditorOnANewLevel) {
    // What a level chosen before left behind goes.
    app().data->editingLevelData = std::make_shared<project::data::EditingLevelData>();
    app().data->levelServerID = 5001;
    auto levels = open();
    serve(3);
    // The old choice has to be gone before the editor opens, or it would load that level; so it is
    // checked right after the tap, ahead of the screen change.
    tap(levels->editorButton());
    EXPECT_FALSE(app().data->editingLevelData);
    EXPECT_EQ(app().data->levelServerID, -1);
    seconds(3);
    const auto editorScreen =
        std::dynamic_pointer_cast<project::editor::EditorScreen>(screens().currentScreen);
    ASSERT_TRUE(editorScreen);
    EXPECT_FALSE(editorScreen->isExistEditLevel());
    auto* editor = project::editor::EditorLocation::instance();
    ASSERT_NE(editor, nullptr);
    // There is no level to take a size from, so the grid has the editor's default one.
    EXPECT_EQ(editor->rowCount(), project::editor::EditorLocation::DEFAULT_ROW_COUNT);
    EXPECT_EQ(editor->colCount(), project::editor::EditorLocation::DEFAULT_COL_COUNT);
}

TEST_F(LevelsTest, ARemovalAsksFirstAndReloadsThePageWhenTheServerConfirms) {
    auto levels = open();
    levels->showPage(2);
    serve(14);
    // Page 2 of 14 levels holds 11 to 14, so this is level 12 with server id 5012.
    const auto cell = levels->cells()[1];
    tap(cell->selectButton());
    tap(cell->removeButton());
    auto ask = levels->getDialogByClass<project::editor::RemoveLevelDialog>();
    ASSERT_TRUE(ask);
    EXPECT_TRUE(requestsOf("removeOne").empty()) << "nothing before the answer";
    // No: nothing is removed.
    tap(ask->noButton());
    EXPECT_TRUE(requestsOf("removeOne").empty());
    // The dialog closes but the cell stays selected with its buttons, so Remove can be tapped
    // again below without another selection.
    EXPECT_FALSE(levels->isHaveDialogByClass<project::editor::RemoveLevelDialog>());
    tap(cell->removeButton());
    ask = levels->getDialogByClass<project::editor::RemoveLevelDialog>();
    ASSERT_TRUE(ask);
    tap(ask->yesButton());
    auto removals = requestsOf("removeOne");
    ASSERT_EQ(removals.size(), 1u);
    // The request names the server id, not the number 12 shown on the cell.
    EXPECT_EQ(removals[0].at("levelId"), "5012");
    EXPECT_EQ(removals[0].at("userId"), "designer1");
    EXPECT_EQ(browser(), levels) << "the screen waits for the server";
    // A refusal changes nothing.
    answerRemoval(R"(<answer status="error" msg="Not the author!"/>)");
    // Leaves time for a screen change, so that a reload started by the refusal would be seen.
    seconds(3);
    EXPECT_EQ(browser(), levels);
    // A second try, confirmed: the same page again, once.
    tap(cell->removeButton());
    ask = levels->getDialogByClass<project::editor::RemoveLevelDialog>();
    ASSERT_TRUE(ask);
    tap(ask->yesButton());
    ASSERT_EQ(requestsOf("removeOne").size(), 2u);
    // Counted ahead of the reply, so the reload can be seen to send exactly one page request.
    const auto requestsBefore = pageRequests().size();
    answerRemoval(R"(<answer status="ok" msg="removed"/>)");
    seconds(3);
    auto next = browser();
    ASSERT_TRUE(next);
    EXPECT_NE(next, levels);
    EXPECT_EQ(pageRequests().size(), requestsBefore + 1);
    EXPECT_EQ(pageRequests().back().at("pageNum"), "2");
    // A later confirmation belongs to nobody now.
    client->onRemoveLevel->dispatch();
    // The new browser asked for no removal, so the event must not make it reload as well.
    seconds(3);
    EXPECT_EQ(browser(), next);
}

TEST_F(LevelsTest, TheDesignerButtonNamesTheDesignerAndOpensThePersonDialog) {
    struct Case {
        const char* person;
        const char* caption;
    };
    for (const Case c : {Case{"designer4", "designer4"}, Case{"", "Auth ?"}}) {
        SCOPED_TRACE(c.caption);
        // Set before open(), because an empty id makes the screen open the dialog by itself.
        app().data->personId = c.person;
        auto levels = open();
        serve(2);
        ASSERT_TRUE(levels->designerButton());
        EXPECT_EQ(levels->designerButton()->txt->text(), c.caption);
        // Without a designer the screen asks at once.
        EXPECT_EQ(levels->isHaveDialogByClass<project::editor::PersonDialog>(), c.person[0] == 0);
        // With no designer the dialog is open already; removing it lets both cases go on from the
        // same state. For "designer4" there is nothing to remove.
        levels->removeDialogByClass<project::editor::PersonDialog>();
        tap(levels->designerButton());
        EXPECT_TRUE(levels->isHaveDialogByClass<project::editor::PersonDialog>());
        tap(levels->designerButton());
        // The second tap came while the dialog was open and must not put another on top.
        EXPECT_EQ(levels->getDialogClassesNames().size(), 1u) << "one dialog at a time";
        // A choice there reloads the browser.
        auto ask = levels->getDialogByClass<project::editor::PersonDialog>();
        // The second box is "designer2", which differs from both starting ids, so the change is
        // visible in either case.
        ask->choose(ask->checkBoxes()[1]);
        ask->save();
        seconds(3);
        // The old browser is still held by the test, so a different pointer proves a new one.
        EXPECT_NE(browser(), levels);
        EXPECT_EQ(app().data->personId, "designer2");
    }
}

TEST_F(LevelsTest, HomeGoesToTheLevelMap) {
    auto levels = open();
    serve(1);
    ASSERT_TRUE(levels->homeButton());
    EXPECT_FALSE(levels->liveDisplayObjects().empty()) << "the home button pulses";
    tap(levels->homeButton());
    seconds(3);
    // The level map is recorded in arrived and not brought in by the listener, as with the level
    // screen after Play.
    ASSERT_FALSE(arrived.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(arrived.back()));
}

TEST_F(LevelsTest, NoListLeavesTheBackgroundOnlyAndALateListFindsAGoneScreenQuiet) {
    auto levels = open();
    // Asserted because the next line takes the first waiting request by index.
    ASSERT_EQ(http->waiting().size(), 1u);
    http->complete(http->waiting()[0], FakeHttpClient::ioError());
    http->poll();
    EXPECT_FALSE(levels->editorButton());
    levels->showPage(2);
    // A failed list does not block the browser: asking for another page sends a new request.
    ASSERT_EQ(http->waiting().size(), 1u);
    // This time the transfer succeeds and the answer itself carries the error; the screen has to
    // treat both alike.
    http->complete(http->waiting()[0], FakeHttpClient::ok("<answer status=\"error\" msg=\"no\"/>"));
    http->poll();
    EXPECT_FALSE(levels->editorButton());
    EXPECT_TRUE(levels->cells().empty());
    // The screen goes; its list arrives afterwards and reaches nobody.
    levels->showPage(1);
    screens().changeScreen(project::screen::LevelScreen::create(), false);
    // The screen is gone at once while its request for page 1 has had no answer, which sets up the
    // late list.
    EXPECT_TRUE(levels->isDisposed);
    serve(5);
    // The test keeps the disposed browser alive, so it can check that the late reply built nothing
    // on it.
    EXPECT_TRUE(levels->cells().empty());
    EXPECT_FALSE(levels->editorButton());
}

}  // namespace
