/*
 * Checks which movies a MoviePlayer counts and advances as sprites come and go below its root. The
 * fixture builds a fresh library, root and player for each test, which then changes the tree
 * through addChild() and removeFromParent() and reads size() and frame().
 */
#include "zentrope/zip/MoviePlayer.h"

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/Movie.h"

using namespace zentrope_test;
using platform::display::Sprite;
using zentrope::display::Movie;
using zentrope::zip::MoviePlayer;

namespace {

class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An outer instance holds an m8 instance of its own, which the nesting test relies on.
        lib = build(document({movie("m8", {layer("l", {keyframe(0, 8, {{"ref", "a"}})})}),
                              movie("outer", {layer("l", {keyframe(0, 8, {{"ref", "m8"}})})})},
                             4));
        root = Sprite::create();
        // The root is still empty here, so the player meets the tests' movies as later additions.
        player = std::make_unique<MoviePlayer>(root);
    }
    std::shared_ptr<zentrope::display::LibraryZentrope> lib;
    std::shared_ptr<Sprite> root;
    std::unique_ptr<MoviePlayer> player;
};

}  // namespace

TEST_F(MoviePlayerTest, MoviesAddedUnderTheRootAreAdvanced) {
    auto a = lib->createMovie("m8");
    auto holder = Sprite::create();
    auto b = lib->createMovie("m8");
    holder->addChild(b);
    root->addChild(a);
    root->addChild(holder);  // found inside a plain container
    EXPECT_EQ(player->size(), 2u);
    player->advanceTime(0.25);  // one frame at 4 frames a second
    EXPECT_EQ(a->frame(), 1);
    EXPECT_EQ(b->frame(), 1);
    root->addChild(a);  // added again: still one node
    EXPECT_EQ(player->size(), 2u);
}

TEST_F(MoviePlayerTest, RemovedMoviesLeaveTheList) {
    auto a = lib->createMovie("m8");
    auto b = lib->createMovie("m8");
    root->addChild(a);
    root->addChild(b);
    a->removeFromParent();
    EXPECT_EQ(player->size(), 1u);
    player->advanceTime(0.25);
    // Detached before the step, so it stays at frame 0, while b moves 0.25 x 4 = 1 frame.
    EXPECT_EQ(a->frame(), 0);
    EXPECT_EQ(b->frame(), 1);
    // Movies of another player's root are not this player's to remove.
    auto otherRoot = Sprite::create();
    MoviePlayer other(otherRoot);
    otherRoot->addChild(a);
    root->addChild(b);  // re-parent within the root
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(player->size(), 1u);
}

TEST_F(MoviePlayerTest, NestedMoviesAreLeftToTheirParents) {
    auto outer = lib->createMovie("outer");
    root->addChild(outer);
    // Counting the inner m8 as well would give 2.
    EXPECT_EQ(player->size(), 1u) << "only the outer movie";
}

TEST_F(MoviePlayerTest, DisposeStopsListeningAndFreesTheMovies) {
    auto a = lib->createMovie("m8");
    root->addChild(a);
    player->dispose();
    player->dispose();
    EXPECT_EQ(player->size(), 0u);
    root->addChild(lib->createMovie("m8"));
    EXPECT_EQ(player->size(), 0u);
    // The movie holds no node any more: a new player takes it.
    MoviePlayer next(root);
    a->removeFromParent();
    root->addChild(a);
    // The m8 added after dispose() is still under the root but came before next existed, so only
    // the movie added again counts.
    EXPECT_EQ(next.size(), 1u);
}
