// The placement and text rules of profile pictures, and the display objects made from them: the
// framed map picture and the ranking cell.
#include "project/facebook/FbProfilePicture.h"

#include <gtest/gtest.h>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/cloud/FriendData.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::util::DeviceAdapt;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Image;
using platform::display::Sprite;
using platform::display::TextField;
using platform::display::Texture;
using project::cloud::FriendData;
using project::facebook::FbProfilePicture;

namespace {

// The level is done + 1, held between 1 and count: 4296 gives 4297, 4297 and 5000 stay at 4297,
// and -3 gives 1. The 4400 of 4500 row shows that the upper limit comes from the argument, not
// from a fixed 4297.
TEST(FbProfilePicture, APictureStandsAtTheNextLevelOrTheLast) {
    struct Case {
        std::int32_t done, count, level;
    };
    for (const Case& c : {Case{0, 4297, 1}, Case{1, 4297, 2}, Case{4296, 4297, 4297},
                          Case{4297, 4297, 4297}, Case{5000, 4297, 4297}, Case{-3, 4297, 1},
                          Case{4400, 4500, 4401}})
        EXPECT_EQ(FbProfilePicture::pictureLevel(c.done, c.count), c.level) << c.done;
}

// The limit counts UTF-16 code units, not bytes or visible characters. Eleven é take 22 bytes but
// eleven units, so ten of them stay and two dots follow.
TEST(FbProfilePicture, NamesAreCutAfterTenCodeUnits) {
    struct Case {
        std::string name, shown;
    };
    const std::string ten = "Abcdefghij";
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600: two code units
    // Four letters and three smiles make 4 + 6 = 10 units and pass uncut. Nine letters and a smile
    // make 11; a cut after ten would split the surrogate pair, so the whole smile goes and nine
    // letters remain before the dots.
    for (const Case& c : {Case{"", ""}, Case{ten, ten}, Case{ten + "k", ten + ".."},
                          Case{"\xC3\x89" "ric", "\xC3\x89" "ric"},
                          Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.."},
                          Case{"Abcd" + smile + smile + smile, "Abcd" + smile + smile + smile},
                          Case{"Abcdefghi" + smile, "Abcdefghi.."}})
        EXPECT_EQ(FbProfilePicture::cellName(c.name), c.shown) << c.name;
}

// The scale is 100 divided by the longer side, so 200 x 100 gives 0.5 and 50 x 80 gives 1.25.
// Multiplying by that side must bring back 100 whichever way the picture lies.
TEST(FbProfilePicture, PicturesAreAHundredUnitsOnTheLongerSide) {
    struct Case {
        double w, h, side;
    };
    for (const Case& c : {Case{200, 100, 200}, Case{50, 80, 80}, Case{64, 64, 64}})
        EXPECT_DOUBLE_EQ(FbProfilePicture::pictureScale(c.w, c.h) * c.side, 100);
}

TEST(FbProfilePicture, TheMapPositionFollowsTheLevelButtonsStretch) {
    // At the design width (W = D) the stretch leaves x where it is.
    for (double x : {0.0, 400.0, 1024.0, 1700.0})
        EXPECT_NEAR(FbProfilePicture::stretchX(x, 400, 2048, 2048), x, 1e-9);
    // The edges a and D - a keep their place at every width; the middle follows the centre.
    for (double w : {1536.0, 2048.0, 2732.0}) {
        // The span between the two margins is what stretches. At width 1536 it shrinks from 1248
        // to 736, so x = 1648 lands on 400 + 736 = 1136, which is 1536 - 400, and 1024 lands on
        // 768.
        EXPECT_NEAR(FbProfilePicture::stretchX(400, 400, 2048, w), 400, 1e-9);
        EXPECT_NEAR(FbProfilePicture::stretchX(1648, 400, 2048, w), w - 400, 1e-9);
        EXPECT_NEAR(FbProfilePicture::stretchX(1024, 400, 2048, w), w / 2, 1e-9);
    }
    // At unit 0.5 the margin of 400 and the design width of 2048 become 200 and 1024. The stage is
    // 1024 wide too, so the stretch changes nothing and x comes to 200 + 59 = 259, while y comes
    // to 600 * 0.5 = 300.
    const auto p = FbProfilePicture::mapPosition({500, -7000}, 1024, 0.5);
    EXPECT_NEAR(p.x, FbProfilePicture::stretchX(200, 200, 1024, 1024) + 59, 1e-9);
    EXPECT_NEAR(p.y, (-7000 + 7680 - 80) * 0.5, 1e-9);
}

// ---- display objects ----------------------------------------------------------------------
// Regions of distinct widths, so a test can tell which one an image shows.
constexpr int SANTA_W = 100, SANTA_H = 80, FRIEND_CELL = 130, USER_CELL = 120, FRIEND_CELL2 = 260,
              USER_CELL2 = 250;

// Gives the display tests a common atlas and fresh save data inside the application singleton.
// Pictures are then recognised by the width of the atlas region they show, so the regions in the
// XML and the width constants above must be changed together.
class FbProfilePictureDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // Expected sizes are taken through unit(), so they follow this factor instead of repeating
        // its effect as fixed numbers.
        DeviceAdapt::setScaleFactor(2);
        Main::stageWidth = 1024;
        Main::stageHeight = 768;
        auto& app = project::app::Application::instance();
        const std::string xml =
            "<TextureAtlas imagePath='common.png'>"
            "<SubTexture name='icon_santa' x='0' y='0' width='100' height='80'/>"
            "<SubTexture name='friendCell' x='0' y='100' width='130' height='130'/>"
            "<SubTexture name='userCell' x='200' y='100' width='120' height='120'/>"
            "<SubTexture name='friendCell2' x='0' y='300' width='260' height='140'/>"
            "<SubTexture name='userCell2' x='300' y='300' width='250' height='140'/>"
            "</TextureAtlas>";
        app.commonAtlas = platform::display::TextureAtlas::create(
            Texture::fromColor(1024, 512, 0x808080), xml, "common.xml");
        // New save data for each test keeps a done level set by one test from choosing the map
        // position in another.
        app.data = std::make_shared<project::data::AppData>();
        pictures = std::make_shared<FbProfilePicture>();
    }
    void TearDown() override {
        // The device flags and the stage size are static and outlive the fixture. A long-phone
        // flag left on would scale and shift the map pictures of later tests.
        DeviceInfo::isPhoneLong = false;
        DeviceInfo::isiPhoneX = false;
        platform::core::ServiceContext::resetForTests();
        Main::stageWidth = Main::stageHeight = 0;
    }
    static double unit() { return DeviceAdapt::adaptSize(1); }
    // The region width an image shows (atlas pixels), or the picture's own width.
    static double regionWidth(const DisplayObject& object) {
        // The cast gives null for sprites and text fields, which then answer -1. The width is read
        // from the texture region, not from the displayed size, so scaling the image does not
        // disturb the recognition.
        const auto* image = dynamic_cast<const Image*>(&object);
        return image && image->texture() ? image->texture()->region().width : -1;
    }
    // The fields come back in child order, which the ranking test relies on for rank, name and
    // score. The pointers do not own anything and hold only while the cell keeps its children.
    static std::vector<const TextField*> texts(const DisplayObjectContainer& cell) {
        std::vector<const TextField*> list;
        for (int i = 0; i < cell.numChildren(); ++i)
            if (auto* t = dynamic_cast<const TextField*>(cell.getChildAt(i).get()))
                list.push_back(t);
        return list;
    }
    std::shared_ptr<FbProfilePicture> pictures;
};

// The level comes from the person's own count for a friend and from the save data for the player.
// The rows give the two sources different numbers, so reading the wrong one shows: a friend with
// 10 against a save of 20 must stand at 11, not 21.
TEST_F(FbProfilePictureDisplay, AMapPictureStandsFramedBesideTheLevelThePersonIsOn) {
    struct Case {
        const char* what;
        bool isFriend;
        int pictureW, pictureH;  // 0: no picture
        int friendDone, saveDone;
        bool added;
        double frameWidth;  // region of the frame
        int level;
        bool wide;  // the shown picture is wider than high
    };
    // A person who has done every level has no next one, so the rows using this number expect the
    // picture to stay at the last level.
    const int last = project::data::AppData::DefaultMaxLevelsCount;
    for (const Case& c : {
             Case{"friend without picture", true, 0, 0, 10, 20, false, 0, 0, false},
             Case{"friend, square picture", true, 64, 64, 10, 20, true, FRIEND_CELL, 11, false},
             Case{"friend, landscape picture", true, 200, 100, 0, 20, true, FRIEND_CELL, 1, true},
             Case{"friend, portrait picture", true, 60, 120, last, 20, true, FRIEND_CELL, last,
                  false},
             Case{"player without picture", false, 0, 0, 99, 0, true, USER_CELL, 1, true},
             Case{"player with picture, all done", false, 64, 64, 5, last, true, USER_CELL, last,
                  false},
             Case{"player at 44", false, 64, 64, 5, 44, true, USER_CELL, 45, false},
         }) {
        SCOPED_TRACE(c.what);
        // The save data is shared by all rows of the loop, so it is set again for each one.
        project::app::Application::instance().data->setMaxDoneLevel(c.saveDone);
        FriendData person;
        person.maxDoneLevel = c.friendDone;
        // With no bitmap the two kinds of person differ: a friend gets no frame at all, while the
        // player gets the default picture.
        if (c.pictureW > 0)
            person.bitmap = Texture::fromColor(c.pictureW, c.pictureH, 0xFF0000);
        auto content = Sprite::create();
        auto frame = pictures->addProfilePicture(person, content, c.isFriend);
        if (!c.added) {
            // The refusal must leave nothing behind: no frame returned, no image stored in the
            // person and no child added to the content.
            EXPECT_FALSE(frame);
            EXPECT_FALSE(person.image);
            EXPECT_EQ(content->numChildren(), 0);
            continue;
        }
        ASSERT_TRUE(frame);
        ASSERT_EQ(content->numChildren(), 1);
        EXPECT_EQ(content->getChildAt(0), frame);
        ASSERT_EQ(frame->numChildren(), 2);
        EXPECT_EQ(regionWidth(*frame->getChildAt(0)), c.frameWidth);
        ASSERT_TRUE(person.image);
        // The person keeps the same image object that the frame shows, not a second one. The
        // background is child 0 and so is drawn beneath it.
        EXPECT_EQ(frame->getChildAt(1), person.image);
        if (c.pictureW == 0) {
            EXPECT_EQ(regionWidth(*person.image), SANTA_W) << "the default picture";
        }
        const auto box = person.image->getBounds(frame.get());
        EXPECT_NEAR(std::max(box.width, box.height), 100 * unit(), 1e-6);
        // The margin keeps rounding from making a square count as wide. The default picture is 100
        // x 80, which is why the player without a picture is expected to be wide.
        EXPECT_EQ(box.width > box.height + 1e-6, c.wide);
        // Centred on the frame's origin, the frame centred on it too.
        EXPECT_NEAR(box.x + box.width / 2, 0, 1e-6);
        EXPECT_NEAR(box.y + box.height / 2, 0, 1e-6);
        const auto back = frame->getChildAt(0)->getBounds(frame.get());
        EXPECT_NEAR(back.x, -back.width / 2, 1e-6);
        EXPECT_NEAR(back.y, -back.height / 2, 1e-6);
        const auto layout =
            project::screen::levelPack::LevelPositions::getInternalPositionByLevelNum(c.level);
        // The expected place is worked out from the level in the row, so this also checks which
        // level was chosen, since the frame does not expose the number.
        const auto at =
            FbProfilePicture::mapPosition({layout.x, layout.y}, Main::stageWidth, unit());
        EXPECT_NEAR(frame->x(), at.x, 1e-6);
        EXPECT_NEAR(frame->y(), at.y, 1e-6);
        EXPECT_EQ(frame->scale(), 1);
    }
}

TEST_F(FbProfilePictureDisplay, OnLongPhonesTheMapPictureGrowsFromItsBottomCentre) {
    FriendData person;
    person.maxDoneLevel = 30;
    person.bitmap = Texture::fromColor(64, 64, 0x00FF00);
    auto plain = pictures->addProfilePicture(person, Sprite::create());
    ASSERT_TRUE(plain);
    // The bounds are in the frame's own space. At scale 1, adding the frame's position turns them
    // into the content's coordinates, which gives the point the enlarged picture must grow from.
    const auto box = plain->getBounds(plain.get());
    const double bottomX = plain->x() + box.x + box.width / 2, bottomY = plain->y() + box.y + box.height;
    struct Case {
        bool notched;
        double lowered;
    };
    // A long phone without the notch flag lowers the picture by half its plain height; with the
    // flag it stays at the plain bottom centre.
    for (const Case& c : {Case{false, box.height / 2}, Case{true, 0}}) {
        SCOPED_TRACE(c.notched);
        // The flags are read when a picture is added, so they may be set only after the plain
        // reference picture above has been made.
        DeviceInfo::isPhoneLong = true;
        DeviceInfo::isiPhoneX = c.notched;
        auto frame = pictures->addProfilePicture(person, Sprite::create());
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->scale(), FbProfilePicture::LONG_PHONE_SCALE, 1e-9);
        // The bottom centre is the pivot, at the plain picture's bottom centre (lowered).
        EXPECT_NEAR(frame->pivotX(), box.x + box.width / 2, 1e-6);
        // The pivot is given in unscaled local units, so it equals the numbers of the plain box.
        // Scaling leaves the pivot point in place, and x and y below can therefore be compared
        // without LONG_PHONE_SCALE.
        EXPECT_NEAR(frame->pivotY(), box.y + box.height, 1e-6);
        EXPECT_NEAR(frame->x(), bottomX, 1e-6);
        EXPECT_NEAR(frame->y(), bottomY + c.lowered, 1e-6);
    }
}

// Unlike on the map, a friend without a picture still gets a cell here, with the default picture.
// Without scores the third text is left out altogether, not left blank, and "Gwendolyn-Marie" is
// cut after its tenth unit, the hyphen.
TEST_F(FbProfilePictureDisplay, ARankingCellShowsRankFramePictureNameAndScore) {
    struct Case {
        int num;
        std::string name;
        bool withPicture, withScores, isYou;
        std::vector<std::string> shown;  // rank, name, score
        double frameWidth;
    };
    for (const Case& c : {
             Case{1, "Rosalind", true, true, false, {"1.", "Rosalind", "1500"}, FRIEND_CELL2},
             Case{2, "You", false, true, true, {"2.", "You", "1500"}, USER_CELL2},
             Case{12, "Gwendolyn-Marie", false, false, false, {"12.", "Gwendolyn-.."},
                  FRIEND_CELL2},
         }) {
        SCOPED_TRACE(c.num);
        auto cell = pictures->createVerticalFbUserCell(
            {30, 480}, c.num, c.name,
            c.withPicture ? Texture::fromColor(80, 40, 0x0000FF) : nullptr, c.withScores, 1500,
            c.isYou);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->x(), 30);
        EXPECT_EQ(cell->y(), 480);
        const auto list = texts(*cell);
        // The sizes must agree before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(list.size(), c.shown.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->text(), c.shown[i]);
            EXPECT_EQ(list[i]->format().color,
                      c.isYou ? FbProfilePicture::OWN_TEXT_COLOR : FbProfilePicture::TEXT_COLOR);
        }
        // The order: the rank left of the frame, the picture inside it, the texts below it.
        const auto* rank = list[0];
        // The frame is the child with the expected region width and the picture is another child
        // with a positive one. Text fields answer -1 and match neither. This needs picture widths,
        // here 80 or 100, that differ from both frame widths.
        std::shared_ptr<DisplayObject> frame, picture;
        for (int i = 0; i < cell->numChildren(); ++i) {
            const double w = regionWidth(*cell->getChildAt(i));
            if (w == c.frameWidth)
                frame = cell->getChildAt(i);
            else if (w > 0)
                picture = cell->getChildAt(i);
        }
        ASSERT_TRUE(frame && picture);
        if (!c.withPicture) {
            EXPECT_EQ(regionWidth(*picture), SANTA_W);
        }
        const auto f = frame->getBounds(cell.get());
        const auto p = picture->getBounds(cell.get());
        EXPECT_NEAR(std::max(p.width, p.height), 100 * unit(), 1e-6);
        EXPECT_LE(rank->getBounds(cell.get()).right(), f.x + 1e-6);
        EXPECT_GE(p.x, f.x);
        EXPECT_LE(p.right(), f.right());
        EXPECT_NEAR(p.x + p.width / 2, f.x + f.width / 2, 1e-6);
        // Starts at the frame's bottom edge and then moves to the top of each text, so the name
        // must lie below the frame and the score no higher than the name. The loop begins at 1
        // because the rank stands beside the frame.
        double top = f.bottom() - 1e-6;
        for (std::size_t i = 1; i < list.size(); ++i) {
            const auto t = list[i]->getBounds(cell.get());
            EXPECT_GE(t.y, top) << list[i]->text();
            top = t.y;
        }
    }
}

}  // namespace
