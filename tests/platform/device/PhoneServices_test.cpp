#include "platform/device/PhoneServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/SdlAlertService.h"
#include "support/device/TempFolder.h"

using namespace platform::device;

namespace {

// Keeps line breaks, so that whole files can be compared exactly.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PhoneServices, TheDesktopMailComposerWritesTheMailAndAnswersSent) {
    support::device::TempFolder dir;
    FileMailComposer composer(dir.path());
    ASSERT_TRUE(composer.canSendMail());
    std::optional<MailComposer::Result> result;
    composer.compose("help@example.com", "Subject line", "Body\ntext",
                     [&](MailComposer::Result r) { result = r; });
    // An empty optional never equals a value, so this also shows that the callback ran before
    // compose returned.
    EXPECT_EQ(result, MailComposer::Result::Sent);
    std::vector<std::filesystem::path> files;
    // The composer picks the file name, so the folder is listed instead.
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "mail"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    // The composer adds a line break after the body, which was passed without one.
    EXPECT_EQ(readAll(files[0]), "To: help@example.com\nSubject: Subject line\n\nBody\ntext\n");
}

TEST(PhoneServices, TheAnalyticsRecorderWritesOneJsonLinePerEvent) {
    support::device::TempFolder dir;
    JsonLineAnalytics sink(dir.path());
    sink.logEvent("attribution", "af_level_achieved", R"({"af_level":14})");
    sink.logEvent("analytics", "tutorial_complete", "");
    std::istringstream lines(readAll(dir.path() / "analytics.jsonl"));
    std::string line;
    std::vector<nlohmann::json> events;
    // Parsing throws on an incomplete line, so an event spread over several lines would fail here.
    while (std::getline(lines, line))
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["service"], "attribution");
    EXPECT_EQ(events[0]["event"], "af_level_achieved");
    // The parameters are stored as a string that holds JSON, not as a nested object.
    EXPECT_EQ(events[0]["parameters"], R"({"af_level":14})");
    EXPECT_EQ(events[1]["event"], "tutorial_complete");
}

TEST(PhoneServices, AFreshStorageFolderWasMadeJustNowWhenTheSystemSays) {
    support::device::TempFolder dir;
    FileStorageFolder folder(dir.path());
    // Not every file system records creation times, so an empty answer skips the test instead of
    // failing it.
    auto created = folder.creationTimeMs();
    if (!created) {
        GTEST_SKIP() << "this file system keeps no creation times";
    }
    const auto now = platform::core::SystemClock().nowMs();
    // A minute either way is allowed between the file system's time and the system clock.
    EXPECT_LE(std::abs(*created - now), 60000);
    EXPECT_FALSE(FileStorageFolder(dir.path() / "missing").creationTimeMs().has_value());
}

TEST(PhoneServices, InstalledDoublesReplaceTheStandInsUntilTheServicesReset) {
    struct Quiet : IdleMode {
        void setIdleMode(const std::string&) override {}
    };
    auto quiet = std::make_shared<Quiet>();
    PhoneServices::setIdle(quiet);
    EXPECT_EQ(PhoneServices::idle(), quiet);
    platform::core::ServiceContext::resetForTests();
    EXPECT_NE(PhoneServices::idle(), quiet);
    EXPECT_NE(dynamic_cast<SdlIdleMode*>(PhoneServices::idle().get()), nullptr);
    platform::core::ServiceContext::resetForTests();
}

}  // namespace

namespace {

TEST(PhoneServices, TheRatingCardAnswersEachOfItsButtonsAndAClose) {
    platform::core::ServiceContext::resetForTests();
    auto& alerts = SdlAlertService::shared();
    // The alert service is shared with other tests, so its mode is remembered here and put back at
    // the end.
    const bool wasHeadless = alerts.isHeadless();
    alerts.setHeadless(true);
    using Outcome = RatingDialog::Outcome;
    struct Case {
        int button;
        Outcome outcome;
    };
    // Button numbers follow the labels from 0. Number 3 is the close button, which the card adds
    // after the three labels it is given.
    const Case cases[] = {
        {0, Outcome::Rated}, {1, Outcome::Later}, {2, Outcome::Declined}, {3, Outcome::Dismissed}};
    AlertRatingDialog card;
    card.configure("com.example.game");
    EXPECT_EQ(card.applicationId(), "com.example.game");
    for (const auto& c : cases) {
        // A list instead of a single value, so that a second answer for the same card would show.
        std::vector<Outcome> outcomes;
        // Queued before the card is shown, as a headless alert has no user to press a button.
        alerts.queueAnswer(c.button);
        card.show({"Title", "Message", "Yes", "Soon", "Never"},
                  [&](Outcome o) { outcomes.push_back(o); });
        EXPECT_TRUE(outcomes.empty()) << "answered on the main thread, later";
        // Runs the queued main-thread work, which delivers the answer; until then the callback has
        // not been called.
        platform::core::MainThread::drain();
        EXPECT_EQ(outcomes, std::vector<Outcome>{c.outcome}) << c.button;
    }
    const auto& shown = alerts.history().back();
    EXPECT_EQ(shown.title, "Title");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Yes", "Soon", "Never", "Close"}));
    EXPECT_TRUE(shown.actionSheet) << "a close answers the last button";
    // Without labels the card still has its four buttons and uses wording of its own.
    EXPECT_EQ(AlertRatingDialog::buttons({}).size(), 4u);
    for (const auto& label : AlertRatingDialog::buttons({}))
        EXPECT_FALSE(label.empty()) << "the card's own wording";
    alerts.setHeadless(wasHeadless);
    platform::core::ServiceContext::resetForTests();
}

}  // namespace
