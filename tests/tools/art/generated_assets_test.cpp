// Checks the generated art as the game will read it: atlases, libraries, the bitmap font and
// the full-size pictures under <build>/assets.
//
// Sections: file helpers; atlases; libraries; font; pictures.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LibraryCheck.h"
#include "support/common/MissingAsset.h"

namespace {

namespace fs = std::filesystem;
using tools::library::checkLibrary;
using tools::library::LibraryFacts;
using tools::library::readAtlasRegions;

// --- file helpers ---------------------------------------------------------------------------

const fs::path ASSETS = fs::path(GF_BINARY_DIR) / "assets";

// A file that cannot be opened gives an empty vector, which both size readers below turn into {0,
// 0}. A missing picture therefore shows up as a wrong size in the tests.
std::vector<unsigned char> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

// Width and height from a PNG's IHDR chunk.
std::pair<int, int> pngSize(const fs::path& p) {
    auto b = readBytes(p);
    // 24 bytes cover the 8-byte signature, the length and type of the first chunk at 4 bytes each,
    // and the two 4-byte sizes read below.
    if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') {
        return {0, 0};
    }
    // PNG stores numbers with the highest byte first: the bytes 00 00 08 00 give 8 << 8 = 2048.
    auto be = [&](size_t o) {
        return int(b[o]) << 24 | int(b[o + 1]) << 16 | int(b[o + 2]) << 8 | b[o + 3];
    };
    // IHDR has to be the first chunk, so its data starts at 8 + 4 + 4 = 16, with the width there
    // and the height right after it.
    return {be(16), be(20)};
}

// Width and height from a JPEG's start-of-frame segment.
std::pair<int, int> jpegSize(const fs::path& p) {
    auto b = readBytes(p);
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return {0, 0};
    }
    // Starts behind the two bytes of the start-of-image marker. From here on each segment is 0xFF,
    // a marker byte, a two-byte length and its data.
    size_t i = 2;
    // The furthest byte read in the loop is b[i + 8], so this bound keeps all reads inside the
    // file.
    while (i + 9 < b.size()) {
        // The last length did not lead to a marker, so the rest cannot be followed and the size
        // counts as unknown.
        if (b[i] != 0xFF) {
            return {0, 0};
        }
        unsigned char m = b[i + 1];
        size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
        // These markers open the frame header of baseline, extended and progressive pictures. The
        // header holds the height at 5 and 6 and the width at 7 and 8, so the pair is built from
        // the later bytes first.
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            return {int(b[i + 7]) << 8 | b[i + 8], int(b[i + 5]) << 8 | b[i + 6]};
        }
        // The length counts its own two bytes but not the two of the marker: a segment at 2 with
        // length 16 is followed by one at 2 + 2 + 16 = 20.
        i += 2 + len;
    }
    return {0, 0};
}

// One rectangle on an atlas page, also used for font glyphs. The four f fields describe the
// picture before trimming and count only when trimmed is set.
struct Region {
    int x, y, w, h;
    bool trimmed;
    // The frame's corner is measured from the drawn part, so a margin of 8 on the left gives fx =
    // -8. fw and fh are the full size with the margins.
    int fx, fy, fw, fh;
};

// Reads an atlas description into a map by region name. A file that does not load is recorded as a
// failure and gives an empty map, so the caller's test carries on and its own checks may fail too.
std::map<std::string, Region> readRegions(const fs::path& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
    std::map<std::string, Region> out;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
        // pugixml reads a missing attribute as 0 and treats it as false in a condition, so the
        // presence of frameX alone decides whether a region counts as trimmed.
        Region r{st.attribute("x").as_int(),          st.attribute("y").as_int(),
                 st.attribute("width").as_int(),      st.attribute("height").as_int(),
                 bool(st.attribute("frameX")),        st.attribute("frameX").as_int(),
                 st.attribute("frameY").as_int(),     st.attribute("frameWidth").as_int(),
                 st.attribute("frameHeight").as_int()};
        // A name used twice is reported here, and the later region then takes the place of the
        // earlier one.
        EXPECT_FALSE(out.count(st.attribute("name").as_string()))
            << st.attribute("name").as_string();
        out[st.attribute("name").as_string()] = r;
    }
    return out;
}

// Expands "tile{1..6}" and "rayEffect/rayEffect{0001..0006}" into their members.
std::vector<std::string> expand(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) {
        // A name without a brace is taken as it is. Otherwise the first brace must open a complete
        // range of two numbers, and one range per name is expanded.
        auto open = n.find('{');
        if (open == std::string::npos) {
            out.push_back(n);
            continue;
        }
        auto dots = n.find("..", open);
        auto close = n.find('}', dots);
        std::string a = n.substr(open + 1, dots - open - 1),
                    b = n.substr(dots + 2, close - dots - 2);
        // Both ends belong to the range, so {1..3} gives three names.
        for (int i = std::stoi(a); i <= std::stoi(b); ++i) {
            std::string num = std::to_string(i);
            // Numbers are padded only if the lower bound is written with a leading zero and more
            // than one digit: {0001..0006} gives 0001 to 0006, while {0..9} and {1..24} stay
            // unpadded.
            while (a.size() > 1 && a[0] == '0' && num.size() < a.size()) {
                num = "0" + num;
            }
            out.push_back(n.substr(0, open) + num + n.substr(close + 1));
        }
    }
    return out;
}

// --- atlases --------------------------------------------------------------------------------

struct AtlasCase {
    // The base name shared by the page and its description. It also names the test.
    const char* name;
    // Path below the 4x or 2x folder, which for event atlases differs from the name.
    const char* folder;
};
const AtlasCase ATLASES[] = {{"common", "common"},
                             {"menu", "menu"},
                             {"levelMap", "levelMap"},
                             {"competition", "events/competition"},
                             {"levelUp", "events/levelUp"}};

class AtlasFiles : public testing::TestWithParam<AtlasCase> {};

// Goes through the 4x and the 2x folder with the same checks, collects the names of each, and
// compares the two sets at the end.
TEST_P(AtlasFiles, EveryRegionLiesOnItsPageAndBothFactorsHoldTheSameNames) {
    const AtlasCase& a = GetParam();
    std::set<std::string> names[2];
    // Index into names that moves along with f: 0 for the 4x folder, 1 for the 2x folder.
    int k = 0;
    for (int f : {4, 2}) {
        fs::path dir = ASSETS / (std::to_string(f) + "x") / a.folder;
        if (!fs::exists(dir / (std::string(a.name) + ".xml"))) {
            GF_MISSING_ASSET("atlas " << a.name << " is not built");
        }
        auto [pw, ph] = pngSize(dir / (std::string(a.name) + ".png"));
        // pngSize gives 0 for a missing or foreign file. The test stops here then, since the
        // bounds below would mean nothing without a page size.
        ASSERT_GT(pw, 0) << dir;
        EXPECT_LE(pw, 2048);
        EXPECT_LE(ph, 2048);
        // Only the atlas page and its description may lie in the folder: the loader takes
        // every file of it.
        for (const auto& e : fs::directory_iterator(dir)) {
            // The stem leaves the extension out, so common.png and common.xml both pass in the
            // common folder.
            std::string stem = e.path().stem().string();
            EXPECT_EQ(stem, a.name) << "stray file " << e.path();
        }
        for (const auto& [name, r] : readRegions(dir / (std::string(a.name) + ".xml"))) {
            names[k].insert(name);
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_GT(r.w, 0) << name;
            EXPECT_LE(r.x + r.w, pw) << name;
            EXPECT_LE(r.y + r.h, ph) << name;
            // A region trimmed to a single pixel drew nothing.
            EXPECT_TRUE(r.w > 1 || r.h > 1) << name << " is empty";
            // The drawn part has to lie inside its frame. With fx = -8 and w = 16 it ends at 24,
            // which fits a frame width of 40. An fx above 0 would put it outside on the left.
            if (r.trimmed) {
                EXPECT_LE(r.fx, 0) << name;
                EXPECT_LE(r.fy, 0) << name;
                EXPECT_LE(-r.fx + r.w, r.fw) << name;
                EXPECT_LE(-r.fy + r.h, r.fh) << name;
            }
        }
        ++k;
    }
    // A region present at just one factor makes the sets differ, and the failure prints both.
    EXPECT_EQ(names[0], names[1]);
}

INSTANTIATE_TEST_SUITE_P(Art, AtlasFiles, testing::ValuesIn(ATLASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The least that the common atlas must hold; further regions are allowed. Braces stand for a
// range, so dialogPart{1..24} is 24 names. The ray effects are listed with their first two
// pictures here, and the sequence test further down asks for at least three.
const std::vector<std::string> COMMON_REGIONS = {"blackBack",
                                                 "black_btn_el4",
                                                 "gateBack",
                                                 "editor_btn",
                                                 "snowflake",
                                                 "za_dod_main",
                                                 "circleBtn",
                                                 "greyCircleBtn",
                                                 "closeSign",
                                                 "menuSign",
                                                 "restartSign",
                                                 "nextLevelSign",
                                                 "pauseSign",
                                                 "gamePlay2Btn",
                                                 "soundOn",
                                                 "soundOff",
                                                 "musicOn",
                                                 "musicOff",
                                                 "icon_settings",
                                                 "icon_mail",
                                                 "icon_policy",
                                                 "FlagUS",
                                                 "FlagGR",
                                                 "FlagFR",
                                                 "FlagSP",
                                                 "FlagPT",
                                                 "FlagIT",
                                                 "FlagNR",
                                                 "FlagUA",
                                                 "largeBtnPart{1..3}",
                                                 "greyLargeBtnPart{1..3}",
                                                 "new_green_btn_el{1..3}",
                                                 "fbBtn_l",
                                                 "fbBtn_m",
                                                 "fbBtn_r",
                                                 "black_btn_el3",
                                                 "AppleIcon_sources_small",
                                                 "dialogPart{1..24}",
                                                 "ice{1..3}",
                                                 "dialogSnow",
                                                 "tile{1..6}",
                                                 "bomb{1..3}",
                                                 "tileBack",
                                                 "tileBack2",
                                                 "match1Back",
                                                 "match2Back",
                                                 "frame{1..3}",
                                                 "darkTileBack",
                                                 "red_white_part",
                                                 "yellow_white_part",
                                                 "green_white_part",
                                                 "blue_white_part",
                                                 "violet_white_part",
                                                 "orange_white_part",
                                                 "lockPart1",
                                                 "lockPart2",
                                                 "match1Part{1..7}",
                                                 "match2Part{1..6}",
                                                 "bonusLoopEffect",
                                                 "b_el1",
                                                 "bombLine",
                                                 "ray",
                                                 "rayBomb",
                                                 "rayEffect/rayEffect{0001..0002}",
                                                 "rayEffect2/rayEffect2{0001..0002}",
                                                 "shufflingEffect",
                                                 "hammerStrike",
                                                 "strikeTrace",
                                                 "notValidValue",
                                                 "gameMenuPart1",
                                                 "gameMenuPart2",
                                                 "levelNumImage",
                                                 "starProgressPart{1..7}",
                                                 "progressStar0001",
                                                 "red_part",
                                                 "bonusBack",
                                                 "bonusBack2",
                                                 "lockedBonus",
                                                 "boosterShadow",
                                                 "closeSign2",
                                                 "bomb1ShopIcon",
                                                 "bomb2ShopIcon",
                                                 "shop_time_icon",
                                                 "bigTimeIcon",
                                                 "shop_time_icon1",
                                                 "tipPart1",
                                                 "tipPart2",
                                                 "tipArrow",
                                                 "st_on",
                                                 "st_off",
                                                 "st_el2",
                                                 "noTurnsPart1",
                                                 "noTurnsPart2",
                                                 "shopPart1",
                                                 "shopDialogPart2",
                                                 "superProposalIcon",
                                                 "superCircle",
                                                 "superProposalIconPart",
                                                 "shopItemPart1",
                                                 "shopItemPart3",
                                                 "shopItemPart4",
                                                 "TopUi_Bg_e1",
                                                 "TopUi_Bg_e2",
                                                 "price_e1",
                                                 "bonuses_ui_e2",
                                                 "q_sign",
                                                 "snowflake_e1",
                                                 "defeatCircle",
                                                 "defeatPlus",
                                                 "icon_santa",
                                                 "friendCell",
                                                 "userCell",
                                                 "friendCell2",
                                                 "userCell2",
                                                 "play_event",
                                                 "key_ivent",
                                                 "editor_plus_sign",
                                                 "editor_minus_sign",
                                                 "editorFrame",
                                                 "editor_chain_frame",
                                                 "checkFrame1",
                                                 "checkFrame2",
                                                 "part1",
                                                 "part2",
                                                 "dropDown1",
                                                 "dropDown2",
                                                 "rock{1..3}"};
const std::vector<std::string> MENU_REGIONS = {"bg3", "gameTitle", "gamePlayBtn"};
// pack_digit_{0..9} becomes ten names with one digit each, because a lone 0 as the lower bound
// does not count as padding.
const std::vector<std::string> LEVEL_MAP_REGIONS = {
    "bg_gradient",       "lockedLevelBtn",  "nextLevelBtn",    "levelBtn",
    "pack_digit_{0..9}", "l_p_star{1..3}",  "fbBubble",        "icon_shadow1",
    "fb_icon",           "icon_gift1",      "icon_3_base",     "green_base_icon",
    "icon_gift_base",    "icon_event_base", "icon_element1",   "blue_coun_el3",
    "blue_coun_el4",     "red_counter_el3", "red_counter_el4", "icon_piggy_event_color"};

// The two ranges stand for 40 regions, a background and a face for each number from 1 to 20.
const std::vector<std::string> COMPETITION_REGIONS = {"icon_bg{1..20}", "icon_face{1..20}"};

struct NamedRegions {
    const char* atlas;
    const char* folder;
    // Points to one of the lists above and does not own it. They live as long as the program, so
    // the pointer stays valid for each test.
    const std::vector<std::string>* names;
};

class RequiredRegions : public testing::TestWithParam<NamedRegions> {};

// Looks up each required name at both factors and carries on after a miss, so one run lists all
// the missing names.
TEST_P(RequiredRegions, EveryNamedRegionExistsAtBothFactors) {
    const NamedRegions& c = GetParam();
    for (int f : {4, 2}) {
        fs::path xml =
            ASSETS / (std::to_string(f) + "x") / c.folder / (std::string(c.atlas) + ".xml");
        // This test accepts just levelMap as possibly absent. For another atlas a missing file
        // fails in readRegions, and then each of its names is reported as well.
        if (!fs::exists(xml) && std::string(c.atlas) == "levelMap") {
            GF_MISSING_ASSET("levelMap is not built");
        }
        auto regions = readRegions(xml);
        for (const auto& n : expand(*c.names)) {
            EXPECT_TRUE(regions.count(n)) << c.atlas << " @" << f << "x lacks " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Art, RequiredRegions,
                         testing::Values(NamedRegions{"common", "common", &COMMON_REGIONS},
                                         NamedRegions{"menu", "menu", &MENU_REGIONS},
                                         NamedRegions{"levelMap", "levelMap", &LEVEL_MAP_REGIONS},
                                         NamedRegions{"competition", "events/competition",
                                                      &COMPETITION_REGIONS}),
                         [](const auto& info) { return std::string(info.param.atlas); });

TEST(ArtAtlas, BoardFramePiecesShareTheirThickness) {
    // The frame rules lay the straight piece and both corners edge to edge, twice the frame's
    // offset from the cells thick.
    for (int f : {4, 2}) {
        auto regions = readRegions(ASSETS / (std::to_string(f) + "x") / "common/common.xml");
        // 24 pixels at factor 4 and 24 * 2 / 4 = 12 at factor 2. Multiplying first keeps the
        // integer division exact.
        int t = 24 * f / 4;
        for (const char* n : {"frame1", "frame2", "frame3"}) {
            // For an absent name, operator[] adds a region of zeros, so a missing piece fails the
            // width check below.
            const Region& r = regions[n];
            // Trimming may have cut empty margins off, so the full frame width counts for a
            // trimmed piece and the region's own width for the others.
            EXPECT_EQ(r.trimmed ? r.fw : r.w, t) << n << " @" << f << "x";
        }
        // frame2 is held to the same value in height, so it has to be a square.
        EXPECT_EQ(regions["frame2"].trimmed ? regions["frame2"].fh : regions["frame2"].h, t);
    }
}

// With equally long numbers, sorting names as text also puts them in number order: 0002 comes
// before 0010, whereas 10 would come before 2.
TEST(ArtAtlas, RaySequencesAreNumberedToEqualLength) {
    auto regions = readRegions(ASSETS / "4x/common/common.xml");
    for (std::string prefix : {"rayEffect/rayEffect", "rayEffect2/rayEffect2"}) {
        // Both start again for each prefix, so the two sequences may differ in length and in
        // number width.
        size_t count = 0, width = 0;
        for (const auto& [name, r] : regions) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix. The slash keeps the sequences apart: rayEffect2/ has a 2 where the first
            // prefix needs the slash.
            if (name.rfind(prefix, 0) == 0) {
                std::string num = name.substr(prefix.size());
                ASSERT_EQ(num.find_first_not_of("0123456789"), std::string::npos) << name;
                // The first name found sets the width that the others of its sequence must have.
                if (width == 0) {
                    width = num.size();
                }
                EXPECT_EQ(num.size(), width) << name;
                ++count;
            }
        }
        // Also catches a sequence that is not there at all, for which the loop checks nothing.
        EXPECT_GE(count, 3u) << prefix;
    }
}

// --- libraries ------------------------------------------------------------------------------

enum class Kind { Movie, Static };
// One symbol that a library must define, with its kind and the least number of frames it may have.
struct SymbolCase {
    const char* name;
    Kind kind;
    // A lower bound, not the exact length, so an animation may grow without a change here. A movie
    // asks for 2 or more, since a single frame could not move.
    int minFrames;
};

// Symbols required from the game library; others may be there too. Most movies just have to
// animate at all, but progress_line_mc3 must have 100 frames or more and chest_mc at least 3.
const std::vector<SymbolCase> GAME_SYMBOLS = {
    {"adsLoading", Kind::Movie, 2},
    {"gateElement1", Kind::Static, 1},
    {"preDefeatPart", Kind::Static, 1},
    {"icon_watch_c1", Kind::Static, 1},
    {"lock1", Kind::Static, 1},
    {"lock2", Kind::Static, 1},
    {"disappearing1", Kind::Static, 1},
    {"disappearing2", Kind::Static, 1},
    {"disappearing3", Kind::Static, 1},
    {"disappearing4", Kind::Static, 1},
    {"disappearing5", Kind::Static, 1},
    {"disappearing6", Kind::Static, 1},
    {"explosion1", Kind::Movie, 2},
    {"decor_group1", Kind::Static, 1},
    {"santa_game", Kind::Static, 1},
    {"pre_complete_animations", Kind::Movie, 2},
    {"starBack", Kind::Static, 1},
    {"ShopItemBack", Kind::Static, 1},
    {"superBack2", Kind::Static, 1},
    {"RateUs_Btn1", Kind::Static, 1},
    {"RateUs_Btn2", Kind::Static, 1},
    {"RateUs_Btn3", Kind::Static, 1},
    {"ComplitedLevelsIconMc", Kind::Static, 1},
    {"AdsIconMc", Kind::Static, 1},
    {"BgIventPopUp2MC", Kind::Static, 1},
    {"santaEventPopupDialogBack", Kind::Static, 1},
    {"santaEventPopUpBack", Kind::Static, 1},
    {"bg_dialog_use_time_bg1", Kind::Static, 1},
    {"bg_dialog_rate_us_mc1", Kind::Static, 1},
    {"bg_dialog_rate_us_mc4", Kind::Static, 1},
    {"bg_dialog_rate_us_mc2", Kind::Static, 1},
    {"bg_dialog_force_update_c1", Kind::Static, 1},
    {"more_games_base1", Kind::Static, 1},
    {"more_games_base2", Kind::Static, 1},
    {"bg_dialog_mc3", Kind::Static, 1},
    {"notification_account_d_bg1", Kind::Static, 1},
    {"notification_account_d_bg2", Kind::Static, 1},
    {"shop_titleMc", Kind::Static, 1},
    {"BgIventMC", Kind::Static, 1},
    {"BgDailyQuestMC", Kind::Static, 1},
    {"BgIventPopUpMC", Kind::Static, 1},
    {"BgIventPopUp3MC", Kind::Static, 1},
    {"bg_dialog_golden_piggy1", Kind::Static, 1},
    {"bg_dialog_golden_piggy2", Kind::Static, 1},
    {"bg_dialog_golden_piggy3", Kind::Static, 1},
    {"bg_dialog_golden_piggy_pre_c1", Kind::Static, 1},
    {"bg_dialog_golden_piggy_pre_c2", Kind::Static, 1},
    {"competition_dialog_bg1", Kind::Static, 1},
    {"competition_dialog_bg2", Kind::Static, 1},
    {"competition_dialog_bg5", Kind::Static, 1},
    {"competition_dialog_bg7", Kind::Static, 1},
    {"BgCheatEventMC", Kind::Static, 1},
    {"pig_pot", Kind::Movie, 2},
    {"pig_pot_boost1", Kind::Movie, 2},
    {"pig_pot_boost2", Kind::Movie, 2},
    {"pig_pot_boost3", Kind::Movie, 2},
    {"pig_pot_boost4", Kind::Movie, 2},
    {"pig_pot_boost5", Kind::Movie, 2},
    {"progress_line_mc3", Kind::Movie, 100},
    {"btn_gray_buy_piggy", Kind::Static, 1},
    {"btn_green_buy_piggy", Kind::Static, 1},
    {"btn_blue_information_mc_el1", Kind::Static, 1},
    {"How_to_play", Kind::Movie, 2},
    {"icon_animation", Kind::Movie, 2},
    {"snail_animation_idle1", Kind::Movie, 2},
    {"snail_animation_happy", Kind::Movie, 2},
    {"present_open_shine_bg1", Kind::Movie, 2},
    {"repeat_effect", Kind::Movie, 2},
    {"gold_chest_animation_mc1", Kind::Movie, 2},
    {"silver_chest_animation_mc1", Kind::Movie, 2},
    {"bronze_chest_animation_mc1", Kind::Movie, 2},
    {"copper_chest_animation_mc1", Kind::Movie, 2},
    {"gold_chest_animation_mc2", Kind::Movie, 2},
    {"silver_chest_animation_mc2", Kind::Movie, 2},
    {"bronze_chest_animation_mc2", Kind::Movie, 2},
    {"copper_chest_animation_mc2", Kind::Movie, 2},
    {"button_cube_new_frame_white_bg1", Kind::Static, 1},
    {"button_cube_new_frame_blue_bg1", Kind::Static, 1},
    {"button_cube_new_frame_orange_bg1", Kind::Static, 1},
    {"button_cube_new_frame_white_bg2", Kind::Static, 1},
    {"button_cube_new_frame_blue_bg2", Kind::Static, 1},
    {"button_cube_new_frame_orange_bg2", Kind::Static, 1},
    {"button_angle_new_frame_blue_bg1", Kind::Static, 1},
    {"button_angle_new_frame_violet_bg1", Kind::Static, 1},
    {"button_angle_new_frame_orange_bg1", Kind::Static, 1},
    {"blue_pulsating_glow_mc1", Kind::Movie, 2},
    {"key_counter_bg_mc", Kind::Static, 1},
    {"key_spend1", Kind::Movie, 2},
    {"play_event_passedMc", Kind::Static, 1},
    {"chest_mc", Kind::Movie, 3},
    {"chest_bronze_open", Kind::Movie, 2},
    {"chest_silver_open", Kind::Movie, 2},
    {"chest_gold_open", Kind::Movie, 2},
    {"santa_complete_animation_new", Kind::Movie, 2},
    {"key_animations", Kind::Movie, 2},
    {"santaEventTimerBack", Kind::Static, 1},
    {"santaEventBlueTimerBack", Kind::Static, 1},
    {"tipsBgMc", Kind::Static, 1}};

// Checked against the menu atlas. shine1 is the one movie here that needs three frames.
const std::vector<SymbolCase> MAIN_MENU_SYMBOLS = {
    {"light_effect", Kind::Static, 1}, {"lamps", Kind::Movie, 2}, {"flags", Kind::Static, 1},
    {"stars", Kind::Movie, 2},         {"santa", Kind::Movie, 2}, {"dear", Kind::Movie, 2},
    {"shine1", Kind::Movie, 3}};

// Checked against the level map atlas. icon_animation is also required from the game library: each
// library is checked by itself, so a name may occur in several of them.
const std::vector<SymbolCase> LEVEL_MAP_SYMBOLS = {{"snow_ground", Kind::Static, 1},
                                                   {"house_basement_l", Kind::Static, 1},
                                                   {"house_basement_r", Kind::Static, 1},
                                                   {"block_1_l", Kind::Static, 1},
                                                   {"block_2_l", Kind::Static, 1},
                                                   {"block_3_l", Kind::Static, 1},
                                                   {"block_4_l", Kind::Static, 1},
                                                   {"block_5_l", Kind::Static, 1},
                                                   {"block_6_l", Kind::Static, 1},
                                                   {"block_7_l", Kind::Static, 1},
                                                   {"block_8_l", Kind::Static, 1},
                                                   {"block_1_r", Kind::Static, 1},
                                                   {"block_2_r", Kind::Static, 1},
                                                   {"block_3_r", Kind::Static, 1},
                                                   {"block_4_r", Kind::Static, 1},
                                                   {"block_5_r", Kind::Static, 1},
                                                   {"block_6_r", Kind::Static, 1},
                                                   {"block_7_r", Kind::Static, 1},
                                                   {"block_8_r", Kind::Static, 1},
                                                   {"santa1", Kind::Movie, 2},
                                                   {"dear4", Kind::Movie, 2},
                                                   {"dear1", Kind::Movie, 2},
                                                   {"santa3", Kind::Movie, 2},
                                                   {"snowman", Kind::Movie, 2},
                                                   {"dear5", Kind::Movie, 2},
                                                   {"snowman3", Kind::Movie, 2},
                                                   {"level_ropes", Kind::Static, 1},
                                                   {"lamps_and_flags", Kind::Movie, 2},
                                                   {"lamp_big", Kind::Static, 1},
                                                   {"icon_counter3", Kind::Static, 1},
                                                   {"icon_counter4", Kind::Static, 1},
                                                   {"icon_animation", Kind::Movie, 2},
                                                   {"icon_wifi_mc1", Kind::Movie, 3},
                                                   {"chest_idle_for_level_map", Kind::Movie, 2},
                                                   {"key_time_line_orange_txt2", Kind::Static, 1},
                                                   {"key_animation2", Kind::Movie, 2},
                                                   {"key_disappear", Kind::Movie, 2},
                                                   {"btn_emerald_bg_chest_all1", Kind::Static, 1},
                                                   {"key_dialog_chest_short_mc1", Kind::Static, 1}};

// All of these are statics, so a symbol exported as a movie fails even if it has a single frame.
const std::vector<SymbolCase> COMPETITION_SYMBOLS = {
    {"icon_base", Kind::Static, 1},          {"bronze_league1_bg1", Kind::Static, 1},
    {"silver_league1_bg1", Kind::Static, 1}, {"gold_league1_bg1", Kind::Static, 1},
    {"bronze_league1_bg2", Kind::Static, 1}, {"silver_league1_bg2", Kind::Static, 1},
    {"gold_league1_bg2", Kind::Static, 1},   {"league_b_bg2", Kind::Static, 1},
    {"league_s_bg2", Kind::Static, 1},       {"league_g_bg2", Kind::Static, 1},
    {"league_b_bg1", Kind::Static, 1},       {"league_s_bg1", Kind::Static, 1},
    {"league_g_bg1", Kind::Static, 1},       {"bronze_prize_step1", Kind::Static, 1},
    {"silver_prize_step1", Kind::Static, 1}, {"gold_prize_step1", Kind::Static, 1},
    {"bronze_prize_step2", Kind::Static, 1}, {"silver_prize_step2", Kind::Static, 1},
    {"gold_prize_step2", Kind::Static, 1}};

// chest_idle_animation1, chest_idle1 and chest_open_animation come up again in the label test
// below, which looks into their timelines.
const std::vector<SymbolCase> LEVEL_UP_SYMBOLS = {{"effect", Kind::Movie, 2},
                                                  {"effect_blue", Kind::Movie, 2},
                                                  {"chest_idle_animation1", Kind::Movie, 2},
                                                  {"key_time_line_orange", Kind::Static, 1},
                                                  {"key_animation2", Kind::Movie, 2},
                                                  {"key_animation", Kind::Movie, 2},
                                                  {"bg_dialog_key_found_c1", Kind::Static, 1},
                                                  {"chest_idle1", Kind::Movie, 2},
                                                  {"key_animation_idle2", Kind::Movie, 2},
                                                  {"chest_open_animation", Kind::Movie, 2}};

// Ties a library to the atlas that its image symbols come from and to the symbols it must define.
struct LibraryCase {
    const char* name;
    // Relative to the assets folder, as there is one library for both scale factors.
    const char* json;
    // Relative to the 4x or 2x folder, as each factor has its own atlas.
    const char* atlasXml;
    // Points to one of the lists above without owning it.
    const std::vector<SymbolCase>* symbols;
};

class Libraries : public testing::TestWithParam<LibraryCase> {};

// Parses the library once and checks it against the atlas of each factor, so a picture missing at
// just one of them is found. The required symbols are then looked up in the facts that the same
// check collects.
TEST_P(Libraries, ReadsBackAndHoldsEveryNamedSymbol) {
    const LibraryCase& c = GetParam();
    fs::path json = ASSETS / c.json;
    // Stops the test, because the parser would throw on a file that is not there.
    ASSERT_TRUE(fs::exists(json)) << json;
    std::ifstream in(json);
    nlohmann::json doc = nlohmann::json::parse(in);
    for (int f : {4, 2}) {
        // Every image symbol needs its region at both scale factors.
        auto atlas = readAtlasRegions(ASSETS / (std::to_string(f) + "x") / c.atlasXml);
        LibraryFacts facts;
        auto problems = checkLibrary(doc, atlas, &facts);
        // Each problem becomes a failure of its own, so one run shows all of them together with
        // the factor they occur at.
        for (const auto& p : problems) {
            ADD_FAILURE() << c.name << " @" << f << "x: " << p;
        }
        for (const auto& s : *c.symbols) {
            // Uses find because operator[] would add an empty entry for a missing symbol, and the
            // failure would then speak of its frames instead of its absence.
            auto it = facts.movies.find(s.name);
            if (it == facts.movies.end()) {
                ADD_FAILURE() << c.name << " lacks " << s.name;
                continue;
            }
            EXPECT_EQ(it->second.isStatic, s.kind == Kind::Static) << s.name;
            EXPECT_GE(it->second.frames, s.minFrames) << s.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Art, Libraries,
    testing::Values(LibraryCase{"game", "game/library.json", "common/common.xml", &GAME_SYMBOLS},
                    LibraryCase{"mainMenu", "mainMenu/library.json", "menu/menu.xml",
                                &MAIN_MENU_SYMBOLS},
                    LibraryCase{"level_map", "level_map/library.json", "levelMap/levelMap.xml",
                                &LEVEL_MAP_SYMBOLS},
                    LibraryCase{"competition", "events/competition/competition.json",
                                "events/competition/competition.xml", &COMPETITION_SYMBOLS},
                    LibraryCase{"levelUp", "events/levelUp/levelUp.json",
                                "events/levelUp/levelUp.xml", &LEVEL_UP_SYMBOLS}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the id of each movie in the game library, statics included, with the region names of
// the common atlas.
TEST(ArtLibraries, GameLibraryMoviesHideNoCommonPicture) {
    // A game-library movie of the same name as a common picture wins every graphic lookup,
    // so a clash would silently replace the picture.
    std::ifstream in(ASSETS / "game/library.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // The 4x atlas is enough here, since AtlasFiles requires the same names at both factors.
    auto atlas = readAtlasRegions(ASSETS / "4x/common/common.xml");
    for (const auto& m : doc["movies"]) {
        EXPECT_FALSE(atlas.count(m["id"].get<std::string>())) << m["id"];
    }
}

// Walks through each key frame of the game library. The two defaults are treated differently:
// tintColor has to be written even when it changes nothing, while an alpha of 1 has to be left
// out.
TEST(ArtLibraries, KeyFramesWriteTheirDefaultsTheWayTheExportToolDoes) {
    std::ifstream in(ASSETS / "game/library.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_TRUE(doc["frameRate"].is_number());
    // An assertion, so that the first group is known to exist before the next line reads it.
    ASSERT_EQ(doc["textureGroups"].size(), 1u);
    EXPECT_EQ(doc["textureGroups"][0]["atlases"][0]["file"], "common.png");
    for (const auto& m : doc["movies"]) {
        for (const auto& l : m["layers"]) {
            for (const auto& kf : l["keyframes"]) {
                ASSERT_TRUE(kf.contains("tintColor")) << m["id"];
                // A missing alpha means fully opaque, so the field is worth writing just for other
                // values. A key frame with alpha 0.5 passes, and one with alpha 1 fails.
                if (kf.contains("alpha")) {
                    EXPECT_NE(kf["alpha"].get<double>(), 1.0) << m["id"];
                }
            }
        }
    }
}

TEST(ArtLibraries, LevelUpChestsCarryTheLabelsTheDialogsWaitFor) {
    std::ifstream in(ASSETS / "events/levelUp/levelUp.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    LibraryFacts facts;
    // The list of problems is dropped, as the Libraries test already reports it. The call is made
    // for the facts it fills in.
    checkLibrary(doc, readAtlasRegions(ASSETS / "4x/events/levelUp/levelUp.xml"), &facts);
    // If the movie is missing, operator[] gives an entry without labels, so the check fails in the
    // same way as for a missing label.
    EXPECT_TRUE(facts.movies["chest_idle1"].labels.count("LUWingsS"));
    EXPECT_TRUE(facts.movies["chest_open_animation"].labels.count("open"));
    // The welcome dialog listens to child 0: the movie that starts the first layer.
    const auto& first = facts.movies["chest_idle_animation1"].firstRefs;
    // Without this and the next check, a missing movie or an empty first layer would lead to
    // reading first[0] from an empty list, or to looking for labels on a symbol that is not
    // defined.
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(facts.movies.count(first[0])) << first[0];
    // The label has to be on the movie inside the first layer. One on chest_idle_animation1 itself
    // would not satisfy this.
    EXPECT_TRUE(facts.movies[first[0]].labels.count("LUWingsS"));
}

// The file field must hold a bare name such as levelUp.png, without the events folder in front of
// it.
TEST(ArtLibraries, EventLibrariesNameTheirAtlasPictureByItsBaseName) {
    for (std::string name : {"competition", "levelUp"}) {
        std::ifstream in(ASSETS / "events" / name / (name + ".json"));
        nlohmann::json doc = nlohmann::json::parse(in);
        EXPECT_EQ(doc["textureGroups"][0]["atlases"][0]["file"], name + ".png");
    }
}

// --- font -----------------------------------------------------------------------------------

std::u32string utf8to32(const std::string& s) {
    // Turns UTF-8 into one value per character, so that each can be compared with a glyph id. The
    // text is expected to be well formed, and no bad byte is reported.
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: below 0x80 is one byte, 110 is two, 1110
        // is three, and what remains counts as four.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // Removes the length bits from the first byte and keeps its share of the character.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Each following byte adds its low six bits: for C3 A4 the value starts as 3, and 3 << 6 |
        // 0x24 gives 0xE4, the letter ä. The size test stops at the end of the text if a character
        // is cut short.
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        }
        out.push_back(cp);
        // Moves on by the whole character. The length is at least 1, so the loop comes to an end.
        i += size_t(len);
    }
    return out;
}

// The parts of the bitmap font file that the tests need: its glyph rectangles by character code
// and its nominal size.
struct Glyphs {
    std::map<char32_t, Region> chars;
    // Stays 0 if the file does not load or states no size, which the first font test rejects.
    int size = 0;
};

// Reads the font description afresh for each test. A file that fails to load is recorded as a
// failure and gives a font without glyphs.
Glyphs readFont() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((ASSETS / "fonts/za_dod_main.xml").c_str()));
    Glyphs g;
    g.size = doc.child("font").child("info").attribute("size").as_int();
    for (auto c : doc.child("font").child("chars").children("char")) {
        // Just the rectangle of the glyph is read. The trim fields of Region have no meaning here
        // and are set to false and 0.
        g.chars[char32_t(c.attribute("id").as_uint())] = Region{c.attribute("x").as_int(),
                                                                c.attribute("y").as_int(),
                                                                c.attribute("width").as_int(),
                                                                c.attribute("height").as_int(),
                                                                false,
                                                                0,
                                                                0,
                                                                0,
                                                                0};
    }
    return g;
}

TEST(ArtFont, HoldsEveryLetterOfTheEightLanguages) {
    Glyphs g = readFont();
    EXPECT_GT(g.size, 0);
    // The letters are written as plain UTF-8, so this source file has to stay in that encoding. A
    // character listed twice does no harm, as each is simply looked up.
    const std::string required =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"-+/%$()"
        "äöüÄÖÜßàâæçéèêëîïôœùûÿÀÂÆÇÉÈÊËÎÏÔŒÙÛŸáíñóúÁÍÑÓÚ¡¿ãõÃÕìòÌÒ"
        "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгґдеєжзиіїйклмнопрстуфхцчшщьюя’ʼ«»“”„–—…";
    for (char32_t c : utf8to32(required)) {
        // The cast makes the stream print the code as a number, so with std::hex a missing ä is
        // reported as U+e4.
        EXPECT_TRUE(g.chars.count(c)) << "no glyph for U+" << std::hex << unsigned(c);
    }
}

// The font's picture is a region of the common atlas, and glyph positions count from the corner of
// that region. They are therefore compared with its width and height, not with its place on the
// page.
TEST(ArtFont, GlyphsLieInsideTheRegionAndHalveExactly) {
    Glyphs g = readFont();
    auto r4 = readRegions(ASSETS / "4x/common/common.xml");
    auto r2 = readRegions(ASSETS / "2x/common/common.xml");
    // Both names are confirmed first, because operator[] below would add a region of zeros for a
    // missing one.
    ASSERT_TRUE(r4.count("za_dod_main"));
    ASSERT_TRUE(r2.count("za_dod_main"));
    const Region& a = r4["za_dod_main"];
    const Region& b = r2["za_dod_main"];
    // Trimming would cut off margins and so shift the picture against the glyph positions, which
    // count from the untrimmed corner.
    EXPECT_FALSE(a.trimmed);
    EXPECT_FALSE(b.trimmed);
    // One font file is compared with both pictures, so the 2x region has to be exactly half of the
    // 4x one: a width of 1000 needs 500.
    EXPECT_EQ(a.w, b.w * 2);
    EXPECT_EQ(a.h, b.h * 2);
    for (const auto& [id, c] : g.chars) {
        // The sum of the remainders is 0 when all four values are even. An odd x such as 15 would
        // fall on 7.5 in the half-size picture.
        EXPECT_EQ(c.x % 2 + c.y % 2 + c.w % 2 + c.h % 2, 0)
            << "odd glyph field U+" << std::hex << unsigned(id);
        // Glyph positions are in 4x pixels, so they are measured against the 4x region.
        EXPECT_LE(c.x + c.w, a.w);
        EXPECT_LE(c.y + c.h, a.h);
    }
}

TEST(ArtFont, CoversEveryTextOfTheLocalizationFile) {
    fs::path loc = ASSETS / "localization.xml";
    if (!fs::exists(loc)) {
        GF_MISSING_ASSET("no localization file in this build");
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(loc.c_str()));
    Glyphs g = readFont();
    // A set, so a character that is missing in many texts is reported once, and the report comes
    // in code order.
    std::set<char32_t> missing;
    for (auto item : doc.child("LocalisedText").children("textItem")) {
        // Each child of a text item is taken as one language's text whatever its name is, so a new
        // language is covered without a change here.
        for (auto lang : item.children()) {
            for (char32_t c : utf8to32(lang.text().as_string())) {
                // Line breaks, tabs and the byte order mark U+FEFF draw nothing, so they need no
                // glyph.
                if (c != U'\n' && c != U'\r' && c != U'\t' && c != 0xFEFF && !g.chars.count(c)) {
                    missing.insert(c);
                }
            }
        }
    }
    for (char32_t c : missing) {
        ADD_FAILURE() << "the font lacks U+" << std::hex << unsigned(c);
    }
}

// --- timeline effects -----------------------------------------------------------------------

TEST(ArtTimelines, EffectDocumentsNameTheirTimelineAndCommonPictures) {
    auto regions = readRegions(ASSETS / "4x/common/common.xml");
    for (std::string name : {"bonus_eff", "hammerStrikeAnimation"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((ASSETS / "timelines" / (name + ".xml")).c_str())) << name;
        // The root element is taken by position, whatever it is called. pugixml skips the XML
        // declaration and comments by default, so the first child is that root.
        pugi::xml_node tl = doc.first_child().child("DOMTimeline");
        // If a node is missing on the way, pugixml returns an empty one and the name reads as "",
        // so the test fails here without a crash.
        EXPECT_EQ(std::string(tl.attribute("name").as_string()), name);
        // Counts key frames over all layers of the document, not the length of the timeline.
        int frames = 0;
        for (auto layer : tl.child("layers").children("DOMLayer")) {
            // Each layer has its own run of key frames, so the expected index starts at 0 again.
            int expect = 0;
            for (auto f : layer.child("frames").children("DOMFrame")) {
                // Key frames must follow each other without a gap or an overlap: after one at
                // index 0 with duration 3, the next has to be at 3.
                EXPECT_EQ(f.attribute("index").as_int(), expect) << name;
                expect += f.attribute("duration").as_int();
                ++frames;
                for (auto s : f.child("elements").children("DOMSymbolInstance")) {
                    // Each symbol placed in the timeline must be a picture of the common atlas
                    // under exactly this name.
                    EXPECT_TRUE(regions.count(s.attribute("libraryItemName").as_string())) << name;
                }
            }
        }
        // A document without layers would pass the loops unchecked, so a minimum number of key
        // frames is required.
        EXPECT_GT(frames, 2) << name;
    }
}

// --- pictures -------------------------------------------------------------------------------

TEST(ArtPictures, LevelBackgroundsExistAtBothFactors) {
    for (int f : {4, 2}) {
        for (const char* b : {"back1", "back2", "back3"}) {
            fs::path p = ASSETS / (std::to_string(f) + "x") / "backs" / (std::string(b) + ".jpg");
            auto [w, h] = jpegSize(p);
            // The height is fixed at 1536 for factor 4 and 768 for factor 2. The width may be
            // larger than 2048 or 1024 but not smaller. A missing picture reads as 0 by 0 and
            // fails both checks.
            EXPECT_EQ(h, 1536 * f / 4) << p;
            EXPECT_GE(w, 2048 * f / 4) << p;
        }
    }
}

TEST(ArtPictures, EveryLaunchPictureHasItsScreenSize) {
    // Width comes first, and all the sizes are landscape. Each pair is both the expected size and
    // part of the file name, so a new picture needs just a new pair.
    const std::pair<int, int> sizes[] = {{960, 640},   {480, 320},   {2732, 2048}, {1334, 750},
                                         {2208, 1242}, {1136, 640},  {2048, 1536}, {1024, 768},
                                         {2388, 1668}, {2436, 1125}, {2224, 1668}};
    for (auto [w, h] : sizes) {
        // The pair 960 and 640 leads to PreImage_960_640.jpg, which must really measure 960 by
        // 640.
        std::string name = "PreImage_" + std::to_string(w) + "_" + std::to_string(h);
        auto got = jpegSize(ASSETS / "preloader" / (name + ".jpg"));
        // jpegSize returns {0, 0} for a missing file or one that is not a JPEG, so this comparison
        // also covers the existence of the picture.
        EXPECT_EQ(got, std::make_pair(w, h)) << name;
    }
}

TEST(ArtPictures, NotificationIconIsAPng) {
    // A file of another format under this name gives {0, 0} and fails, so this checks the format
    // along with the size.
    EXPECT_EQ(pngSize(ASSETS / "notifications/largeIcon.png"), std::make_pair(256, 256));
}

}  // namespace
