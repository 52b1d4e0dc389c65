// Apple sign-in: never signed in on this platform whatever the store holds; with a facade that
// offers it (a double), signed in only with an id stored and active; the facade's error raises
// the error event; a sign-out without a cloud player clears the local fields.
#include "project/cloud/appleSignIn/AppleSignInManager.h"

#include <gtest/gtest.h>

#include "project/cloud/appleSignIn/AppleSignInFacade.h"
#include "project/data/AppDataFixture.h"

using project::cloud::appleSignIn::AppleSignInFacade;
using project::cloud::appleSignIn::AppleSignInManager;

namespace {

class SupportingFacade final : public AppleSignInFacade {
public:
    bool isSupported() const override { return true; }
    void trySignIn() override {
        ++tries;
        if (fail)
            errorConnectToAppleEvent->dispatch(std::string("cancelled"));
    }
    bool fail = true;
    int tries = 0;
};

class AppleSignInTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        data = start();
    }
    std::shared_ptr<project::data::AppData> data;
};

TEST_F(AppleSignInTest, SignedInOnlyWhereSupportedWithAnIdStoredAndActive) {
    struct Case {
        const char* id;
        bool active;
        bool signedInWhereSupported;
    };
    for (const Case c : {Case{"apple-1", true, true}, Case{"apple-1", false, false},
                         Case{"", true, false}, Case{"", false, false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.active ? " active" : " inactive"));
        data->appleUserId = c.id;
        data->appleActive = c.active;
        AppleSignInManager here;
        EXPECT_FALSE(here.isSupported());
        EXPECT_FALSE(here.isSignedIn()) << "this platform has no Apple sign-in";
        AppleSignInManager elsewhere(std::make_shared<SupportingFacade>());
        EXPECT_EQ(elsewhere.isSignedIn(), c.signedInWhereSupported);
        here.destroy();
        elsewhere.destroy();
    }
}

TEST_F(AppleSignInTest, AFailedSignInRaisesTheErrorEventOnly) {
    auto facade = std::make_shared<SupportingFacade>();
    auto manager = std::make_shared<AppleSignInManager>(facade);
    int ok = 0, errors = 0;
    manager->successLoginEvent()->addListener([&ok] { ++ok; });
    manager->errorLoginEvent()->addListener([&errors] { ++errors; });
    manager->startAppleSingIn();
    EXPECT_EQ(facade->tries, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ok, 0);
    // No longer listening: a late answer of the platform changes nothing.
    facade->errorConnectToAppleEvent->dispatch(std::string("late"));
    EXPECT_EQ(errors, 1);
    manager->destroy();
}

TEST_F(AppleSignInTest, ASignOutWithoutACloudPlayerClearsTheLocalFields) {
    data->appleUserId = "apple-1";
    data->appleActive = true;
    auto manager = std::make_shared<AppleSignInManager>(std::make_shared<SupportingFacade>());
    int raised = 0;
    manager->successDisconnectEvent()->addListener([&raised] { ++raised; });
    manager->startDisconnect();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data->appleUserId, "");
    EXPECT_FALSE(data->appleActive);
    EXPECT_EQ(stored().value("appleUserId", "?"), "");
    manager->destroy();
}

TEST_F(AppleSignInTest, ANewPlayerRowCarriesTheAppleFieldsOnlyWithAnIdStored) {
    data->setMaxDoneLevel(17);
    auto row = AppleSignInManager::newPlayerRow();
    EXPECT_EQ(row.value("maxDoneLevel", -1), 17);
    EXPECT_EQ(row.value("android", false), true);
    EXPECT_EQ(row.value("iOS", true), false);
    EXPECT_FALSE(row.contains("appleUID"));
    data->appleUserId = "apple-2";
    data->appleActive = true;
    row = AppleSignInManager::newPlayerRow();
    EXPECT_EQ(row.value("appleUID", ""), "apple-2");
    EXPECT_EQ(row.value("appleActive", false), true);
}

}  // namespace
