#pragma once
// The competition's own art (atlas and animation library "competition") for its dialogs: loaded
// on demand, once, for one waiting caller at a time, and released when the dialogs are done.
#include <functional>
#include <memory>
#include <string>

namespace platform::display {
class TextureAtlas;
}
namespace zentrope::display {
class LibraryZentrope;
}

namespace project::specialEvents::competition {

class CompetitionResources {
public:
    // A static class: constructing it fails with "Static class".
    CompetitionResources();

    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using Library = std::shared_ptr<zentrope::display::LibraryZentrope>;

    using Failure = std::function<void(const std::string& error)>;

    // Calls back at once when the art is in memory, else once it has loaded. A second call
    // while a load is pending fails with "Two callbacks at the same time". When the art cannot
    // be loaded (a load error, or no completion within ten seconds) `onFailed` runs instead and
    // the next call loads again.
    static void load(std::function<void()> callback, Failure onFailed = nullptr);
    static void load(std::function<void(const Atlas&, const Library&)> callback,
                     Failure onFailed = nullptr);
    // Releases the art when it is loaded; nothing otherwise (also while a load is pending).
    static void dispose();
    // Forgets the waiting caller (one that went before the art arrived); the load goes on, and
    // the next caller may wait for it.
    static void cancelPending();
    static bool isLoaded();
    static bool isLoading();
    static Atlas atlas();
    static Library library();
};

}  // namespace project::specialEvents::competition
