#pragma once
// One movie in a movie player's list. A movie attached to a player holds its node: the node of
// a movie is found through nodeOf(movie) (the display tree's movies have no slot of their own
// for it).
#include <memory>

namespace zentrope::display {
class Movie;
}

namespace zentrope::zip {

class MoviePlayer;

class MoviePlayerNode {
public:
    std::weak_ptr<display::Movie> movie;
    MoviePlayer* player = nullptr;
    MoviePlayerNode* prev = nullptr;
    std::shared_ptr<MoviePlayerNode> next;

    // The node the movie holds; null when it holds none (or its node is stale).
    static std::shared_ptr<MoviePlayerNode> nodeOf(const display::Movie& movie);
    static void hold(const display::Movie& movie, std::shared_ptr<MoviePlayerNode> node);
    // The movie forgets its node.
    static void forget(const display::Movie& movie);
    static void forget(const MoviePlayerNode& node);
};

}  // namespace zentrope::zip
