// The account-deletion flows on a real main menu: the request flow from the settings' delete
// button (closed, cancelled, offline, sent and the application ended), and the restart flow of
// every menu show (nothing pending, pending, cancelled online and offline, due with and without
// a network, no job scheduler).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/device/JobScheduler.h"
#include "platform/net/HttpClient.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/Parse.h"
#include "project/common/accountDeletion/AccountDeletionManager.h"
#include "project/common/accountDeletion/controllers/AccountDeletionCompleteFlowController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionFlowController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionRestartFlowController.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionInfoDialog.h"
#include "project/data/AppData.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/settings/SettingsDialog.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "support/device/FakeAlertService.h"
#include "support/device/FakeJobScheduler.h"
#include "support/game/ScriptedRewardedAds.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::Parse;
using project::common::accountDeletion::AccountDeletionManager;
using project::common::accountDeletion::dialogs::AccountDeletionConfirmDialog;
using project::common::accountDeletion::dialogs::AccountDeletionInfoDialog;
using project::screen::mainMenu::MainMenu;
using support::net::FakeHttpClient;

namespace {

constexpr std::int64_t DAY = 24 * 3600000LL;

class AccountDeletionFlows : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        http = FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        http->respond(Method::Post, Parse::baseUrl() + "classes/AccountDeletion",
                      FakeHttpClient::ok(R"({"objectId":"row-1"})", 201));
        http->respond(Method::Put, Parse::baseUrl() + "classes/AccountDeletion/",
                      FakeHttpClient::ok(R"({"updatedAt":"2026-01-01T00:00:00.000Z"})"));
        http->respond(Method::Post, Parse::baseUrl() + "functions/",
                      FakeHttpClient::ok(R"({"result":{"found":0}})"));
        network = std::make_shared<support::game::FakeNetworkInfo>();
        orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(network);
        jobs = std::make_shared<support::device::FakeJobScheduler>();
        platform::device::JobScheduler::setDevice(jobs);
        alerts = std::make_shared<support::device::FakeAlertService>();
        project::common::accountDeletion::controllers::AccountDeletionCompleteFlowController::
            setAlertService(alerts);
        app().data =
            std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        app().data->initialize();
        app().data->setPlayerId("player-1");
        app().data->canShowFbDialog = false;  // no Facebook invitation over the menu
    }
    void TearDown() override {
        if (menu)
            menu.reset();
        orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(nullptr);
        app().data.reset();
        ScreenFixture::TearDown();
    }
    void showMenu() {
        menu = MainMenu::create();
        screens().changeScreen(menu, false);
        screens().onResourceLoaded();
        settle();
    }
    void settle() {
        for (int i = 0; i < 20; ++i) {
            http->poll();
            frame();
        }
    }
    template <class D>
    std::vector<std::shared_ptr<D>> open() const {
        std::vector<std::shared_ptr<D>> out;
        if (menu)
            for (const auto& d : menu->dialogs)
                if (auto t = std::dynamic_pointer_cast<D>(d); t && !t->isDisposed)
                    out.push_back(t);
        return out;
    }
    std::shared_ptr<AccountDeletionInfoDialog> infoDialog() const {
        auto list = open<AccountDeletionInfoDialog>();
        return list.empty() ? nullptr : list.back();
    }
    template <class B>
    void tap(const std::shared_ptr<B>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
        settle();
    }
    int deletionPosts() const {
        int n = 0;
        for (const auto& s : http->sent())
            n += s.request.method == Method::Post &&
                 s.request.url.find("classes/AccountDeletion") != std::string::npos;
        return n;
    }
    // Opens the settings and touches its delete-account button.
    void startRequest() {
        showMenu();
        tap(menu->settingsButton());
        frame(60);
        ASSERT_TRUE(menu->settingsDialog()) << "dialogs open: " << menu->dialogs.size();
        tap(menu->settingsDialog()->deleteAccountButton());
        ASSERT_TRUE(menu->deletionFlow());
        ASSERT_TRUE(menu->settingsDialog()) << "the settings stay open";
    }
    // A request made `daysAgo` days ago.
    void pendingRequest(int daysAgo) {
        const auto now = clock->nowMs();
        clock->setNowMs(now - daysAgo * DAY);
        AccountDeletionManager::getInstance().sendDeletionRequest();
        clock->setNowMs(now);
        http->poll();
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<support::game::FakeNetworkInfo> network;
    std::shared_ptr<support::device::FakeJobScheduler> jobs;
    std::shared_ptr<support::device::FakeAlertService> alerts;
    std::shared_ptr<MainMenu> menu;
};

// ---- the request flow -------------------------------------------------------------------------
TEST_F(AccountDeletionFlows, TheRequestFlowEndsWithoutARequestWhereThePlayerLeavesIt) {
    struct Case {
        const char* name;
        bool atInfo;   // leave at the first window (else at the request window)
        bool byClose;  // the close button (else the cancel button)
    };
    for (const Case c :
         {Case{"info closed", true, true}, Case{"info cancelled", true, false},
          Case{"request closed", false, true}, Case{"request cancelled", false, false}}) {
        SCOPED_TRACE(c.name);
        startRequest();
        auto info = infoDialog();
        ASSERT_TRUE(info);
        if (!c.atInfo) {
            tap(info->actionButton());
            info = infoDialog();
            ASSERT_TRUE(info);
        }
        tap(c.byClose ? info->closeButton() : info->cancelButton());
        EXPECT_FALSE(infoDialog());
        EXPECT_FALSE(menu->deletionFlow()) << "the flow ended";
        EXPECT_EQ(deletionPosts(), 0);
        EXPECT_TRUE(jobs->terminations.empty());
        EXPECT_EQ(app().data->accountDeletionLocalData, nullptr);
    }
}

TEST_F(AccountDeletionFlows, ARequestIsSentConfirmedAndTheApplicationEnds) {
    startRequest();
    tap(infoDialog()->actionButton());
    tap(infoDialog()->actionButton());
    EXPECT_EQ(deletionPosts(), 1);
    ASSERT_TRUE(app().data->accountDeletionLocalData);
    EXPECT_EQ(app().data->accountDeletionLocalData->parseObjectId(), "row-1");
    const auto confirm = open<AccountDeletionConfirmDialog>();
    ASSERT_EQ(confirm.size(), 1u);
    EXPECT_TRUE(jobs->terminations.empty()) << "not before the confirmation is closed";
    tap(confirm[0]->okButton());
    EXPECT_EQ(jobs->terminations, std::vector<double>{1});
    EXPECT_FALSE(menu->deletionFlow());
}

TEST_F(AccountDeletionFlows, ADeleteTapOfflineShowsNoInternetSendsNothingAndKeepsRunning) {
    startRequest();
    tap(infoDialog()->actionButton());
    network->reachable = false;
    tap(infoDialog()->actionButton());
    EXPECT_EQ(deletionPosts(), 0);
    EXPECT_EQ(app().data->accountDeletionLocalData, nullptr);
    const auto noInternet = open<project::dialog::NoInternetDialog>();
    ASSERT_EQ(noInternet.size(), 1u);
    frame(60);  // the window takes its close once it has slid in
    noInternet[0]->onClose();
    settle();
    frame(60);
    EXPECT_FALSE(menu->deletionFlow());
    EXPECT_TRUE(jobs->terminations.empty());
}

TEST_F(AccountDeletionFlows, ClosingTheSettingsEndsTheRequestFlow) {
    startRequest();
    menu->settingsDialog()->onClose();
    frame(60);
    EXPECT_FALSE(menu->settingsDialog());
    EXPECT_FALSE(menu->deletionFlow());
}

// ---- the restart flow ---------------------------------------------------------------------------
TEST_F(AccountDeletionFlows, WithNothingPendingTheMenuShowsNoDeletionWindow) {
    showMenu();
    EXPECT_FALSE(infoDialog());
    EXPECT_FALSE(menu->restartFlow());
}

TEST_F(AccountDeletionFlows, APendingRequestAsksAtEveryShowKeepingItEndsTheApplication) {
    pendingRequest(3);
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        showMenu();
        auto info = infoDialog();
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->closeButton()) << "the player must choose";
        tap(info->actionButton());
        EXPECT_EQ(jobs->terminations.size(), std::size_t(show + 1));
        EXPECT_TRUE(AccountDeletionManager::getInstance().restartDialogAvailable())
            << "still pending";
    }
}

TEST_F(AccountDeletionFlows, CancellingAPendingRequestOnlineLetsThePlayerPlayOn) {
    pendingRequest(3);
    showMenu();
    tap(infoDialog()->cancelButton());
    EXPECT_TRUE(jobs->terminations.empty());
    EXPECT_FALSE(AccountDeletionManager::getInstance().restartDialogAvailable());
    EXPECT_TRUE(std::isnan(app().data->accountDeletionLocalData->requestTimestamp()));
    showMenu();
    EXPECT_FALSE(infoDialog()) << "nothing asked any more";
}

TEST_F(AccountDeletionFlows, CancellingOfflineKeepsTheRequestAndEndsTheApplication) {
    pendingRequest(3);
    showMenu();
    network->reachable = false;
    tap(infoDialog()->cancelButton());
    const auto noInternet = open<project::dialog::NoInternetDialog>();
    ASSERT_EQ(noInternet.size(), 1u);
    EXPECT_TRUE(jobs->terminations.empty());
    frame(60);
    noInternet[0]->onClose();
    settle();
    frame(60);
    EXPECT_EQ(jobs->terminations.size(), 1u);
    EXPECT_TRUE(AccountDeletionManager::getInstance().restartDialogAvailable());
}

TEST_F(AccountDeletionFlows, ADueRequestIsCarriedOutOnDay15NotDay14) {
    pendingRequest(14);
    showMenu();
    EXPECT_TRUE(infoDialog()) << "day 14: still the choice";
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_FALSE(AccountDeletionManager::getInstance().accountDeleted);

    clock->advanceMs(DAY);
    showMenu();
    EXPECT_FALSE(infoDialog());
    EXPECT_TRUE(AccountDeletionManager::getInstance().accountDeleted);
    ASSERT_EQ(alerts->shown().size(), 1u) << "shown once the erase has finished";
    EXPECT_EQ(alerts->shown()[0].request.buttons.size(), 1u);
    EXPECT_EQ(app().data->playerId(), "") << "erased on the device";
    EXPECT_TRUE(jobs->terminations.empty()) << "not before the alert closes";
    alerts->answer(0);
    settle();
    EXPECT_EQ(jobs->terminations, std::vector<double>{1});
}

TEST_F(AccountDeletionFlows, ADueRequestOfflineIsNeitherCarriedOutNorCancelled) {
    pendingRequest(20);
    network->reachable = false;
    showMenu();
    EXPECT_FALSE(AccountDeletionManager::getInstance().accountDeleted);
    const auto noInternet = open<project::dialog::NoInternetDialog>();
    ASSERT_EQ(noInternet.size(), 1u);
    frame(60);  // the window takes its close once it has slid in
    noInternet[0]->onClose();
    settle();
    frame(60);
    EXPECT_EQ(jobs->terminations.size(), 1u);
    EXPECT_TRUE(AccountDeletionManager::getInstance().completeDeletionAvailable());
}

TEST_F(AccountDeletionFlows, WithoutAJobSchedulerThePlayerStaysInTheMenu) {
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "initialisation fails" : "not supported");
        jobs->supported = false;
        jobs->throwsOnInitialize = throws;
        pendingRequest(3);
        showMenu();
        tap(infoDialog()->actionButton());
        EXPECT_TRUE(jobs->terminations.empty());
        EXPECT_FALSE(menu->restartFlow()) << "the flow ended all the same";
        EXPECT_EQ(screens().currentScreen, menu);
    }
}

}  // namespace
