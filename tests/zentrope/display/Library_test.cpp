// Building libraries from a document and an atlas, and creating their symbols.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/Image.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/LibraryImpl.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/SampleMovie.h"
#include "zentrope/display/StaticMovie.h"
#include "zentrope/mold/ZentropeError.h"

using namespace zentrope::display;
using namespace zentrope_test;
using zentrope::mold::ZentropeError;

namespace {

// Builds libraries from small documents over a white atlas and asks them for their symbols. The
// document made here holds one symbol of each movie kind, anim, still and sample, next to the
// images a, b and c that document() adds, and many of the tests start from it. Loading matches the
// listed images with the atlas; the refs of key frames are followed later, when a movie is
// created. Errors arrive as ZentropeError, and the tests compare its text through errorOf.
json kinds() {
    return document(
        {movie("anim", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})}),
         movie("still", {layer("l", {keyframe(0, 1, {{"ref", "b"}})})}, {{"isStaticMovie", true}}),
         movie("sample", {layer("animObj", {keyframe(0, 2, {{"ref", "a"}})})},
               {{"isSampleMovie", true}})});
}

// Gives a fixed text when nothing was thrown, so a missing error shows as a failed comparison.
// Exceptions of another type pass through and fail the test.
template <class F>
std::string errorOf(F f) {
    try {
        f();
    } catch (const ZentropeError& e) {
        return e.what();
    }
    return "(no error)";
}

// Lets the tests compare symbol lists without depending on the order in which the library gives
// them.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(LibraryLoader, HandsTheLibraryToItsListenerBeforeReturning) {
    json doc = kinds();
    std::shared_ptr<LibraryZentrope> seen;
    LibraryLoaderSeparetly* sender = nullptr;
    auto front = LibraryLoaderSeparetly::loadLibrary(
        &doc, whiteAtlas(), 1,
        [&](const orrinFramework::util::EventSender::Sender& s,
            const orrinFramework::util::EventSender::Argument& a) {
            // The sender is the loader itself, the object that loadLibrary returns; the library
            // travels in the argument and is unpacked by libraryOf.
            sender = s.as<LibraryLoaderSeparetly>();
            seen = LibraryLoaderSeparetly::libraryOf(a);
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen, front->library());
    EXPECT_EQ(sender, front.get());
}

TEST(LibraryLoader, WithoutADocumentFails) {
    EXPECT_EQ(errorOf([] { LibraryLoaderSeparetly::loadLibrary(nullptr, whiteAtlas()); }),
              "library.json no have library");
    // A default json holds the JSON value null, which is refused with the same message as a null
    // pointer.
    json null;
    EXPECT_EQ(errorOf([&] { LibraryLoaderSeparetly::loadLibrary(&null, whiteAtlas()); }),
              "library.json no have library");
}

TEST(LibraryLoader, AnImageTheAtlasLacksFailsTheWholeBuild) {
    json doc = kinds();
    // whiteAtlas has no region of this name.
    doc["textureGroups"][0]["atlases"][0]["textures"].push_back(texture("missing"));
    bool handedOut = false;
    EXPECT_EQ(errorOf([&] {
                  LibraryLoaderSeparetly::loadLibrary(&doc, whiteAtlas(), 1,
                                                      [&] { handedOut = true; });
              }),
              "missing no have texture");
    // The error comes before the listener is called, so no half-built library gets out.
    EXPECT_FALSE(handedOut);
}

TEST(LibraryLoader, PivotsOfAnAt2xAtlasAreHalved) {
    auto plain = build(document({}, 4, "sheet.png"));
    // The atlas and b's origin of 5, 5 are the same in both documents; the @2x in the file name is
    // what halves the pivots.
    auto at2 = build(document({}, 4, "sheets/sheet@2x.png"));
    EXPECT_DOUBLE_EQ(plain->createImage("b")->pivotX(), 5);
    EXPECT_DOUBLE_EQ(plain->createImage("b")->pivotY(), 5);
    EXPECT_DOUBLE_EQ(at2->createImage("b")->pivotX(), 2.5);
    EXPECT_DOUBLE_EQ(at2->createImage("b")->pivotY(), 2.5);
}

TEST(LibraryLoader, NoTextureGroupMeansNoImages) {
    json doc = kinds();
    doc["textureGroups"] = json::array();
    doc["movies"] = json::array();
    // The atlas still has the regions a, b and c, so images come from the document's texture list
    // and not from the atlas.
    auto lib = build(doc);
    EXPECT_TRUE(lib->imageSymbols().empty());
}

TEST(Library, KindsAreToldApart) {
    auto lib = build(kinds());
    EXPECT_EQ(sorted(lib->movieSymbols()), std::vector<std::string>{"anim"});
    EXPECT_EQ(sorted(lib->imageSymbols()), (std::vector<std::string>{"a", "b", "c"}));
    // The cast is unchecked and relies on build() giving a LibraryImpl.
    EXPECT_EQ(static_cast<LibraryImpl&>(*lib).staticMovieSymbols(),
              std::vector<std::string>{"still"});
    // An animation means an ordinary movie here: the static movie, the sample movie and the image
    // below are not counted.
    EXPECT_TRUE(lib->containsAnimation("anim"));
    EXPECT_FALSE(lib->containsAnimation("still"));
    EXPECT_FALSE(lib->containsAnimation("sample"));
    EXPECT_FALSE(lib->containsAnimation("a"));
    EXPECT_TRUE(lib->containsStaticMovie("still"));
    EXPECT_FALSE(lib->containsStaticMovie("anim"));
    EXPECT_NE(lib->createMovie("anim"), nullptr);
    EXPECT_NE(lib->createStaticMovie("still"), nullptr);
    EXPECT_NE(lib->createSampleMovie("sample"), nullptr);
    EXPECT_NE(dynamic_cast<platform::display::Image*>(lib->createDisplayObject("a").get()),
              nullptr);
}

TEST(Library, WrongKindsAndUnknownIdsFail) {
    auto lib = build(kinds());
    // An id of the wrong kind and an unknown id give different messages. createMovie("nope")
    // reports the missing id and not the kind, so the lookup comes before the kind check.
    EXPECT_EQ(errorOf([&] { lib->createImage("anim"); }), "anim is not an Image");
    EXPECT_EQ(errorOf([&] { lib->createImage("still"); }), "still is not an Image");
    EXPECT_EQ(errorOf([&] { lib->getImageTexture("sample"); }), "sample is not an Image");
    EXPECT_EQ(errorOf([&] { lib->createMovie("still"); }), "still is not a Movie");
    EXPECT_EQ(errorOf([&] { lib->createMovie("sample"); }), "sample is not a Movie");
    EXPECT_EQ(errorOf([&] { lib->createStaticMovie("anim"); }), "anim is not a StaticMovie");
    EXPECT_EQ(errorOf([&] { lib->createSampleMovie("a"); }), "a is not a SampleMovie");
    EXPECT_EQ(errorOf([&] { lib->createDisplayObject("nope"); }), "No such id 'nope'");
    EXPECT_EQ(errorOf([&] { lib->createMovie("nope"); }), "No such id 'nope'");
}

TEST(Library, AKeyframeRefTheLibraryLacksFailsTheMovie) {
    // This build succeeds although nothing is called ghost; the ref is followed when the movie is
    // created.
    auto lib = build(document({movie("m", {layer("l", {keyframe(0, 1, {{"ref", "ghost"}})})})}));
    EXPECT_EQ(errorOf([&] { lib->createMovie("m"); }), "No such id 'ghost'");
}

TEST(Library, ImagesAreWhiteUntouchableAndNamed) {
    auto lib = build(kinds());
    auto image = lib->createImage("b");
    EXPECT_EQ(image->name(), "b");
    EXPECT_FALSE(image->touchable());
    EXPECT_EQ(image->color(), 0xFFFFFFu);
    // The width comes from the atlas region, 20 wide for b, and not from the rect in the document,
    // which says 10.
    EXPECT_DOUBLE_EQ(image->width(), 20);
    // Each image has a region of its own on the shared picture.
    auto other = lib->createImage("b");
    EXPECT_NE(image->texture(), other->texture());
    EXPECT_EQ(image->texture()->root(), lib->getImageTexture("b")->root());
    // Disposing one image's region has to leave the other image and the library's own texture
    // usable, though they share a root.
    image->texture()->dispose();
    EXPECT_FALSE(other->texture()->isDisposed());
    EXPECT_FALSE(lib->getImageTexture("b")->isDisposed());
}

TEST(Library, MoviesOfOneIdAreIndependentAndShareLabels) {
    auto lib = build(kinds());
    auto m1 = lib->createMovie("anim");
    auto m2 = lib->createMovie("anim");
    ASSERT_NE(m1, m2);
    // The frame is kept per movie, so m2 stays at 0. The symbol has four frames, which puts the
    // last label at 3 in both.
    m1->goTo(2);
    EXPECT_EQ(m1->frame(), 2);
    EXPECT_EQ(m2->frame(), 0);
    EXPECT_EQ(m1->getFrameForLabel(Movie::LAST_FRAME), 3);
    EXPECT_EQ(m2->getFrameForLabel(Movie::LAST_FRAME), 3);
}

TEST(Library, AMovieIdReplacesAnImageOfThatName) {
    // Movies and images share one set of ids and the movie wins. The key frame shows b, as the id
    // a now stands for the movie.
    auto lib = build(document({movie("a", {layer("l", {keyframe(0, 1, {{"ref", "b"}})})})}));
    EXPECT_TRUE(lib->containsAnimation("a"));
    EXPECT_EQ(errorOf([&] { lib->createImage("a"); }), "a is not an Image");
}

TEST(Library, DisposedLibraryRefusesEverythingButItsFlag) {
    json doc = kinds();
    doc["isNamespaced"] = true;
    auto atlas = whiteAtlas();
    auto lib = LibraryLoaderSeparetly::loadLibrary(&doc, atlas)->library();
    lib->dispose();
    const std::string disposed = "This LibraryZentrope has been disposed";
    EXPECT_EQ(errorOf([&] { lib->createMovie("anim"); }), disposed);
    EXPECT_EQ(errorOf([&] { lib->containsAnimation("anim"); }), disposed);
    EXPECT_EQ(errorOf([&] { lib->movieSymbols(); }), disposed);
    // A second dispose() is refused like the other calls, so the owner has to call it once.
    EXPECT_EQ(errorOf([&] { lib->dispose(); }), disposed);
    EXPECT_TRUE(lib->isNamespaced());
    // The caller's atlas is not the library's to release.
    EXPECT_FALSE(atlas->texture()->isDisposed());
}
