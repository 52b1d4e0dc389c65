// The standard disposal of display objects and the safe mesh batch.
#include <gtest/gtest.h>

#include "orrinFramework/display/Free.h"
#include "orrinFramework/display/MeshBatchSafe.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

using orrinFramework::display::free;
using orrinFramework::display::MeshBatchSafe;
using namespace zentrope_test;

namespace {
// Each call makes a new 4 x 4 region of the given picture, so images can have separate textures
// that still share one picture.
std::shared_ptr<platform::display::Image> imageOn(
    const std::shared_ptr<platform::display::Texture>& picture) {
    return platform::display::Image::create(
        platform::display::Texture::fromTexture(picture, platform::display::Rectangle{0, 0, 4, 4}));
}
}  // namespace

TEST(Free, NullGivesNull) {
    EXPECT_EQ(free(nullptr), nullptr);
}

TEST(Free, AMovieIsStoppedItsListenersFreedAndItIsDisposed) {
    auto lib = build(document({movie("m", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})})}));
    auto m = lib->createMovie("m");
    auto parent = platform::display::Sprite::create();
    parent->addChild(m);
    auto labels = m->labelPassed();
    int heard = 0;
    labels->addListener([&] { ++heard; });
    m->removeCompleteEvent();  // as a factory does when nobody listens
    // Shows the intended use: free returns null, so assigning its result clears the field in the
    // same step. The second reference m keeps the object alive so that its state can be checked
    // afterwards.
    std::shared_ptr<platform::display::DisplayObject> field = m;
    field = free(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_TRUE(m->isDisposed());
    EXPECT_EQ(m->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(m->numChildren(), 0);
    // The event object outlives the movie through this reference, and dispatching it shows that
    // the listener was really taken off.
    labels->dispatch();
    EXPECT_EQ(heard, 0);
}

TEST(Free, APlainBatchIsEmptiedAndItsTextureReleased) {
    auto picture = platform::display::Texture::fromColor(16, 16, 0xFFFFFF);
    auto batch = MeshBatchSafe::create();
    batch->addMesh(*imageOn(picture));
    // Fetched beforehand, so the texture can still be checked once the batch has been emptied.
    auto texture = batch->texture();
    free(batch);
    EXPECT_TRUE(batch->isEmpty());
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_TRUE(batch->isDisposed());
    EXPECT_FALSE(picture->isDisposed());  // a region goes, its picture stays

    // The ordinary mesh batch gets the same treatment; the rule does not depend on the
    // MeshBatchSafe subclass.
    auto plain = platform::display::MeshBatch::create();
    plain->addMesh(*imageOn(picture));
    auto plainTexture = plain->texture();
    free(plain);
    EXPECT_TRUE(plainTexture->isDisposed());
    EXPECT_TRUE(plain->isDisposed());
}

TEST(Free, AStaticMovieIsRemovedAndDisposedByItsOwnRules) {
    // The isStaticMovie flag in the document is what lets createStaticMovie build this symbol.
    auto lib = build(document(
        {movie("s", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})}, {{"isStaticMovie", true}})}));
    auto s = lib->createStaticMovie("s");
    auto parent = platform::display::Sprite::create();
    parent->addChild(s);
    auto texture = s->texture();
    EXPECT_EQ(free(s), nullptr);
    EXPECT_TRUE(s->isDisposed());
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_TRUE(texture->isDisposed());
}

TEST(Free, AContainerIsDisposedDeepestFirst) {
    // Logs its name at the first disposal only, as the isDisposed check skips repeated calls. A
    // "+" is added if children are still attached at that moment.
    struct Recorder : platform::display::Sprite {
        std::vector<std::string>* log;
        explicit Recorder(std::vector<std::string>* l) : log(l) {}
        void dispose() override {
            if (!isDisposed())
                log->push_back(name() + (numChildren() ? "+" : ""));
            Sprite::dispose();
        }
    };
    std::vector<std::string> log;
    auto root = std::make_shared<Recorder>(&log);
    root->setName("root");
    auto mid = std::make_shared<Recorder>(&log);
    mid->setName("mid");
    auto leaf = std::make_shared<Recorder>(&log);
    leaf->setName("leaf");
    auto sibling = std::make_shared<Recorder>(&log);
    sibling->setName("sibling");
    mid->addChild(leaf);
    root->addChild(mid);
    root->addChild(sibling);
    free(root);
    // Children go from last to first, and each one's own children before itself: sibling, then
    // leaf, mid and root. No name carries a "+", so every container was already empty when it was
    // disposed.
    EXPECT_EQ(log, (std::vector<std::string>{"sibling", "leaf", "mid", "root"}));
    EXPECT_EQ(root->numChildren(), 0);
}

// A batch holds meshes of one picture. A mesh from another is refused with an exception that names
// the batch, and the content collected so far stays usable.
TEST(MeshBatchSafe, RefusesWhatItCannotTakeAndKeepsWhatItHad) {
    auto one = platform::display::Texture::fromColor(16, 16, 0xFFFFFF);
    auto two = platform::display::Texture::fromColor(16, 16, 0xFFFFFF);
    auto batch = MeshBatchSafe::create();
    batch->addMesh(*imageOn(one));
    try {
        batch->addMesh(*imageOn(two));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // A batch without a name appears as "null" directly after the word MeshBatch; the exact
        // text is part of the check.
        EXPECT_STREQ(e.what(), "OrrinAPI Platform Error (MeshBatchSafe): MeshBatchnull is full");
    }
    batch->setName("avatars");
    try {
        batch->addMesh(*imageOn(two));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OrrinAPI Platform Error (MeshBatchSafe): MeshBatchavatars is full");
    }
    // Still the four vertices of the first image, so neither refused call added anything.
    EXPECT_EQ(batch->numVertices(), 4);
    // This image has a new region object, yet it is accepted because the picture underneath is the
    // same.
    batch->addMesh(*imageOn(one));
    EXPECT_EQ(batch->numVertices(), 8);
}

// The batch still holds a mesh at the first call, so the second one meets an object whose content
// has already been released.
TEST(MeshBatchSafe, DisposingTwiceIsHarmless) {
    auto picture = platform::display::Texture::fromColor(16, 16, 0xFFFFFF);
    auto batch = MeshBatchSafe::create();
    batch->addMesh(*imageOn(picture));
    batch->dispose();
    EXPECT_NO_THROW(batch->dispose());
    EXPECT_TRUE(batch->isDisposed());
}
