/*
 * Holds the registry that leads from a movie's address to its node, shared by all players. The
 * registry and a player's list both own the node, so taking it out of one leaves the other intact.
 * An address can be reused after a movie dies, so nodeOf compares the node's weak pointer with the
 * movie asked about.
 */
#include "zentrope/zip/MoviePlayerNode.h"

#include <unordered_map>

#include "zentrope/display/Movie.h"

namespace zentrope::zip {

namespace {

// Main thread only, like the display tree.
std::unordered_map<const display::Movie*, std::shared_ptr<MoviePlayerNode>>& held() {
    static std::unordered_map<const display::Movie*, std::shared_ptr<MoviePlayerNode>> h;
    return h;
}

}  // namespace

std::shared_ptr<MoviePlayerNode> MoviePlayerNode::nodeOf(const display::Movie& movie) {
    auto it = held().find(&movie);
    if (it == held().end())
        return nullptr;
    // A newer movie at the address of a vanished one holds nothing.
    if (it->second->movie.lock().get() != &movie) {
        held().erase(it);
        return nullptr;
    }
    return it->second;
}

void MoviePlayerNode::hold(const display::Movie& movie, std::shared_ptr<MoviePlayerNode> node) {
    held()[&movie] = std::move(node);
}

void MoviePlayerNode::forget(const display::Movie& movie) {
    held().erase(&movie);
}

// Searches by node, because an expired weak pointer no longer yields the address that serves as
// key.
void MoviePlayerNode::forget(const MoviePlayerNode& node) {
    for (auto it = held().begin(); it != held().end(); ++it) {
        if (it->second.get() == &node) {
            held().erase(it);
            return;
        }
    }
}

}  // namespace zentrope::zip
