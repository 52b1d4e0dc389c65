/*
 * Reads a library document into movies and texture groups, then checks the movies as a whole
 * before handing the library out. The check adds up frames and walks the references between
 * symbols to find cycles, deep nesting and symbols that would create too many objects. The walk
 * keeps a path of open movies and a table of finished counts, so shared symbols are expanded once
 * per walk. The same walk answers later questions about a single symbol.
 */
#include "zentrope/mold/LibraryMold.h"

#include <algorithm>
#include <map>

#include "platform/core/BoundedJson.h"

#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::mold {

LibraryMold LibraryMold::fromJSON(const nlohmann::json& o, double mult) {
    LibraryMold lib;
    lib.frameRate = read::number(o, "frameRate");
    // Written as a negation so that a NaN would fail as well.
    if (!(lib.frameRate > 0))
        throw ZentropeError("Field 'frameRate' is not above 0 in library [frameRate=" +
                            platform::core::BoundedJson::excerpt(o["frameRate"]) + "]");
    lib.md5 = read::text(o, "md5");
    // An empty text counts as absent and leaves the default format in place.
    if (auto format = read::optText(o, "textureFormat"); format && !format->empty())
        lib.textureFormat = *format;
    // optFlag is not used here because it accepts truthy values; a number such as 1 leaves this
    // flag false.
    lib.isNamespaced = o.contains("isNamespaced") && o["isNamespaced"].is_boolean() &&
                       o["isNamespaced"].get<bool>();
    const auto& movies = read::list(o, "movies");
    const auto& groups = read::list(o, "textureGroups");
    lib.movies.reserve(movies.size());
    for (const auto& m : movies)
        lib.movies.push_back(std::make_shared<MovieMold>(MovieMold::fromJSON(m, mult)));
    lib.textureGroups.reserve(groups.size());
    for (const auto& g : groups)
        lib.textureGroups.push_back(TextureGroupMold::fromJSON(g));
    // Runs after every movie is loaded, since a movie may show one that stands later in the list.
    lib.checkSymbols();
    return lib;
}

namespace {

using platform::core::BoundedJson;

// Walks the symbols a movie shows, depth first with a bounded depth, counting what making it
// creates and finding cycles. Counts stop growing past the limit.
class SymbolWalk {
public:
    // Stores plain pointers into the shared records, so the list must outlive the walk and keep
    // its movies meanwhile.
    explicit SymbolWalk(const std::vector<std::shared_ptr<MovieMold>>& movies) {
        // The last movie of an id is the one the library makes.
        for (const auto& m : movies)
            _byId[m->id] = m.get();
    }

    // Gives the number of objects for one id, calling made(), which calls back here for each
    // symbol shown. An id is on _path while its movie is being counted and enters _counts once
    // that is finished.
    std::uint64_t count(const std::string& id) {
        auto it = _byId.find(id);
        if (it == _byId.end())
            return 1;  // an image, or an id the library reports as missing when it is made
        if (auto done = _counts.find(id); done != _counts.end())
            return done->second;
        // Meeting an open id again means a cycle. This test comes before the depth test so that a
        // cycle is reported as one.
        if (std::find(_path.begin(), _path.end(), id) != _path.end())
            fail("Symbol '" + name(id) + "' shows itself: " + pathTo(id));
        // The path holds the movies open above this one: with 16 open, opening a 17th fails. This
        // also bounds the recursion.
        if (_path.size() >= static_cast<std::size_t>(LibraryMold::MAX_SYMBOL_DEPTH))
            fail("Symbol '" + name(_path.front()) + "' nests symbols deeper than " +
                 std::to_string(LibraryMold::MAX_SYMBOL_DEPTH) + " levels: " + pathTo(id));
        _path.push_back(id);
        const std::uint64_t n = made(*it->second);
        _path.pop_back();
        if (n > LibraryMold::MAX_OBJECTS_PER_SYMBOL)
            fail("Symbol '" + name(id) + "' would create more than " +
                 std::to_string(LibraryMold::MAX_OBJECTS_PER_SYMBOL) + " objects");
        _counts[id] = n;
        return n;
    }

private:
    // What making the movie creates, as Movie, Layer and StaticMovie do: the movie itself, and
    // per layer either one empty sprite (a layer that shows nothing) or, per key frame that
    // changes what it shows, an empty sprite or the symbol shown. A flipbook uses its first
    // layer only; a static movie makes each shown symbol of every key frame once.
    std::uint64_t made(const MovieMold& m) {
        // The movie itself is the first object.
        std::uint64_t n = 1;
        auto add = [&n](std::uint64_t more) {
            // Stops at 10,001, one past the limit, so the caller can still see the excess while
            // repeated doubling through nested symbols cannot overflow the sum.
            n = std::min<std::uint64_t>(n + more, LibraryMold::MAX_OBJECTS_PER_SYMBOL + 1);
        };
        const bool flipbook = m.flipbook() && !m.isSampleMovie && !m.isStaticMovie;
        const std::size_t layers = flipbook ? 1 : m.layers.size();
        for (std::size_t li = 0; li < layers; ++li) {
            const auto& keyframes = m.layers[li].keyframes;
            // Repeated symbols are counted again here, and key frames without a symbol add
            // nothing.
            if (m.isStaticMovie) {
                for (const auto& k : keyframes)
                    if (k.ref)
                        add(count(*k.ref));
                continue;
            }
            bool anyRef = false;
            for (const auto& k : keyframes)
                anyRef = anyRef || k.ref.has_value();
            // A flipbook skips this shortcut and goes through the loop, where a run of empty key
            // frames adds 1.
            if (!anyRef && !flipbook) {
                add(1);
                continue;
            }
            for (std::size_t i = 0; i < keyframes.size(); ++i) {
                // Compares with the previous key frame alone. Symbols a, a, none, a add count(a),
                // then 1, then count(a) again, because returning to a is a new change.
                if (i > 0 && keyframes[i].ref == keyframes[i - 1].ref)
                    continue;
                add(keyframes[i].ref ? count(*keyframes[i].ref) : 1);
            }
        }
        return n;
    }

    static std::string name(const std::string& id) {
        return BoundedJson::excerpt(std::string_view(id), 40);
    }
    std::string pathTo(const std::string& id) const {
        std::string out;
        // For a cycle the text starts at the repeated id: path x, a, b with id a gives "a > b >
        // a". For a depth failure the id is not on the path, so the whole path is shown.
        auto from = std::find(_path.begin(), _path.end(), id);
        if (from == _path.end())
            from = _path.begin();
        for (auto it = from; it != _path.end(); ++it)
            out += name(*it) + " > ";
        return out + name(id);
    }
    [[noreturn]] static void fail(const std::string& message) { throw ZentropeError(message); }

    std::map<std::string, const MovieMold*, std::less<>> _byId;
    std::map<std::string, std::uint64_t, std::less<>> _counts;
    std::vector<std::string> _path;
};

}  // namespace

void LibraryMold::checkSymbols() const {
    // The cheap frame total is tested first, inside the loop, so an oversized library fails before
    // the walk starts.
    std::int64_t frames = 0;
    for (const auto& m : movies) {
        frames += m->frames();
        if (frames > MAX_LIBRARY_FRAMES)
            throw ZentropeError("The library's movies have more than " +
                                std::to_string(MAX_LIBRARY_FRAMES) + " frames in all");
    }
    // One walk serves all movies, so counts found for one are reused by the next.
    SymbolWalk walk(movies);
    for (const auto& m : movies)
        walk.count(m->id);
}

// Builds a new walk on each call, so it sees the current movies but repeats the work. It throws as
// reading does when it meets a cycle or a passed limit.
std::uint64_t LibraryMold::objectsCreatedBy(const std::string& id) const {
    return SymbolWalk(movies).count(id);
}

nlohmann::json LibraryMold::toJSON() const {
    nlohmann::json movieList = nlohmann::json::array();
    for (const auto& m : movies)
        movieList.push_back(m->toJSON());
    nlohmann::json groupList = nlohmann::json::array();
    for (const auto& g : textureGroups)
        groupList.push_back(g.toJSON());
    // The json library turns this list into an object because every element is a pair that begins
    // with a string.
    return {{"frameRate", frameRate},
            {"md5", md5},
            {"movies", movieList},
            {"textureGroups", groupList},
            {"isNamespaced", isNamespaced}};
}

// Reorders the member itself, so a pointer returned earlier may show another group after the next
// call if the groups were not yet sorted.
const TextureGroupMold* LibraryMold::bestTextureGroupForScaleFactor(std::int32_t scaleFactor) {
    if (textureGroups.empty())
        return nullptr;
    std::stable_sort(textureGroups.begin(), textureGroups.end(),
                     [](const TextureGroupMold& a, const TextureGroupMold& b) {
                         return a.scaleFactor < b.scaleFactor;
                     });
    // Searches from the largest down. With factors 1, 2 and 4, asking for 3 gives 2, and asking
    // for 0 falls through to 1. Among equal factors that fit, the last in the list wins.
    for (auto it = textureGroups.rbegin(); it != textureGroups.rend(); ++it)
        if (it->scaleFactor <= scaleFactor)
            return &*it;
    return &textureGroups.front();
}

}  // namespace zentrope::mold
