/*
 * Keeps a linked list of movies in step with the display tree and drives it from advanceTime.
 * Added and removed events heard at the root lead to addMovies and removeMovies, which walk the
 * affected subtree and link or unlink one node per outermost movie. The node is found again
 * through the registry behind MoviePlayerNode, so list and registry have to change together. A
 * node's player pointer tells whether it is still listed: unlink clears it, and advanceTime checks
 * it.
 */
#include "zentrope/zip/MoviePlayer.h"

#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"
#include "zentrope/display/Movie.h"
#include "zentrope/mold/ZentropeError.h"
#include "zentrope/zip/MoviePlayerNode.h"

namespace zentrope::zip {

using display::Movie;
using ::platform::display::DisplayObject;
using ::platform::display::DisplayObjectContainer;
using ::platform::display::Event;

namespace {

// The walk starts at the parent, so a movie does not count as being inside itself.
bool isInsideMovie(const DisplayObject& object) {
    for (auto* p = object.parent(); p; p = p->parent())
        if (dynamic_cast<const Movie*>(p))
            return true;
    return false;
}

}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<DisplayObjectContainer> root) : _displayRoot(root) {
    if (root) {
        root->addEventListener(Event::ADDED, this, &MoviePlayer::onAdded);
        root->addEventListener(Event::REMOVED, this, &MoviePlayer::onRemoved);
    }
}

// The root's listeners and the nodes hold this player's address, so both must be cleared before it
// goes.
MoviePlayer::~MoviePlayer() {
    dispose();
}

void MoviePlayer::onAdded(Event& event) {
    auto* object = dynamic_cast<DisplayObject*>(event.target());
    auto root = _displayRoot.lock();
    // With the root itself as target, the event is about the root's own place in a larger tree,
    // not about something below it.
    if (object && object != root.get())
        addMovies(*object);
}

void MoviePlayer::onRemoved(Event& event) {
    auto* object = dynamic_cast<DisplayObject*>(event.target());
    auto root = _displayRoot.lock();
    if (object && object != root.get())
        removeMovies(*object);
}

void MoviePlayer::addMovies(DisplayObject& object) {
    if (auto* movie = dynamic_cast<Movie*>(&object)) {
        // A movie that already has a node, in this player or another, is not listed a second time.
        if (isInsideMovie(*movie) || MoviePlayerNode::nodeOf(*movie))
            return;
        auto self = std::dynamic_pointer_cast<Movie>(movie->self());
        if (!self)
            return;
        auto node = std::make_shared<MoviePlayerNode>();
        node->movie = self;
        node->player = this;
        // Only next owns a node; prev is a plain pointer, so neighbours do not keep each other
        // alive in a cycle.
        node->next = _head;
        if (_head)
            _head->prev = node.get();
        _head = node;
        MoviePlayerNode::hold(*movie, node);
        return;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        // Backwards, because each movie is put at the head: children 0, 1, 2 are linked as 2, 1, 0
        // and end up listed as 0, 1, 2.
        for (int i = container->numChildren() - 1; i >= 0; --i)
            addMovies(*container->getChildAt(i));
    }
}

void MoviePlayer::removeMovies(DisplayObject& object) {
    if (auto* movie = dynamic_cast<Movie*>(&object)) {
        auto node = MoviePlayerNode::nodeOf(*movie);
        if (!node || node->player != this)
            return;
        if (!node->prev && node != _head)
            throw mold::ZentropeError("Movie list is broken, somehow");
        unlink(node);
        MoviePlayerNode::forget(*movie);
        return;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (int i = container->numChildren() - 1; i >= 0; --i)
            removeMovies(*container->getChildAt(i));
    }
}

// Callers pass a shared pointer of their own, not _head: _head is reassigned here, and a reference
// to it would then mean the next node.
void MoviePlayer::unlink(const std::shared_ptr<MoviePlayerNode>& node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        _head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
    node->player = nullptr;
}

void MoviePlayer::advanceTime(double dt) {
    // The list is walked over a copy: a movie's advance may remove movies (labels, ends).
    std::vector<std::shared_ptr<MoviePlayerNode>> nodes;
    // Movies added during the advance are missing from the copy and first move on the next call.
    for (auto n = _head; n; n = n->next)
        nodes.push_back(n);
    for (const auto& n : nodes) {
        if (n->player != this)
            continue;  // left during this advance
        if (auto movie = n->movie.lock()) {
            movie->advanceTime(dt);
        } else {
            unlink(n);  // gone without leaving the tree
            MoviePlayerNode::forget(*n);
        }
    }
}

// Walks the list; a vanished movie still counts until advanceTime drops its node.
std::size_t MoviePlayer::size() const {
    std::size_t n = 0;
    for (auto node = _head; node; node = node->next)
        ++n;
    return n;
}

void MoviePlayer::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    if (auto root = _displayRoot.lock()) {
        root->removeEventListener(Event::ADDED, this, &MoviePlayer::onAdded);
        root->removeEventListener(Event::REMOVED, this, &MoviePlayer::onRemoved);
    }
    while (_head) {
        // This copy keeps the node alive after the registry lets go of it, so unlink can still
        // read its next and move _head on.
        auto node = _head;
        if (auto movie = node->movie.lock())
            MoviePlayerNode::forget(*movie);
        else
            MoviePlayerNode::forget(*node);
        unlink(node);
    }
}

}  // namespace zentrope::zip
