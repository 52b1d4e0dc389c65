/*
 * Carries an atlas record to and from JSON, and converts between a scale number and the "@Nx"
 * ending of a file name.
 */
#include "zentrope/mold/AtlasMold.h"

#include "zentrope/mold/Files.h"
#include "zentrope/mold/Require.h"

namespace zentrope::mold {

AtlasMold AtlasMold::fromJSON(const nlohmann::json& o) {
    AtlasMold a;
    a.file = read::text(o, "file");
    const auto& list = read::list(o, "textures");
    a.textures.reserve(list.size());
    for (const auto& t : list)
        a.textures.push_back(AtlasTextureMold::fromJSON(t));
    return a;
}

nlohmann::json AtlasMold::toJSON() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : textures)
        list.push_back(t.toJSON());
    return {{"file", file}, {"textures", list}};
}

std::int32_t AtlasMold::extractScaleFactor(std::string_view filename) {
    std::string base = Files::stripPathAndDotSuffix(filename);
    if (base.size() < 3 || base.back() != 'x')
        return 1;
    std::size_t end = base.size() - 1;  // at the "x"
    std::size_t begin = end;
    while (begin > 0 && base[begin - 1] >= '0' && base[begin - 1] <= '9')
        --begin;
    // Turns away "hero@x" (no digits), "12x" (nothing before them) and "hero2x" (no "@").
    if (begin == end || begin == 0 || base[begin - 1] != '@')
        return 1;
    std::int64_t n = 0;
    for (std::size_t i = begin; i < end; ++i) {
        n = n * 10 + (base[i] - '0');
        // Tested after each digit, so a long run of digits cannot overflow n and the final cast
        // fits.
        if (n > 1'000'000)
            return 1;  // no atlas is drawn at such a scale; read the name as a plain one
    }
    // "@0x" reads as 1, so a scale of zero is not returned.
    return n == 0 ? 1 : static_cast<std::int32_t>(n);
}

std::string AtlasMold::scaleFactorSuffix(std::int32_t scaleFactor) {
    return scaleFactor == 1 ? "" : "@" + std::to_string(scaleFactor) + "x";
}

}  // namespace zentrope::mold
