/*
 * Reads and writes a movie with its layers, and derives its length and frame labels from them.
 * Labels are not part of the document: they stay empty after reading until fillLabels() runs, and
 * need filling again if the layers change.
 */
#include "zentrope/mold/MovieMold.h"

#include <algorithm>

#include "zentrope/mold/Require.h"

namespace zentrope::mold {

MovieMold MovieMold::fromJSON(const nlohmann::json& o, double mult) {
    MovieMold m;
    m.id = read::text(o, "id");
    m.isStaticMovie = read::optFlag(o, "isStaticMovie", false);
    m.isSampleMovie = read::optFlag(o, "isSampleMovie", false);
    m.isLevelMapHelper = read::optFlag(o, "isLevelMapHelper", false);
    m.isLevelMapIcon = read::optFlag(o, "isLevelMapIcon", false);
    const auto& list = read::list(o, "layers");
    m.layers.reserve(list.size());
    for (const auto& l : list)
        m.layers.push_back(LayerMold::fromJSON(l, mult));
    return m;
}

nlohmann::json MovieMold::toJSON() const {
    nlohmann::json o = nlohmann::json::object();
    o["id"] = id;
    o["isStaticMovie"] = isStaticMovie;
    o["isSampleMovie"] = isSampleMovie;
    o["isLevelMapHelper"] = isLevelMapHelper;
    o["isLevelMapIcon"] = isLevelMapIcon;
    auto& list = o["layers"] = nlohmann::json::array();
    for (const auto& l : layers)
        list.push_back(l.toJSON());
    return o;
}

// Layers may differ in length: 10 and 24 frames give 24.
std::int32_t MovieMold::frames() const {
    std::int32_t n = 0;
    for (const auto& l : layers)
        n = std::max(n, l.frames());
    return n;
}

void MovieMold::fillLabels() {
    std::int32_t n = frames();
    // Replaces earlier contents, so calling this again does not double the labels.
    labels.assign(static_cast<std::size_t>(n), {});
    // Without frames there is no entry for front() and back() to refer to.
    if (n == 0)
        return;
    // In a movie of one frame both built-in labels land on the same entry.
    labels.front().push_back(FIRST_FRAME);
    labels.back().push_back(LAST_FRAME);
    for (const auto& l : layers)
        for (const auto& k : l.keyframes)
            if (k.label && k.index >= 0 && k.index < n)
                labels[static_cast<std::size_t>(k.index)].push_back(*k.label);
}

MovieMold MovieMold::scale(double s) const {
    // Copies by writing and reading back, with multiplier 1 because positions are already
    // multiplied. Values are therefore rounded to four decimals before scaling: 0.12345 scaled by
    // 10 starts from the rounded number. The reader's checks run again and can throw if the record
    // was changed to break them.
    MovieMold copy = fromJSON(toJSON(), 1);
    for (auto& l : copy.layers)
        for (auto& k : l.keyframes) {
            k.x *= s;
            k.y *= s;
            k.pivotX *= s;
            k.pivotY *= s;
        }
    return copy;
}

}  // namespace zentrope::mold
