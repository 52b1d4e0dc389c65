/*
 * Turns timeline XML into animation records. The constructor runs both built-in documents through
 * parse() and appends the results to the save store's list. parse() makes one ObjectData for each
 * layer and one FrameData for each key frame, splitting the frame's matrix into position, two
 * scales and two skew angles. It relies on pugixml's null nodes: a lookup below a missing element
 * yields the default instead of failing, so only unreadable text or a missing DOMTimeline gives
 * null.
 */
#include "project/app/AnimationData.h"

#include <cmath>
#include <string>

#include <pugixml.hpp>

#include "platform/core/Log.h"
#include "project/app/customAnimation/CustomAnimation.h"
#include "project/data/AppData.h"

namespace project::app {

using customAnimation::CustomAnimation;
using customAnimation::FrameData;
using customAnimation::ObjectData;

namespace {
// The angle of (x, y) in (-pi, pi]: atan2 gives -pi for a negative zero y.
double angleOf(double y, double x) {
    // The negative zero comes from the skewX call, which passes -c: with c = 0 and d = -1 this is
    // atan2(-0.0, -1) = -pi, turned into pi below. skewY with b = 0 and a = -1 gives pi directly,
    // so a half turn reads the same on both axes.
    const double r = std::atan2(y, x);
    return r <= -M_PI ? M_PI : r;
}
}  // namespace

// Frames 0-12: the glow blooms from half to three quarters of its size; 12-25 it fades out;
// invisible to 59. The second layer takes over from frame 11 and holds the glow. Each picture
// is placed by its top-left corner, so the offsets keep the glow centred on the tile.
const char* const AnimationData::BONUS_EFFECT_XML = R"XML(<?xml version="1.0" encoding="utf-8"?>
<data>
  <DOMTimeline name="bonus_eff">
    <layers>
      <DOMLayer name="bloom" color="#FFD46B">
        <frames>
          <DOMFrame index="0" duration="12" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.5" d="0.5" tx="-32" ty="-32"/></matrix>
                <transformationPoint><Point x="64" y="64"/></transformationPoint>
                <color><Color alphaMultiplier="0.9"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="12" duration="13" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.75" d="0.75" tx="-48" ty="-48"/></matrix>
                <transformationPoint><Point x="64" y="64"/></transformationPoint>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="25" duration="34" keyMode="9728">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.78" d="0.78" tx="-49.92" ty="-49.92"/></matrix>
                <color><Color alphaMultiplier="0"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="59" keyMode="9728">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.78" d="0.78" tx="-49.92" ty="-49.92"/></matrix>
                <color><Color alphaMultiplier="0"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
        </frames>
      </DOMLayer>
      <DOMLayer name="steady" color="#9FE2FF">
        <frames>
          <DOMFrame index="0" duration="11" keyMode="9728">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.7" d="0.7" tx="-44.8" ty="-44.8"/></matrix>
                <color><Color alphaMultiplier="0"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="11" duration="48" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.7" d="0.7" tx="-44.8" ty="-44.8"/></matrix>
                <color><Color alphaMultiplier="0.8"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="59" keyMode="9728">
            <elements>
              <DOMSymbolInstance libraryItemName="b_el1">
                <matrix><Matrix a="0.72" d="0.72" tx="-46.08" ty="-46.08"/></matrix>
                <color><Color alphaMultiplier="0.8"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
        </frames>
      </DOMLayer>
    </layers>
  </DOMTimeline>
</data>
)XML";

// Seven key frames, each starting where the one before ends: 0 + 7 = 7, 7 + 17 = 24, and so on to
// 35 + 18 = 53. The hammer starts turned, small and faint (scale about 0.73, alpha about 0.22), is
// upright and opaque at 24 with scale about 0.97, shrinks to about 0.73 by 33, tilts the other way
// at 35, and ends in the pose of frame 7 with alpha 0. Nothing checks that index and duration
// agree, so moving a key frame means changing the duration before it too.
const char* const AnimationData::HAMMER_STRIKE_ANIMATION_XML =
    R"XML(<?xml version="1.0" encoding="utf-8"?>
<data>
  <DOMTimeline name="hammerStrikeAnimation">
    <layers>
      <DOMLayer name="hammer" color="#C0C0C0">
        <frames>
          <DOMFrame index="0" duration="7" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.273422241210938" b="-0.674041748046875" c="0.674041748046875" d="0.273422241210938" tx="255.05" ty="610.75"/></matrix>
                <color><Color alphaMultiplier="0.21875"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="7" duration="17" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.680145263671875" b="-0.686203002929688" c="0.686203002929688" d="0.680145263671875" tx="127.2" ty="427.7"/></matrix>
                <color><Color alphaMultiplier="0.859375"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="24" duration="4" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.972488403320313" d="0.972488403320313" tx="-98.4" ty="-97.3"/></matrix>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="28" duration="5" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.853485107421875" d="0.829177856445313" tx="-94.8" ty="-88.05"/></matrix>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="33" duration="2" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.727401733398438" d="0.727401733398438" tx="-83.35" ty="-76.3"/></matrix>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="35" duration="18" tweenType="motion" keyMode="22017">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.745193481445313" b="0.313674926757813" c="-0.290496826171875" d="0.69012451171875" tx="-18.15" ty="-82"/></matrix>
                <color><Color alphaMultiplier="0.859375"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
          <DOMFrame index="53" keyMode="9728">
            <elements>
              <DOMSymbolInstance libraryItemName="hammerStrike">
                <matrix><Matrix a="0.680145263671875" b="-0.686203002929688" c="0.686203002929688" d="0.680145263671875" tx="127.2" ty="427.7"/></matrix>
                <color><Color alphaMultiplier="0"/></color>
              </DOMSymbolInstance>
            </elements>
          </DOMFrame>
        </frames>
      </DOMLayer>
    </layers>
  </DOMTimeline>
</data>
)XML";

AnimationData::AnimationData(data::AppData& appData) {
    // The results are appended in this order, the glow before the hammer. A document that fails is
    // logged and leaves no placeholder, so the one after it moves up a place.
    for (const char* doc : {BONUS_EFFECT_XML, HAMMER_STRIKE_ANIMATION_XML}) {
        if (auto animation = parse(doc))
            appData.animations.push_back(std::move(animation));
        else
            platform::core::Log::error("AnimationData", "a built-in timeline did not parse");
    }
}

std::shared_ptr<CustomAnimation> AnimationData::parse(std::string_view xml) {
    pugi::xml_document doc;
    // The length is passed along, so the view needs no terminating zero. Empty or malformed text
    // fails here.
    if (!doc.load_buffer(xml.data(), xml.size()))
        return nullptr;
    // The root element may have any name, and only its first DOMTimeline is read.
    pugi::xml_node timeline = doc.document_element().child("DOMTimeline");
    if (!timeline)
        return nullptr;
    auto animation = std::make_shared<CustomAnimation>();
    animation->name = timeline.attribute("name").as_string();
    // A timeline without layers runs no loop and still returns a named record with empty
    // objectData, so a non-null result doesn't promise anything to draw.
    for (pugi::xml_node layer : timeline.child("layers").children("DOMLayer")) {
        ObjectData object;
        // This name survives only in a layer without key frames, as each frame overwrites it
        // below: the layer "bloom" ends up as "b_el1".
        object.name = layer.attribute("name").as_string();
        for (pugi::xml_node frame : layer.child("frames").children("DOMFrame")) {
            // Only the first symbol of a key frame is read. Without one the frame is still
            // recorded, with the identity matrix and alpha 1.
            pugi::xml_node symbol = frame.child("elements").child("DOMSymbolInstance");
            // The last key frame's texture wins; one without a symbol leaves "".
            object.name = symbol ? symbol.attribute("libraryItemName").as_string() : "";
            // tweenType, keyMode and transformationPoint are not copied, so editing them in the
            // documents changes nothing in the record.
            FrameData f;
            f.index = frame.attribute("index").as_int(0);
            // The closing key frames, 59 in the glow and 53 in the hammer, give no duration and so
            // get 0.
            f.duration = frame.attribute("duration").as_int(0);
            pugi::xml_node m = symbol.child("matrix").child("Matrix");
            // The defaults form the identity matrix, so the documents can leave out b and c
            // wherever a picture is not turned.
            const double a = m.attribute("a").as_double(1);
            const double b = m.attribute("b").as_double(0);
            const double c = m.attribute("c").as_double(0);
            const double d = m.attribute("d").as_double(1);
            // Only the offsets are lengths in design units and need adapting; a to d are ratios
            // and are used as they are.
            f.x = adaptSize(m.attribute("tx").as_double(0));
            f.y = adaptSize(m.attribute("ty").as_double(0));
            pugi::xml_node color = symbol.child("color").child("Color");
            // Alpha is not carried over from the frame before: the bloom layer has 0.9 at frame 0
            // and no color at frame 12, which therefore reads as fully opaque 1.0.
            f.alpha = color ? color.attribute("alphaMultiplier").as_double(1) : 1.0;
            // Each scale is the length of one matrix column, (a, b) or (c, d). For the hammer's
            // frame 35 that is about 0.81 across and 0.75 down. A length is never negative, so a
            // mirrored axis shows up in its angle instead: a = -1, b = 0 gives scaleX 1 and skewY
            // pi.
            f.scaleX = std::sqrt(a * a + b * b);
            f.scaleY = std::sqrt(c * c + d * d);
            // A plain rotation by t has a = cos t, b = sin t, c = -sin t and d = cos t, so
            // negating c makes both angles equal t. The hammer's frame 0 gives atan2(-0.674,
            // 0.273), about -1.19 radians, for both. Unequal angles mean a real skew.
            f.skewY = angleOf(b, a);
            f.skewX = angleOf(-c, d);
            object.frameData.push_back(f);
        }
        // Layers keep their document order, so the glow's record holds "bloom" first and "steady"
        // second, though both carry the same texture name by now.
        animation->objectData.push_back(std::move(object));
    }
    return animation;
}

}  // namespace project::app
