// Baking movies into one mesh batch.
#include <gtest/gtest.h>

#include "orrinFramework/display/Free.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/StaticMovie.h"

using namespace zentrope::display;
using namespace zentrope_test;

namespace {
// A movie carrying the flag that lets it be baked, also into another static movie.
json still(const std::string& id, std::vector<json> layers) {
    return movie(id, std::move(layers), {{"isStaticMovie", true}});
}
}  // namespace

TEST(StaticMovie, BakesOnePiecePerShownSymbolPlacedAsTheKeyframesSay) {
    auto lib = build(document({still(
        "panel",
        {layer("back", {keyframe(0, 1, {{"ref", "a"}})}),
         layer("top",
               {keyframe(0, 1,
                         {{"ref", "b"}, {"loc", {30, 40}}, {"scale", {2, 1}}, {"alpha", 0.5}})}),
         layer("static", {keyframe(0, 1)})})}));
    auto m = lib->createStaticMovie("panel");
    EXPECT_EQ(m->name(), "panel");
    EXPECT_TRUE(m->isStatic());
    EXPECT_TRUE(m->batchable());
    // The layer "static" has a key frame without a symbol and adds no piece. The two others add
    // four vertices each, in layer order: a has vertices 0 to 3, b has 4 to 7.
    EXPECT_EQ(m->numPieces(), 2);
    EXPECT_EQ(m->numVertices(), 8);
    // The key frame's pivot (0, 0) replaces b's own origin; stretched twice as wide, b spans
    // 30..70 x 40..50.
    auto bounds = m->getBounds(m.get());
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.right(), 70);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 50);
    // 0.5 of 255 is 127.5, rounded up to 128. Applied twice, the alpha would come out near 64.
    EXPECT_EQ(m->vertices()[4].a, 128);  // the key frame's alpha, applied once
    EXPECT_EQ(m->vertices()[0].a, 255);
}

// The two key frames lie on different frames and a playing movie would show them in turn. A batch
// has no time, so both end up in it.
TEST(StaticMovie, EveryKeyframeOfALayerIsBaked) {
    auto lib = build(document({still(
        "two", {layer("l", {keyframe(0, 1, {{"ref", "a"}}), keyframe(1, 1, {{"ref", "c"}})})})}));
    EXPECT_EQ(lib->createStaticMovie("two")->numPieces(), 2);
}

TEST(StaticMovie, MultipliersTintTheBakedImage) {
    auto lib = build(document(
        {still("red", {layer("l", {keyframe(0, 1, {{"ref", "a"}, {"redMultipler", 0.5}})})}),
         still("hash", {layer("l", {keyframe(0, 1, {{"ref", "a"}, {"tintColor", "#102030"}})})})}));
    auto red = lib->createStaticMovie("red");
    // Half of 255 is 127.5, cut to 127 or 0x7F in the red channel; green and blue stay full.
    EXPECT_EQ(red->vertexColor(0), 0x7FFFFFu);
    EXPECT_EQ(lib->createStaticMovie("hash")->vertexColor(0), 0x102030u);
}

TEST(StaticMovie, NestedStaticMoviesAreBakedPlainMoviesLeaveNoTrace) {
    auto lib = build(document(
        {still("inner", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})}),
         movie("anim", {layer("l", {keyframe(0, 2, {{"ref", "a"}})})}),
         still("outer",
               {layer("n", {keyframe(0, 1,
                                     {{"ref", "inner"}, {"loc", {10, 0}}, {"greenMultipler", 0}})}),
                layer("m", {keyframe(0, 1, {{"ref", "anim"}})})})}));
    auto outer = lib->createStaticMovie("outer");
    // Only the image inside "inner" arrives. The ordinary movie "anim" adds neither a piece nor
    // vertices.
    EXPECT_EQ(outer->numPieces(), 1);
    EXPECT_EQ(outer->numVertices(), 4);
    // The nested image takes on the placement and the colour of the key frame that shows "inner":
    // moved by 10, with its green multiplied by 0.
    EXPECT_DOUBLE_EQ(outer->getBounds(outer.get()).x, 10);
    EXPECT_EQ(outer->vertexColor(0), 0xFF00FFu);
    EXPECT_FALSE(outer->texture()->isDisposed());
}

TEST(StaticMovie, PiecesTheBatchCannotTakeAreLeftOut) {
    // "far" lies on another picture: one batch draws from one texture only.
    auto atlas = whiteAtlas();
    auto other = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(16, 16, 0xFFFFFF));
    json doc = document({still("mixed", {layer("l1", {keyframe(0, 1, {{"ref", "a"}})}),
                                         layer("l2", {keyframe(0, 1, {{"ref", "far"}})}),
                                         layer("l3", {keyframe(0, 1, {{"ref", "b"}})})})});
    doc["textureGroups"][0]["atlases"][0]["textures"].push_back(texture("far"));
    // The region has to exist here too, because a library whose image has no region is refused
    // when it is loaded.
    atlas->addRegion("far", {0, 0, 4, 4});
    auto lib = LibraryLoaderSeparetly::loadLibrary(&doc, atlas)->library();
    // Swap the creator's picture by building "far" from the other atlas.
    json farDoc = document({});
    // The list of textures is replaced, not extended, so the second atlas needs a region for "far"
    // alone.
    farDoc["textureGroups"][0]["atlases"][0]["textures"] = {texture("far")};
    other->addRegion("far", {0, 0, 4, 4});
    auto farLib = LibraryLoaderSeparetly::loadLibrary(&farDoc, other)->library();
    // An empty mold gives a batch without pieces, which the lines below fill by hand.
    auto batch = StaticMovie::create(std::make_shared<zentrope::mold::MovieMold>(), 1, *lib);
    EXPECT_EQ(batch->numPieces(), 0);
    batch->addMesh(*lib->createImage("a"));
    // Placed between two images that fit, so the count also shows that the batch goes on taking
    // pieces after a skipped one.
    batch->addMesh(*farLib->createImage("far"));  // skipped, no error
    batch->addMesh(*lib->createImage("b"));
    EXPECT_EQ(batch->numPieces(), 2);
    EXPECT_EQ(batch->numVertices(), 8);
}

TEST(StaticMovie, IsInertOnAClockAndTakesNoChildren) {
    auto lib = build(document({still("p", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})})}));
    auto m = lib->createStaticMovie("p");
    auto before = m->vertices().size();
    // The refusal shows as a null result, not as an exception.
    EXPECT_EQ(m->addChild(lib->createImage("b")), nullptr);
    platform::tween::Juggler clock;
    // A batch can be handed to a clock like a playing movie; a full second changes none of its
    // geometry.
    clock.add(m);
    clock.advanceTime(1.0);
    EXPECT_EQ(m->vertices().size(), before);
}

TEST(StaticMovie, DisposalReleasesOnlyItsOwnRegion) {
    auto atlas = whiteAtlas();
    json doc = document({still("p", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})})});
    auto lib = LibraryLoaderSeparetly::loadLibrary(&doc, atlas)->library();
    auto m = lib->createStaticMovie("p");
    // Fetched before the batch is freed, so that its state can still be asked for afterwards.
    auto texture = m->texture();
    EXPECT_EQ(orrinFramework::display::free(m), nullptr);
    EXPECT_TRUE(m->isDisposed());
    EXPECT_TRUE(texture->isDisposed());
    // The batch's texture is its own and goes with it. The atlas's picture and the library's image
    // texture are shared with other objects and have to outlive it.
    EXPECT_FALSE(atlas->texture()->isDisposed());
    EXPECT_FALSE(lib->getImageTexture("a")->isDisposed());
    // A second batch of the same symbol must get a live texture, not the one disposed above.
    auto again = lib->createStaticMovie("p");
    EXPECT_FALSE(again->texture()->isDisposed());
    EXPECT_EQ(again->numVertices(), 4);
}
