/*
 * Takes the rate-us prompt through its life against a fake rating card and a stored save record.
 * The state selector is checked on its own first, as a full table of moves. The manager tests then
 * follow one path: set the levels done, ask canShowRateDialog, report the opening with
 * dialogShowed, move to NATIVE_SHOW, show the card and let its outcome settle the state. Checks
 * look at the manager and at the saved record, because the prompt's memory has to outlive the
 * process.
 */
#include "project/managers/rateUs/RateUsManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "Main.h"
#include "platform/device/PhoneServices.h"
#include "project/config/Config.h"
#include "project/data/AppDataFixture.h"
#include "support/device/FakePhoneServices.h"

namespace {

using nlohmann::json;
using project::managers::rateUs::RateUsManager;
using project::managers::rateUs::RateUsStateSelector;
using Outcome = RateUsManager::Outcome;

class RateUsManagerTest : public support::appdata::AppDataFixture {
protected:
    // The fake card is installed before any manager is built, so build() meets the card the test
    // controls. The remote configuration is a global, so it is cleared at both ends to keep one
    // test's value from reaching the next.
    void SetUp() override {
        AppDataFixture::SetUp();
        Main::REMOTE_CONFIG = nullptr;
        platform::device::PhoneServices::setRating(rating);
        data = start();
    }
    void TearDown() override {
        Main::REMOTE_CONFIG = nullptr;
        AppDataFixture::TearDown();
    }
    // The application gets a pointer as well as the caller, so the manager can live on after a
    // test's local pointer goes out of scope.
    std::shared_ptr<RateUsManager> build() {
        auto m = std::make_shared<RateUsManager>();
        project::app::Application::instance().rateUsManager = m;
        return m;
    }
    // Goes to the stored form and not to the manager's fields, so a change made in memory but
    // never saved fails the comparison.
    json savedRecord() const { return stored()["rateUsData"]; }

    // Each test has a new fixture and so a new card, but the rows of one table share it. A row
    // must set again whatever an earlier row changed.
    std::shared_ptr<support::device::FakeRatingDialog> rating =
        std::make_shared<support::device::FakeRatingDialog>();
    std::shared_ptr<project::data::AppData> data;
};

// Tries all 81 pairs of the nine states, so a move allowed by mistake is caught as well as one
// that is missing.
TEST(RateUsStateSelector, TheFourRulesInTheirOrder) {
    const char* all[] = {
        RateUsStateSelector::STATE_INIT,        RateUsStateSelector::STATE_NOT_SUPPORT,
        RateUsStateSelector::STATE_NOT_SHOWED,  RateUsStateSelector::STATE_READY_TO_SHOW,
        RateUsStateSelector::STATE_SHOW_NATIVE, RateUsStateSelector::STATE_SHOWED_SUPPORT,
        RateUsStateSelector::STATE_DECLINE,     RateUsStateSelector::STATE_LATER,
        RateUsStateSelector::STATE_RATED,
    };
    const std::string later = RateUsStateSelector::STATE_LATER;
    const std::string ready = RateUsStateSelector::STATE_READY_TO_SHOW;
    // The expected state for every pair, from the table of transitions.
    const auto expected = [&](const std::string& from, const std::string& asked) -> std::string {
        // While the card is up any request is taken. It is the only state from which setNewState
        // can reach rated or declined.
        if (from == RateUsStateSelector::STATE_SHOW_NATIVE)
            return asked;
        // Later cannot go straight to rated or declined; the card has to be shown first. Asking
        // for later again is allowed but changes nothing.
        if (from == later && (asked == RateUsStateSelector::STATE_SHOW_NATIVE ||
                              asked == RateUsStateSelector::STATE_SHOWED_SUPPORT ||
                              asked == later || asked == ready))
            return asked;
        if (from == ready && asked == later)
            return later;
        if (from == RateUsStateSelector::STATE_NOT_SHOWED && asked == ready)
            return ready;
        // Any other pair keeps the old state. That includes STATE_INIT, which no request can
        // leave.
        return from;
    };
    int changed = 0;
    for (const char* from : all)
        for (const char* asked : all) {
            RateUsStateSelector selector;
            // forceState skips the rules, so each pair starts from the wanted state whatever moves
            // would lead there.
            selector.forceState(from);
            const bool moved = selector.setNewState(asked);
            EXPECT_EQ(selector.state(), expected(from, asked)) << from << " asked " << asked;
            // The result reports a real change, not an accepted request: native_show asked for
            // native_show gives false.
            EXPECT_EQ(moved, selector.state() != std::string(from));
            changed += moved;
        }
    // native_show moves to 8 others, select_later to 3, ready and not-showed to one each.
    EXPECT_EQ(changed, 13);
    for (const char* final :
         {RateUsStateSelector::STATE_NOT_SUPPORT, RateUsStateSelector::STATE_SHOWED_SUPPORT,
          RateUsStateSelector::STATE_DECLINE, RateUsStateSelector::STATE_RATED})
        for (const char* asked : all)
            EXPECT_EQ(RateUsStateSelector::next(final, asked), final) << final << " is final";
}

// The row names count to the level after the last one done. With 50 done the next is 51, and 51 -
// 31 = 20 is not yet enough; with 51 done, 52 - 31 = 21 is. In levels done this is a gap of at
// least 20, and 25 levels must be done in any case.
TEST_F(RateUsManagerTest, ThePromptIsDueByTheLevelsDone) {
    struct Case {
        const char* name;
        bool supported;
        // Written as the raw saved text, so the table also pins the spelling that existing saves
        // depend on.
        const char* storedState;
        // The rows reach both ends of int. From INT_MIN to 25 the gap is 2,147,483,673, more than
        // an int holds, yet the prompt must be due. With INT_MAX on both sides the gap is 0, and
        // adding one to the level in int would overflow.
        int lastShow;
        int done;
        bool due;
        // The state can change even when the answer is no: a stored initState ends as
        // DIALOG_NOT_SHOWED at 24 levels, and select_later ends as RATE_NOT_SUPPORT on a device
        // without the card.
        const char* stateAfter;
    };
    const Case cases[] = {
        {"24 is too early", true, "initState", 0, 24, false, RateUsManager::DIALOG_NOT_SHOWED},
        {"25 is due", true, "initState", 0, 25, true, RateUsManager::READY_TO_SHOW},
        {"20 after a prompt at 31 is not yet", true, "select_later", 31, 50, false,
         RateUsManager::SELECT_LATER},
        {"21 after a prompt at 31 is due", true, "select_later", 31, 51, true,
         RateUsManager::READY_TO_SHOW},
        {"a shown prompt not answered yet", true, "dialog_not_showed", 31, 51, true,
         RateUsManager::READY_TO_SHOW},
        {"declined is final", true, "select_decline", 0, 500, false, RateUsManager::SELECT_DECLINE},
        {"rated is final", true, "select_rated", 0, 500, false, RateUsManager::SELECT_RATED},
        {"support is final", true, "showed_support_dialog", 0, 500, false,
         RateUsManager::SHOWED_SUPPORT_DIALOG},
        {"a device without the card", false, "select_later", 0, 500, false,
         RateUsManager::RATE_NOT_SUPPORT},
        {"a prompt in the future is never due", true, "select_later", 400, 60, false,
         RateUsManager::SELECT_LATER},
        // A damaged record: the distance to the last opening does not wrap round.
        {"the lowest level of a last opening", true, "select_later", INT_MIN, 25, true,
         RateUsManager::READY_TO_SHOW},
        {"the top level done after the lowest opening", true, "select_later", INT_MIN, INT_MAX,
         true, RateUsManager::READY_TO_SHOW},
        {"the top level of a last opening", true, "select_later", INT_MAX, INT_MAX, false,
         RateUsManager::SELECT_LATER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rating->supported = c.supported;
        data->rateUsData = {{"state", c.storedState}, {"lastShowAtLevel", c.lastShow}};
        data->setMaxDoneLevel(c.done);
        auto m = build();
        EXPECT_EQ(m->canShowRateDialog(), c.due);
        EXPECT_EQ(m->state(), c.stateAfter);
        EXPECT_EQ(savedRecord()["state"], c.stateAfter) << "saved after every request";
        // Asking is not an opening, so the level stays put even when the prompt is due.
        // dialogShowed is what records it.
        EXPECT_EQ(savedRecord()["lastShowAtLevel"], c.lastShow);
    }
}

// The first prompt opens at 25. At 44 the gap is 19, and at 45 it is 20, so the second is due. A
// third would need 65, past the end of the loop.
TEST_F(RateUsManagerTest, TheRoadOfTwoPromptsCountsFromTheLastOpening) {
    auto m = build();
    EXPECT_EQ(rating->applicationId, project::config::Config::CONFIG()["googleid"]);
    for (int done = 1; done <= 60; ++done) {
        data->setMaxDoneLevel(done);
        const bool due = m->canShowRateDialog();
        EXPECT_EQ(due, done == 25 || done == 45) << done;
        if (due) {
            // Without this call the state would stay ready and the last opening 0, and each later
            // level would be due again.
            m->dialogShowed();
            EXPECT_EQ(m->lastShowAtLevel(), done);
            EXPECT_EQ(m->state(), RateUsManager::SELECT_LATER);
        }
    }
}

// The remote number is compared with this build's after its fraction is dropped, so thisBuild +
// 0.25 still matches. A null counts as no number and holds nothing back.
TEST_F(RateUsManagerTest, AReviewVersionOfThisBuildHoldsThePromptBack) {
    const int thisBuild = project::config::Config::CONFIG()["version"].get<int>();
    struct Case {
        const char* name;
        json remote;
        bool due;
    };
    const Case cases[] = {
        {"no configuration", nullptr, true},
        {"no key", json::object(), true},
        {"this build", {{"reviewVersion", thisBuild}}, false},
        {"this build as a real", {{"reviewVersion", thisBuild + 0.25}}, false},
        {"an older build", {{"reviewVersion", thisBuild - 1}}, true},
        {"null", {{"reviewVersion", nullptr}}, true},
    };
    data->setMaxDoneLevel(30);
    // One manager serves all the rows, so the configuration has to be looked up at each request,
    // and a held-back row must not spoil the next.
    auto m = build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main::REMOTE_CONFIG = c.remote;
        EXPECT_EQ(m->canShowRateDialog(), c.due);
        EXPECT_EQ(m->state(), RateUsManager::READY_TO_SHOW) << "due underneath all the same";
    }
}

TEST_F(RateUsManagerTest, AKillWithTheCardOpenAsksAgainTwentyLevelsAfterTheOpening) {
    rating->answerAtOnce = false;
    data->setMaxDoneLevel(31);
    {
        auto m = build();
        ASSERT_TRUE(m->canShowRateDialog());
        m->dialogShowed();
        // The order matters: dialogShowed moves ready to later, and the selector allows
        // native_show from later but refuses it from ready.
        m->changeState(RateUsManager::NATIVE_SHOW);
        m->showNativeDialog({"t", "m", "1", "2", "3"});
        EXPECT_EQ(rating->shown, 1);
        EXPECT_EQ(rating->lastTexts.decline, "3");
        EXPECT_EQ(savedRecord()["state"], RateUsManager::NATIVE_SHOW);
    }
    // The process ends with the card open; the next start reads what was flushed.
    data = restart();
    auto m = build();
    // A saved native_show has no answer, so it is read as not showed and not as final. The opening
    // at 31 is kept, which makes 50 too early (19) and 51 due (20).
    EXPECT_EQ(m->state(), RateUsManager::DIALOG_NOT_SHOWED);
    EXPECT_EQ(m->lastShowAtLevel(), 31);
    data->setMaxDoneLevel(50);
    EXPECT_FALSE(m->canShowRateDialog());
    data->setMaxDoneLevel(51);
    EXPECT_TRUE(m->canShowRateDialog());
}

TEST_F(RateUsManagerTest, TheCardsOutcomeDecidesWhetherThePlayerIsAskedAgain) {
    struct Case {
        const char* name;
        Outcome outcome;
        const char* state;
        bool askedAgain;
    };
    const Case cases[] = {
        {"rated", Outcome::Rated, RateUsManager::SELECT_RATED, false},
        {"declined", Outcome::Declined, RateUsManager::SELECT_DECLINE, false},
        {"later", Outcome::Later, RateUsManager::SELECT_LATER, true},
        {"dismissed counts as later", Outcome::Dismissed, RateUsManager::SELECT_LATER, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rated and declined are final, so without a new record the first row's answer would
        // decide the rows after it.
        data->rateUsData = project::data::rateUs::RateUsData::freshObject();
        data->setMaxDoneLevel(30);
        rating->outcome = c.outcome;
        auto m = build();
        ASSERT_TRUE(m->canShowRateDialog());
        m->dialogShowed();
        m->changeState(RateUsManager::NATIVE_SHOW);
        m->showNativeDialog({});
        EXPECT_EQ(m->state(), c.state);
        EXPECT_EQ(savedRecord()["state"], c.state);
        data->setMaxDoneLevel(50);
        EXPECT_EQ(m->canShowRateDialog(), c.askedAgain);
        // For later, the yes at 50 left the state ready with no new opening, so it is still due
        // here. For the final states no distance is enough.
        data->setMaxDoneLevel(5000);
        EXPECT_EQ(m->canShowRateDialog(), c.askedAgain);
    }
}

TEST_F(RateUsManagerTest, AnOutcomeAfterTheEndIsDropped) {
    rating->answerAtOnce = false;
    data->setMaxDoneLevel(30);
    auto m = build();
    ASSERT_TRUE(m->canShowRateDialog());
    m->dialogShowed();
    m->changeState(RateUsManager::NATIVE_SHOW);
    m->showNativeDialog({});
    m->destroy();
    // The answer comes after destroy(), so it must not reach the record. The saved native_show
    // stays, which a next start would read as a prompt without an answer.
    EXPECT_TRUE(rating->answer(Outcome::Rated));
    EXPECT_EQ(savedRecord()["state"], RateUsManager::NATIVE_SHOW);
}

TEST_F(RateUsManagerTest, AClearedStoreIsReadAgainNotOverwritten) {
    data->setMaxDoneLevel(30);
    auto m = build();
    ASSERT_TRUE(m->canShowRateDialog());
    m->dialogShowed();
    m->changeState(RateUsManager::SHOWED_SUPPORT_DIALOG);
    ASSERT_EQ(savedRecord()["state"], RateUsManager::SHOWED_SUPPORT_DIALOG);
    data->clear(true);
    EXPECT_EQ(m->state(), RateUsManager::DIALOG_NOT_SHOWED) << "as at a fresh start";
    EXPECT_EQ(m->lastShowAtLevel(), 0);
    // 25 lies below the old opening at 30, so a level left over from before the clearing would
    // give a gap of -5 and no prompt.
    data->setMaxDoneLevel(25);
    EXPECT_TRUE(m->canShowRateDialog());
    EXPECT_EQ(savedRecord()["state"], RateUsManager::READY_TO_SHOW);
}

TEST_F(RateUsManagerTest, ABrokenRecordStartsAfreshAndNoStoreIsAFault) {
    // The record lacks lastShowAtLevel, and a record missing a field is dropped whole: even the
    // final rated state is not kept.
    data->rateUsData = {{"state", "select_rated"}};
    auto m = build();
    EXPECT_EQ(m->state(), RateUsManager::DIALOG_NOT_SHOWED);
    EXPECT_EQ(savedRecord(), (json{{"state", "dialog_not_showed"}, {"lastShowAtLevel", 0}}));

    // The constructor needs the save store and throws without it. The exception is caught by hand
    // so that its text can be compared too.
    project::app::Application::instance().data.reset();
    try {
        RateUsManager without;
        FAIL() << "built without a save store";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), RateUsManager::NO_STORE_MESSAGE);
    }
}

}  // namespace
