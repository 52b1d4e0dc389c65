#pragma once
// The two timeline effects built into the game, as timeline XML documents, and their parsing
// into CustomAnimation records. Constructing it parses both documents, in order, into the save
// store's animation list; it keeps nothing itself.
//
// The form read (everything else is ignored): a root element > DOMTimeline (name) > layers >
// DOMLayer (name) > frames > DOMFrame (index, duration) > elements > DOMSymbolInstance
// (libraryItemName) > matrix > Matrix (a, b, c, d, tx, ty in design units), and an optional
// color > Color (alphaMultiplier).
#include <memory>
#include <string_view>

#include "project/abstract/Controller.h"

namespace project::data {
class AppData;
}

namespace project::app {

namespace customAnimation {
struct CustomAnimation;
}

class AnimationData : public abstract::Controller {
public:
    // A new bonus tile's appearing glow (texture "b_el1", two layers).
    static const char* const BONUS_EFFECT_XML;
    // The hammer booster's swing (texture "hammerStrike", one layer, 53 frames).
    static const char* const HAMMER_STRIKE_ANIMATION_XML;

    explicit AnimationData(data::AppData& appData);

    // One document as a record (nothing validated: a missing number reads as 0, the documented
    // defaults apart). Null when the text is not XML or has no DOMTimeline.
    static std::shared_ptr<customAnimation::CustomAnimation> parse(std::string_view xml);
};

}  // namespace project::app
