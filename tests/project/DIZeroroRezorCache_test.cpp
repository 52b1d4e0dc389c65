// Promotion pictures and the newer level file against a loopback server of static files, with
// the device clock scripted and the ages of the stored files set by hand: what is downloaded,
// what is read from storage, and what a failed or unusable download leaves untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "DIZeroroRezor.h"
#include "RandomUtil.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/PhoneServices.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Record.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "support/device/FakePhoneServices.h"
#include "support/device/TempFolder.h"
#include "support/net/FakeHttpClient.h"
#include "support/net/TestHttpServer.h"
#include "support/store/MemoryStore.h"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// In milliseconds, like the device clock; the `ll` suffix makes the whole product 64-bit, so
// multiples such as 8 * DAY stay in 64-bit arithmetic too.
constexpr std::int64_t DAY = 24ll * 3600 * 1000;

// A file that cannot be opened reads as empty text rather than raising an error. Binary mode keeps
// the bytes exact, which the comparisons with the served files rely on.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed when the statement ends. A setAge
// that follows is therefore not undone by a late write.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A PNG file of one colour and size.
void writePicture(const fs::path& p, int w, int h) {
    fs::create_directories(p.parent_path());
    // Four bytes a pixel, all 180, alpha included: a 30 by 20 picture takes 2400 bytes. The tests
    // tell pictures apart by size, never by colour.
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 180);
    std::string error;
    // A failed assertion here leaves this helper alone; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(platform::assets::PictureDecoder::writePng(p.string(), w, h, rgba, error)) << error;
}

// Makes the file as old as `ageMs` on the device clock.
void setAge(const fs::path& p, std::int64_t ageMs) {
    // The age is taken from the device clock, so the scripted clock must be in place before this
    // is called.
    const auto when = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(platform::core::Clock::device().nowMs() - ageMs));
    // The file clock may count from another epoch than the system clock, hence the conversion
    // instead of reusing the number.
    fs::last_write_time(p, std::chrono::file_clock::from_sys(when));
}

// Levels first..last in the packed form (one plain grid each).
std::string levels(int first, int last) {
    // The `matrix` value holds real line breaks inside the attribute. levels(1, 30) gives thirty
    // `level` elements, numbered 1 to 30 without gaps.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    for (int n = first; n <= last; ++n)
        out += "<level version=\"1\" num=\"" + std::to_string(n) +
               "\" treeStarTime=\"60\" matrix=\"[1, 1, 1],\n[1, 1, 1],\n[1, 1, 1]\"/>\n";
    return out + "</data>\n";
}

// Runs the publisher utility against real HTTP and real files: `statics` is what the server
// offers, `storage` is the device's data folder, `application` holds the packaged assets and
// `settings` the backend configuration. A test arranges the stored files, picks a served folder,
// hands over a remote configuration, waits in settle() and then looks at requests, files and the
// saved record.
class CachedFiles : public ::testing::Test {
protected:
    // The context is reset first, so that the clock and the other settings made below are not
    // dropped again. The publisher comes last because its start relies on the clock, folders and
    // settings.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // The scripted clock starts at the real time because the file system stamps new files with
        // real time. A file downloaded during a test is thus about zero old on the device clock.
        clock = std::make_shared<platform::core::ManualClock>(
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count());
        platform::core::Clock::setDevice(clock);
        platform::device::DataFolder::set(storage.path());
        platform::assets::AssetPaths::setApplicationDirectory(application.path());
        platform::device::PhoneServices::setUrls(urls);
        // The newest level file of a small game of 30 levels.
        auto& app = project::app::Application::instance();
        app.data = std::make_shared<project::data::AppData>();
        // The served files are built from the game's own level count, so the good file ends
        // exactly at the last level whatever that count is.
        lastLevel = app.data->maxLevelCount();
        writeText(statics.path() / "good" / "levels.xml", levels(1, lastLevel));
        // Cut off inside a tag, so it is not well-formed XML even though the download itself
        // succeeds.
        writeText(statics.path() / "broken" / "levels.xml", "<data><level num=\"1\"");
        // Well-formed, but it stops at level 30. The case built on it needs a game with more
        // levels than that.
        writeText(statics.path() / "short" / "levels.xml", levels(1, 30));
        writePicture(statics.path() / "good" / "alpha.png", 30, 20);
        // The content is PNG despite the .jpg name, and the tests still expect a 60 by 90 picture
        // from it, so decoding has to go by content and not by extension.
        writePicture(statics.path() / "good" / "alpha_phone_portrait.jpg", 60, 90);
        // 32 pixels wide, against 12 for the packaged picture of the same name that one test adds,
        // so the width shows which of the two was used.
        writePicture(statics.path() / "good" / "beta.png", 32, 32);
        // The attribution service's impressions reach the same loopback server.
        writeText(settings.path() / "config/backend.json",
                  json{{"impressionHost", server.url("/impression")}}.dump());
        project::config::BackendSettings::load(settings.path());
        restartPublisher();
    }
    // The utility as at a new start, over the same saved record.
    void restartPublisher() {
        // Resetting the service drops what the utility held in memory, while `store` is handed
        // over again, so saved values such as `levelsversion` outlive the restart.
        platform::core::ServiceContext::reset<DIZeroroRezor>();
        DIZeroroRezor::setStore(store);
        orrinFramework::device::NativeScreen screen{1080, 1920};
        DIZeroroRezor::init(&screen, &config);
        // Set after init, and they decide which full-screen picture is wanted: phone and portrait
        // go with the served name `alpha_phone_portrait.jpg`.
        DIZeroroRezor::TABLET = false;
        DIZeroroRezor::ORIENTATION = DIZeroroRezor::PORTRAIT;
    }
    // One test replaces the HTTP client, the loaded settings carry this fixture's server address,
    // and the application instance is shared by the process. All three are cleared so that nothing
    // carries over into the next test.
    void TearDown() override {
        platform::net::HttpClient::setDevice(nullptr);
        platform::core::ServiceContext::reset<project::config::BackendSettings>();
        project::app::Application::instance().data.reset();
        platform::core::ServiceContext::resetForTests();
    }
    // The folder name becomes the first part of the URL path, so "good" leads to /good/alpha.png.
    // Call it before setRemoteConfig, which starts the downloads.
    void useStatics(const std::string& folder) {
        DIZeroroRezor::setStaticsURL(server.url("/" + folder));
    }
    // Polls until nothing is under way (at most 10 s).
    void settle() {
        auto http = platform::net::HttpClient::device();
        for (int i = 0; i < 2000 && http->pending() > 0; ++i) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more poll after the count has reached zero; when nothing was pending on entry it is
        // the only one. The assertion then turns a timeout into a failure instead of letting the
        // test go on with half a download.
        http->poll();
        ASSERT_EQ(http->pending(), 0u);
    }
    // In order of arrival and including impressions, since the server records those as well as
    // file requests.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.path);
        return out;
    }
    std::int64_t savedVersion() const {
        return DIZeroroRezor::saveRecord()->value("levelsversion").get<std::int64_t>();
    }

    // The order of these members matters: the server's set-up reads `statics.path()`, so the
    // folder must be built before it. Destruction runs the other way round, and the server goes
    // before the folder it serves.
    support::device::TempFolder storage, application, statics, settings;
    support::net::TestHttpServer server{[this](httplib::Server& s, support::net::TestHttpServer&) {
        s.set_mount_point("/", statics.path().string());
        // An empty successful answer is enough here; the tests look at the request the server
        // recorded, not at the reply.
        s.Get("/impression/.*", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("", "text/plain");
        });
    }};
    std::shared_ptr<platform::core::ManualClock> clock;
    // One store for the life of the fixture, which is what lets restartPublisher act as a second
    // start on the same device.
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<support::device::FakeUrlOpener> urls =
        std::make_shared<support::device::FakeUrlOpener>();
    // A member rather than a local because init takes its address. `gameid` comes back in the
    // impressions and links that the last test checks.
    ordered_json config = {
        {"gameid", "glimmerfall2"}, {"googleid", "com.example.gf2"}, {"version", 374}};
    int lastLevel = 0;
};

// Each case offers version 3741 over a saved 3740 and differs in the age of the stored file and in
// what the server returns. The saved version may move on only together with a usable file; a
// failed download leaves 3740, so the offer still counts as newer.
TEST_F(CachedFiles, TheNewerLevelFileIsTakenOnlyWhenUsableAndNotFresh) {
    struct Case {
        const char* name;
        const char* folder;
        std::int64_t storedAgeMs;  // -1: no stored file
        bool requested;
        bool taken;
    };
    const Case cases[] = {
        {"nothing stored", "good", -1, true, true},
        {"stored two days ago", "good", 2 * DAY, true, true},
        {"stored twelve hours ago", "good", DAY / 2, false, false},
        {"not found", "missing", 2 * DAY, true, false},
        {"not a level file", "broken", 2 * DAY, true, false},
        {"without the last level", "short", 2 * DAY, true, false},
    };
    const auto file = storage.path() / "levels.xml";
    // Holds the same levels as the good file plus a trailing comment, so it is just as usable but
    // its text shows whether it was replaced.
    const std::string old = levels(1, lastLevel) + "<!-- the old one -->\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartPublisher();
        // Has to follow the restart and be repeated for each case: the record persists, and a case
        // that took the file has left 3741 in it, against which 3741 would no longer be newer.
        DIZeroroRezor::saveRecord()->set("levelsversion", 3740);
        // Removing a file that does not exist is no error, so this also works before the first
        // case has stored anything.
        fs::remove(file);
        if (c.storedAgeMs >= 0) {
            writeText(file, old);
            setAge(file, c.storedAgeMs);
        }
        useStatics(c.folder);
        const auto before = server.requests().size();
        DIZeroroRezor::setRemoteConfig({{"levelsVersion", 3741}});
        settle();
        // A request that ends in "not found" counts as well, which separates "asked and failed"
        // from "not asked because the stored file is fresh".
        EXPECT_EQ(server.requests().size() > before, c.requested);
        EXPECT_EQ(savedVersion(), c.taken ? 3741 : 3740);
        EXPECT_EQ(DIZeroroRezor::updatedLevelsAvailable(), c.taken);
        // The append works on a temporary copy, giving `levels.xml.part` and leaving `file` as it
        // is.
        EXPECT_FALSE(fs::exists(fs::path(file) += ".part")) << "no partial file left";
        if (c.taken) {
            EXPECT_EQ(readText(file), readText(statics.path() / "good" / "levels.xml"));
            const auto taken = DIZeroroRezor::getLevelsXML();
            // Fatal, because the next check dereferences the result. Reading the text also clears
            // the flag behind updatedLevelsAvailable.
            ASSERT_TRUE(taken);
            EXPECT_EQ(*taken, readText(file));
            EXPECT_FALSE(DIZeroroRezor::updatedLevelsAvailable()) << "until the next download";
        } else if (c.storedAgeMs >= 0) {
            EXPECT_EQ(readText(file), old) << "the stored file is kept";
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

// Ages on either side of the limit, plus no file at all. The full-screen picture is removed before
// each case, so it is fetched every time and shows that the two pictures are judged separately.
TEST_F(CachedFiles, APromotionPictureIsFreshForSevenDays) {
    struct Case {
        const char* name;
        std::int64_t storedAgeMs;  // -1: no stored file
        bool downloaded;
    };
    const Case cases[] = {
        {"eight days old", 8 * DAY, true},
        {"six days old", 6 * DAY, false},
        {"none stored", -1, true},
    };
    const auto stored = storage.path() / "promo_alpha.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartPublisher();
        useStatics("good");
        fs::remove(stored);
        fs::remove(storage.path() / "promo_alpha_fs.png");
        if (c.storedAgeMs >= 0) {
            // 10 pixels wide against 30 for the served picture, so the width checked below tells
            // storage from download.
            writePicture(stored, 10, 10);
            setAge(stored, c.storedAgeMs);
        }
        // Only requests after this point belong to the case. An impression from the case before
        // may still arrive among them, so picture paths are counted rather than the total.
        const auto before = paths().size();
        // The two lists run in parallel: the id at a position belongs to the game at the same
        // position.
        DIZeroroRezor::setRemoteConfig(
            {{"promoGames", {"alpha"}}, {"promoIDs", {"com.example.alpha"}}});
        settle();
        const auto all = paths();
        const std::vector<std::string> seen(all.begin() + long(before), all.end());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "/good/alpha.png"), c.downloaded ? 1 : 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "/good/alpha_phone_portrait.jpg"), 1)
            << "the full-screen picture had none stored";
        const auto picture = DIZeroroRezor::getPromoImage();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), c.downloaded ? 30 : 10);
        const auto full = DIZeroroRezor::getPromoInterstitial();
        ASSERT_TRUE(full);
        EXPECT_EQ(full->height(), 90);
        // What was downloaded is kept for the next start.
        EXPECT_TRUE(fs::exists(storage.path() / "promo_alpha_fs.png"));
        if (c.downloaded) {
            // Equal bytes, so the download is stored as received and not encoded again.
            EXPECT_EQ(readText(stored), readText(statics.path() / "good" / "alpha.png"));
        }
    }
}

TEST_F(CachedFiles, NamesUnfitForAPathAreSkippedAndMissingPicturesGiveNone) {
    useStatics("good");
    // Only beta is packaged. It is served as well, which makes the absence of a request for it
    // meaningful.
    writePicture(application.path() / "assets" / "beta.png", 12, 12);
    DIZeroroRezor::setRemoteConfig({{"promoGames", {"../alpha", "a/b", "beta", "gamma"}},
                                    {"promoIDs", {"i1", "i2", "com.example.beta", "i4"}}});
    settle();
    const auto seen = paths();
    for (const auto& p : seen) {
        // A plain substring search, so it catches the name in any form, whether or not the dots
        // were resolved on the way.
        EXPECT_EQ(p.find("alpha"), std::string::npos) << p;
        EXPECT_EQ(p.find("a/b"), std::string::npos) << p;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/good/beta.png"), 0)
        << "the packaged picture serves";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/good/gamma.png"), 1) << "asked for, not found";
    EXPECT_FALSE(fs::exists(storage.path() / "promo_gamma.png"));
    for (const auto& entry : fs::directory_iterator(storage.path()))
        EXPECT_EQ(entry.path().filename().string().find(".."), std::string::npos);
    // Whatever entry the draw starts at, the walk ends on the one game with a picture.
    for (int i = 0; i < 8; ++i) {
        const auto picture = DIZeroroRezor::getPromoImage();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 12);
        EXPECT_EQ(DIZeroroRezor::promoGame(), "beta");
    }
}

TEST_F(CachedFiles, ThePromotedGameIsDrawnByEntriesAndLinksThroughAttribution) {
    // A repeated entry acts as a weight: alpha holds two places of three, beta one.
    DIZeroroRezor::setPromoListForTests({"alpha", "alpha", "beta"}, {"id.a", "id.a", "id.b"});
    EXPECT_FALSE(DIZeroroRezor::openPromoGame()) << "no game made current yet";
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_FALSE(DIZeroroRezor::getPromoInterstitial());
    // No picture yet: null, and an impression is sent all the same.
    const auto impressionsBefore = server.requests().size();
    // The game is drawn and reported even though there is nothing to show for it.
    EXPECT_FALSE(DIZeroroRezor::getPromoImage());
    settle();
    ASSERT_EQ(server.requests().size(), impressionsBefore + 1);
    // rfind with position 0 tests for a prefix: the result is 0 only if the path starts with the
    // text.
    EXPECT_EQ(server.requests().back().path.rfind("/impression/", 0), 0u);
    EXPECT_EQ(server.requests().back().params.find("pid")->second, "af_cross_promotion");
    EXPECT_EQ(server.requests().back().params.find("c")->second, "glimmerfall2");

    // Both games get a picture, so no draw has to walk on to another entry and the counts below
    // reflect the draw itself.
    DIZeroroRezor::setPromoPicture("alpha", platform::display::Texture::fromColor(4, 4, 0xff),
                                   false);
    DIZeroroRezor::setPromoPicture("beta", platform::display::Texture::fromColor(8, 8, 0xff),
                                   false);
    // The many impressions of the draws are only counted here.
    auto recorder = support::net::FakeHttpClient::create();
    platform::net::HttpClient::setDevice(recorder);
    // A fixed seed makes the sequence of draws, and so the outcome, repeatable.
    platform::core::Random::global().seed(11);
    int alpha = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_TRUE(DIZeroroRezor::getPromoImage());
        alpha += DIZeroroRezor::promoGame() == "alpha";
        ASSERT_EQ(DIZeroroRezor::promoGameID(),
                  DIZeroroRezor::promoGame() == "alpha" ? "id.a" : "id.b");
    }
    // Allows about 1880 to 2120 alphas in 3000 draws. A draw that ignored repeats would give about
    // 1500 and fail; the spread expected by chance is under 0.01.
    EXPECT_NEAR(double(alpha) / draws, 2.0 / 3.0, 0.04) << "two entries of three";
    EXPECT_EQ(recorder->sent().size(), std::size_t(draws)) << "one impression a draw";
    // Draws on until beta is current, which each draw does with a chance of one in three, so that
    // the link below has one known id.
    while (DIZeroroRezor::promoGame() != "beta")
        DIZeroroRezor::getPromoImage();
    EXPECT_EQ(DIZeroroRezor::promoGameID(), "id.b");
    EXPECT_TRUE(DIZeroroRezor::openPromoGame());
    ASSERT_EQ(urls->opened.size(), 1u);
    // The path is the drawn game's id, while both `af_siteid` and `c` carry the `gameid` of the
    // game that shows the promotion.
    EXPECT_EQ(urls->opened[0], project::config::BackendSettings::attributionHost() +
                                   "/id.b?pid=af_cross_promotion&af_siteid=glimmerfall2"
                                   "&c=glimmerfall2");
}

}  // namespace
