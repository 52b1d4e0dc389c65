/*
 * Sends errors through a real ErrorHandler and judges it by the rows posted, the queue in the
 * store and what was saved. An error is first checked against the ignored id, then against those
 * already seen or queued, then against the player's permission; what passes is posted. A failed
 * post returns to the queue only when its answer is delivered, so tests call deliver() before
 * looking. Native crashes take a separate path, from a file left on disk to rows of their own.
 */
#include "project/error/ErrorHandler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/device/CrashCatcher.h"
#include "platform/device/UncaughtErrors.h"
#include "project/data/AppDataFixture.h"
#include "support/device/FakeAlertService.h"
#include "support/device/TempFolder.h"

using nlohmann::json;
using project::error::ErrorHandler;
using project::error::ErrorRecord;

namespace {

// The defaults match those in record(), so an error and a queued record with the same message and
// id differ at most in their description.
platform::device::ErrorInfo errorInfo(const std::string& message, int id = 0,
                                      const std::string& stack = "at frame") {
    platform::device::ErrorInfo info;
    info.message = message;
    info.id = id;
    info.name = "std::runtime_error";
    info.stack = stack;
    return info;
}

ErrorRecord record(const std::string& message, int id = 0) {
    ErrorRecord r;
    r.message = message;
    r.id = id;
    r.name = "std::runtime_error";
    r.stack = "at frame";
    return r;
}

class ErrorHandlerTest : public support::appdata::AppDataFixture {
protected:
    // Made after the fixture's reset of the services, which would take its hooks away.
    void SetUp() override {
        AppDataFixture::SetUp();
        handler = std::make_unique<ErrorHandler>();
    }
    void TearDown() override {
        handler.reset();
        AppDataFixture::TearDown();
    }
    std::unique_ptr<ErrorHandler> handler;
};

TEST_F(ErrorHandlerTest, AnUncaughtErrorBecomesOneErrorsRow) {
    auto data = start();
    data->setMaxDoneLevel(14);
    // Goes through the global reporter instead of the handler, which shows that constructing the
    // handler was enough to hook it up.
    platform::device::UncaughtErrors::report(errorInfo("bad index", 7));
    auto rows = posted("Errors");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["message"], "bad index");
    EXPECT_EQ(rows[0]["errorId"], 7);
    EXPECT_EQ(rows[0]["name"], "std::runtime_error");
    EXPECT_EQ(rows[0]["stacktrace"], "at frame");
    EXPECT_EQ(rows[0]["platform"], 2);
    EXPECT_EQ(rows[0]["version"], 374);
    EXPECT_EQ(rows[0]["description"], "max=14\tpaid=false");
    // No cloud player is known yet, so the key is absent altogether; the resend test below shows
    // it once an id is set.
    EXPECT_FALSE(rows[0].contains("playerId"));
}

// Three reports give two rows: the second differs from the first only in its context, the third in
// its id.
TEST_F(ErrorHandlerTest, TheSameErrorTwiceIsReportedOnce) {
    start();
    handler->onUncaughtError(errorInfo("twice", 1), "sc=A");
    handler->onUncaughtError(errorInfo("twice", 1), "sc=B");  // the context is not compared
    handler->onUncaughtError(errorInfo("twice", 2), "sc=A");
    EXPECT_EQ(posted("Errors").size(), 2u);
    EXPECT_EQ(handler->uniqueErrorsVector().size(), 2u);
}

TEST_F(ErrorHandlerTest, AnErrorEqualToAQueuedOneIsNotReportedAgain) {
    auto data = start();
    auto queued = record("from last run", 5);
    queued.description = "sc=Old";
    data->localErrorsVector = std::vector<ErrorRecord>{queued};
    data->write();
    data = restart();
    // The handler has seen no error in this run, so the match can only come from the queue that
    // was saved and loaded again.
    handler->onUncaughtError(errorInfo("from last run", 5));
    EXPECT_TRUE(posted("Errors").empty());
}

// The player is left undecided on purpose, as any other error would now raise the question. No
// alert and an empty list of seen errors show that this id is dropped before either step.
TEST_F(ErrorHandlerTest, Id3229IsIgnoredWithoutAskingAnything) {
    auto data = start();
    data->hasPlayerDecidedConcerningErrorDataCollecting = false;
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    project::error::ErrorCollectionQuestion::setAlertService(alerts);
    handler->onUncaughtError(errorInfo("harmless", ErrorHandler::IGNORED_ERROR_ID));
    EXPECT_TRUE(posted("Errors").empty());
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_TRUE(handler->uniqueErrorsVector().empty());
}

// The error is remembered before permission is looked at, so the repeat adds no second entry. The
// queue stays null, not merely empty, because no report ever went out.
TEST_F(ErrorHandlerTest, WithoutPermissionNothingIsSentOrQueuedButTheErrorIsRemembered) {
    auto data = start();
    data->isPlayerAllowingErrorDataCollecting = false;
    handler->onUncaughtError(errorInfo("private"));
    handler->onUncaughtError(errorInfo("private"));
    EXPECT_TRUE(posted("Errors").empty());
    EXPECT_FALSE(data->localErrorsVector.has_value());
    EXPECT_EQ(handler->uniqueErrorsVector().size(), 1u);
}

TEST_F(ErrorHandlerTest, AFailedSendIsQueuedAndWritten) {
    auto data = start();
    failPosts();
    handler->onUncaughtError(errorInfo("offline", 3), "sc=LevelScreen");
    ASSERT_TRUE(data->localErrorsVector);  // made empty as the report went out
    EXPECT_TRUE(data->localErrorsVector->empty());
    // Hands over the failed answer; only now does the record enter the queue. The stored copy
    // checked below shows that the handler also saves it without being told to.
    deliver();
    ASSERT_EQ(data->localErrorsVector->size(), 1u);
    EXPECT_EQ(data->localErrorsVector->at(0).description, "sc=LevelScreen");
    EXPECT_EQ(stored()["localErrorsVector"][0]["message"], "offline");
    EXPECT_EQ(stored()["localErrorsVector"][0]["id"], 3);
}

// Ten queued plus one failure makes eleven, so the oldest, "queued 0", falls off the front and the
// new one joins at the back.
TEST_F(ErrorHandlerTest, TheQueueKeepsTheTenNewest) {
    auto data = start();
    std::vector<ErrorRecord> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(record("queued " + std::to_string(i)));
    data->localErrorsVector = ten;
    failPosts();
    handler->onUncaughtError(errorInfo("eleventh"));
    deliver();
    ASSERT_EQ(data->localErrorsVector->size(), 10u);
    EXPECT_EQ(data->localErrorsVector->front().message, "queued 1");
    EXPECT_EQ(data->localErrorsVector->back().message, "eleventh");
    EXPECT_EQ(stored()["localErrorsVector"].size(), 10u);
}

// A cleared queue is saved as null rather than an empty list, so the next failure has to create
// the list before it can add to it.
TEST_F(ErrorHandlerTest, AfterAClearTheQueueIsNullUntilTheNextFailure) {
    auto data = start();
    data->localErrorsVector = std::vector<ErrorRecord>{record("old")};
    data->clear(true);
    data->write();
    EXPECT_EQ(stored()["localErrorsVector"], nullptr);
    failPosts();
    ErrorHandler::onReportFailed(record("new"));
    ASSERT_TRUE(data->localErrorsVector);
    EXPECT_EQ(data->localErrorsVector->size(), 1u);
}

TEST_F(ErrorHandlerTest, QueuedReportsAreSentAgainAndFailuresComeBack) {
    auto data = start();
    data->localErrorsVector = std::vector<ErrorRecord>{record("a"), record("b")};
    ErrorHandler::resendQueued();  // no cloud player yet: nothing
    EXPECT_TRUE(posted("Errors").empty());

    data->setPlayerId("player9");
    // The two answers are used up in order: the report "a" succeeds and "b" fails.
    http->respondOnce(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(R"({"objectId":"e1"})", 201));
    http->respondOnce(platform::net::Method::Post, "", support::net::FakeHttpClient::ioError());
    ErrorHandler::resendQueued();
    auto rows = posted("Errors");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["playerId"],
              json({{"__type", "Pointer"}, {"className", "Player"}, {"objectId", "player9"}}));
    // The queue is emptied and saved as soon as the resend starts, before any answer. After
    // delivery only "b" is back, as "a" was accepted.
    EXPECT_TRUE(data->localErrorsVector->empty());
    EXPECT_EQ(stored()["localErrorsVector"], json::array());
    deliver();
    ASSERT_EQ(data->localErrorsVector->size(), 1u);
    EXPECT_EQ(data->localErrorsVector->at(0).message, "b");
}

// An early error is held and tried again on juggler time. The first second passes without a store
// and must not use up the wait; one more second after start() sends it. The context is the one
// given when the error struck, not one gathered at sending.
TEST_F(ErrorHandlerTest, AnErrorBeforeTheStoreExistsWaitsForIt) {
    handler->onUncaughtError(errorInfo("early"), "sc=Splash");
    EXPECT_TRUE(posted("Errors").empty());
    auto& juggler = orrinFramework::motion::MainJuggler::get();
    juggler.advanceTime(1.0);
    EXPECT_TRUE(posted("Errors").empty());
    start();
    juggler.advanceTime(1.0);
    auto rows = posted("Errors");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["description"], "sc=Splash");
}

// The text item has no id. The parser reports this itself and throws nothing out to the caller,
// since nothing here would catch it. The number of rows is left open, with at least one required.
TEST_F(ErrorHandlerTest, AMalformedTextIsReported) {
    start();
    project::localization::Language::parseLangXML(
        std::string_view("<LocalisedText><textItem><eng>no id</eng></textItem></LocalisedText>"));
    auto rows = posted("Errors");
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"], "LocalizationError");
}

// --- the player's choice -------------------------------------------------------------------

class ErrorCollectionChoice : public ErrorHandlerTest,
                              public ::testing::WithParamInterface<bool> {};

// Runs once for each answer. Until the player decides, reports are held and a single question
// covers them all: allowing it releases both, denying it drops both, and either answer is saved.
TEST_P(ErrorCollectionChoice, HeldReportsFollowTheAnswerByItsLabel) {
    const bool allow = GetParam();
    project::localization::Language::setTexts({{"title_allow", "Errors"},
                                               {"desc_allow", "May we?"},
                                               {"b1_allow", "Allow"},
                                               {"b2_allow", "Deny"}});
    auto data = start();
    data->hasPlayerDecidedConcerningErrorDataCollecting = false;
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    project::error::ErrorCollectionQuestion::setAlertService(alerts);

    handler->onUncaughtError(errorInfo("held 1"));
    handler->onUncaughtError(errorInfo("held 2"));
    EXPECT_TRUE(posted("Errors").empty());
    ASSERT_EQ(alerts->shown().size(), 1u);  // asked once per run
    const auto& buttons = alerts->shown()[0].request.buttons;
    ASSERT_EQ(buttons.size(), 2u);
    // The answer is given as a button index, so the index is looked up by label and the test holds
    // for either button order.
    const auto chosen = std::find(buttons.begin(), buttons.end(), allow ? "Allow" : "Deny");
    ASSERT_NE(chosen, buttons.end());
    alerts->answer(static_cast<int>(chosen - buttons.begin()));

    EXPECT_TRUE(data->hasPlayerDecidedConcerningErrorDataCollecting);
    EXPECT_EQ(data->isPlayerAllowingErrorDataCollecting, allow);
    EXPECT_EQ(stored()["isPlayerAllowingErrorDataCollecting"], allow);
    EXPECT_EQ(posted("Errors").size(), allow ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorCollectionChoice, ::testing::Bool());

// --- native crashes ------------------------------------------------------------------------

class NativeCrashTest : public ErrorHandlerTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        // Crash catching affects the whole process, so it is taken out before the next test
        // begins.
        platform::device::CrashCatcher::uninstall();
        ErrorHandlerTest::TearDown();
    }
};

// The ages 6 and 8 lie on either side of the seven-day limit; only the younger report is posted.
TEST_P(NativeCrashTest, OnlyAReportYoungerThanSevenDaysIsSent) {
    const int ageDays = GetParam();
    support::device::TempFolder folder;
    // Assigning straight away would build the second handler while the first still lived, and the
    // first would then be destroyed last, after the new one had set itself up.
    handler.reset();
    handler =
        std::make_unique<ErrorHandler>(std::weak_ptr<platform::display::Stage>{}, folder.path());
    start();
    // Milliseconds before the test clock's present: 6 days are 518,400,000. The 64-bit factor
    // matters for larger ages, as 25 days would no longer fit in 32 bits.
    const std::int64_t stamp = clock->nowMs() - std::int64_t{ageDays} * 86'400'000;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is read. The first blank line ends the named fields; everything after it becomes
    // the report text.
    std::ofstream(folder.path() / std::string(platform::device::CrashCatcher::REPORT_FILE))
        << "GFCRASH 1\ntimestamp=" << stamp
        << "\nname=SIGSEGV\nreason=Segmentation fault\n\nFatal signal 11\n#0 frame\n";
    ErrorHandler::tryToShowPendingNativeCrash();
    auto rows = posted("NativeCrashes");
    if (ageDays < 7) {
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["name"], "SIGSEGV");
        EXPECT_EQ(rows[0]["reason"], "Segmentation fault");
        EXPECT_EQ(rows[0]["report"], "Fatal signal 11\n#0 frame\n");
        EXPECT_FALSE(rows[0].contains("message"));
    } else {
        EXPECT_TRUE(rows.empty());
    }
    // A native crash stays out of the ordinary path: it adds no Errors row and is not remembered
    // among the seen errors.
    EXPECT_TRUE(posted("Errors").empty());
    EXPECT_TRUE(handler->uniqueErrorsVector().empty());
}

INSTANTIATE_TEST_SUITE_P(Ages, NativeCrashTest, ::testing::Values(6, 8));

}  // namespace
