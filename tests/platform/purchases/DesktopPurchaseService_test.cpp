/*
 * Checks the desktop store, which reads prices from an editable file and asks a card for the
 * outcome of a purchase. Control runs from purchase through the card's answer to a report for the
 * listener. A bought item is kept in a second file until confirm is called with its id, and until
 * then deliverUnconfirmed reports it again, even after a restart. The fixture scripts the card,
 * and tests open several stores over one folder to act out restarts.
 */
#include "platform/purchases/DesktopPurchaseService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/device/FakeAlertService.h"
#include "support/device/TempFolder.h"

using platform::purchases::DesktopPurchaseService;
using platform::purchases::PurchaseOutcome;
using platform::purchases::PurchaseReport;
using Choice = DesktopPurchaseService::CardChoice;

namespace {

const std::map<std::string, double> DEFAULTS = {
    {"gfl_bomb1", 1.99}, {"gfl_superproposal", 39.99}, {"gfl_hammer1", 0.99}};

// Gives an empty string if the file cannot be opened.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::trunc) << text;
}

// The folder and the recorded cards and reports belong to the fixture, so they carry over when a
// test opens another store. The store's callbacks hold this fixture's address.
class DesktopPurchaseServiceTest : public ::testing::Test {
protected:
    // A store over the folder whose card answers with the queued choices (or holds the answer).
    std::shared_ptr<DesktopPurchaseService> open() {
        auto store = std::make_shared<DesktopPurchaseService>(
            folder.path(), DEFAULTS,
            [this](const std::string& product, const std::string& price,
                   std::function<void(Choice)> answer) {
                cards.push_back(product + " " + price);
                if (choices.empty()) {
                    // With no choice queued the purchase stays open until the test calls held
                    // itself.
                    held = std::move(answer);
                    return;
                }
                const auto c = choices.front();
                // The choice is removed before answering, so a purchase started from within the
                // answer would take the next one.
                choices.erase(choices.begin());
                answer(c);
            });
        store->setListener([this](const PurchaseReport& r) { reports.push_back(r); });
        return store;
    }

    support::device::TempFolder folder;
    std::vector<Choice> choices;
    std::function<void(Choice)> held;
    std::vector<std::string> cards;
    std::vector<PurchaseReport> reports;
};

TEST_F(DesktopPurchaseServiceTest, WithoutAPriceListTheDefaultsAreUsedAndWrittenForEditing) {
    auto store = open();
    EXPECT_EQ(store->priceList(), DEFAULTS);
    EXPECT_EQ(store->formattedPrices()->at("gfl_bomb1"), "$ 1.99");
    EXPECT_EQ(store->formattedPrices()->at("gfl_superproposal"), "$ 39.99");
    EXPECT_EQ(store->prices()->at("gfl_hammer1"), "0.99");
    std::string error;
    // The file is parsed back rather than compared as text, so its layout may change.
    EXPECT_EQ(DesktopPurchaseService::parsePriceList(
                  readText(folder.path() / DesktopPurchaseService::PRICE_LIST_FILE), error),
              DEFAULTS);
}

TEST_F(DesktopPurchaseServiceTest, AnEditedPriceListGivesThePrices) {
    writeText(folder.path() / DesktopPurchaseService::PRICE_LIST_FILE,
              R"({"gfl_bomb1": 2.49, "gfl_time1": 0})");
    auto store = open();
    EXPECT_EQ(store->formattedPrices()->at("gfl_bomb1"), "$ 2.49");
    EXPECT_EQ(store->formattedPrices()->at("gfl_time1"), "$ 0.00");
    // A valid list replaces the defaults instead of adding to them: the hammer is gone.
    EXPECT_FALSE(store->formattedPrices()->contains("gfl_hammer1"));
}

TEST_F(DesktopPurchaseServiceTest, APriceListThatBreaksTheLimitsIsIgnoredForTheDefaults) {
    // One bad entry or one breach of a limit drops the whole list: a price that is text, negative
    // or too large, an id with other characters, a nested value, a file one byte too long, deep
    // nesting.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "[1.99]",
        R"({"gfl_bomb1": "1.99"})",
        R"({"gfl_bomb1": -1})",
        R"({"gfl_bomb1": 1e9})",
        R"({"bad id!": 1})",
        R"({"gfl_bomb1": {"x": 1}})",
        std::string(DesktopPurchaseService::MAX_FILE_BYTES + 1, ' '),
        "{" + std::string(80, '[') + "}"};
    for (const auto& text : bad) {
        writeText(folder.path() / DesktopPurchaseService::PRICE_LIST_FILE, text);
        auto store = open();
        EXPECT_EQ(store->priceList(), DEFAULTS) << text.substr(0, 40);
        // The tester's file is left as it was.
        EXPECT_EQ(readText(folder.path() / DesktopPurchaseService::PRICE_LIST_FILE), text);
    }
    std::string many = "{";
    // The loop includes the bound, so the list has one product more than allowed; the entries
    // themselves are p0, p1 and so on at price 1.
    for (std::size_t i = 0; i <= DesktopPurchaseService::MAX_PRODUCTS; ++i)
        many += (i ? "," : "") + std::string("\"p") + std::to_string(i) + "\": 1";
    std::string error;
    EXPECT_FALSE(DesktopPurchaseService::parsePriceList(many + "}", error));
    EXPECT_NE(error.find("more than"), std::string::npos);
}

TEST_F(DesktopPurchaseServiceTest, TheCardDecidesTheOutcomeAndOnlyABuyIsKept) {
    struct Case {
        Choice choice;
        PurchaseOutcome outcome;
        std::size_t kept;
    };
    for (const auto& c : {Case{Choice::Buy, PurchaseOutcome::Success, 1},
                          Case{Choice::Fail, PurchaseOutcome::Failure, 0},
                          Case{Choice::Cancel, PurchaseOutcome::Cancelled, 0}}) {
        // The folder is emptied so that the purchase kept in the Buy case is not counted in the
        // next two.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        reports.clear();
        choices = {c.choice};
        auto store = open();
        store->purchase("gfl_bomb1", "");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].productId, "gfl_bomb1");
        EXPECT_EQ(reports[0].outcome, c.outcome);
        EXPECT_EQ(reports[0].purchaseId.empty(), c.outcome != PurchaseOutcome::Success);
        EXPECT_FALSE(reports[0].redelivered);
        EXPECT_EQ(store->kept().size(), c.kept);
        EXPECT_FALSE(store->isPurchaseInProgress());
    }
    EXPECT_EQ(cards.back(), "gfl_bomb1 $ 1.99");
}

TEST_F(DesktopPurchaseServiceTest, APurchaseIsInProgressUntilTheCardAnswersAndASecondIsIgnored) {
    auto store = open();
    store->purchase("gfl_hammer1", "");
    EXPECT_TRUE(store->isPurchaseInProgress());
    // This one is dropped without a card or a report, not queued for later.
    store->purchase("gfl_bomb1", "");
    EXPECT_EQ(cards.size(), 1u);
    EXPECT_TRUE(reports.empty());
    held(Choice::Buy);
    held(Choice::Buy);  // a card answers once
    EXPECT_FALSE(store->isPurchaseInProgress());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].productId, "gfl_hammer1");
    // The repeated answer must not store the purchase twice.
    EXPECT_EQ(store->kept().size(), 1u);
}

TEST_F(DesktopPurchaseServiceTest, AnUnknownProductFailsWithoutACard) {
    auto store = open();
    store->purchase("gfl_unknown", "");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, PurchaseOutcome::Failure);
    EXPECT_TRUE(cards.empty());
    EXPECT_FALSE(store->isPurchaseInProgress());
}

TEST_F(DesktopPurchaseServiceTest, AnUnconfirmedPurchaseComesAgainAfterARestartUntilConfirmed) {
    choices = {Choice::Buy, Choice::Buy};
    {
        auto store = open();
        store->purchase("gfl_bomb1", "");
        store->purchase("gfl_hammer1", "");
        // Only the second purchase, the hammer, is confirmed; the bomb stays in the file for the
        // next store.
        store->confirm(reports[1].purchaseId);
    }
    // Copied, because reports is cleared before the id is compared.
    const auto first = reports[0].purchaseId;
    EXPECT_NE(first, reports[1].purchaseId);
    reports.clear();
    {
        auto store = open();  // the process ended before the bomb's grant was confirmed
        store->deliverUnconfirmed();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].productId, "gfl_bomb1");
        EXPECT_EQ(reports[0].purchaseId, first);
        EXPECT_TRUE(reports[0].redelivered);
        // The redelivered purchase keeps its id, so confirming by the old one ends it.
        store->confirm(first);
    }
    reports.clear();
    auto store = open();
    store->deliverUnconfirmed();
    EXPECT_TRUE(reports.empty());
    // New ids do not repeat old ones after a restart.
    choices = {Choice::Buy};
    store->purchase("gfl_bomb1", "");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].purchaseId, first);
}

TEST_F(DesktopPurchaseServiceTest, AnUnreadablePurchasesFileIsSetAsideNotOverwritten) {
    // Not JSON, a kept value that is no list, an entry without a product, and an id with a space
    // in it.
    const std::vector<std::string> bad = {"garbage", R"({"kept": 3})", R"({"kept": [{"id": "x"}]})",
                                          R"({"kept": [{"id": "a b", "product": "gfl_bomb1"}]})"};
    for (const auto& text : bad) {
        const auto path = folder.path() / DesktopPurchaseService::PURCHASES_FILE;
        writeText(path, text);
        // Takes away the copy set aside in the previous round, so the file read below comes from
        // this one.
        std::filesystem::remove(path.string() + ".bad");
        auto store = open();
        EXPECT_TRUE(store->kept().empty()) << text;
        EXPECT_EQ(readText(path.string() + ".bad"), text);
    }
}

TEST_F(DesktopPurchaseServiceTest, TheAlertCardOffersBuyFailAndCancel) {
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    const auto card = DesktopPurchaseService::alertCard(alerts);
    std::vector<Choice> answers;
    // The index is the button's place on the card, so the order of the buttons decides which
    // choice is given.
    for (int index : {0, 1, 2}) {
        card("gfl_bomb1", "$ 1.99", [&](Choice c) { answers.push_back(c); });
        const auto& shown = alerts->shown().back().request;
        EXPECT_TRUE(shown.actionSheet);
        EXPECT_EQ(shown.message, "gfl_bomb1 for $ 1.99");
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{DesktopPurchaseService::CARD_BUY,
                                                           DesktopPurchaseService::CARD_FAIL,
                                                           DesktopPurchaseService::CARD_CANCEL}));
        alerts->answer(index);
    }
    EXPECT_EQ(answers, (std::vector<Choice>{Choice::Buy, Choice::Fail, Choice::Cancel}));
    alerts->supported = false;
    card("gfl_bomb1", "$ 1.99", [&](Choice c) { answers.push_back(c); });
    // Where alerts are not supported the card answers with a failure, so the purchase does not
    // stay in progress.
    EXPECT_EQ(answers.back(), Choice::Fail);
}

}  // namespace
