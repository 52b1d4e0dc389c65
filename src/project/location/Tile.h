#pragma once
// One piece on a cell of the board: a coloured tile (1 to 6) or, through its subclasses, a bonus
// tile. It knows its cell, number and lock, draws itself in the tile layer and runs its own
// animations on the level clock: swap, fall step with its fall decision, landing bounce,
// removal fade, hint pulse and lock breaking. It decides nothing about matches: the board rules
// call it, and it reports back through changingEndedEvent, removedEvent and two calls of the
// location (a new tile above a column, a landing).
//
// Two-phase construction: TileFactory::createTile constructs, then calls build(), which makes
// the container and the picture through the overridable createImage().
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/tween/Tween.h"
#include "project/abstract/View.h"

namespace zentrope::display {
class StaticMovie;
}

namespace project::location {

class Tile : public abstract::View {
public:
    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;
    using TweenPtr = std::shared_ptr<platform::tween::Tween>;

    static constexpr double START_MOVE_TIME = 0.12;
    static constexpr double CHANGE_TIME = 0.3;
    static constexpr double REMOVE_TIME = 0.3;
    static constexpr double SQUASH_TIME = 0.2;
    static constexpr double HINT_HALF_TIME = 0.5;

    Tile(int i, int j, int tileNum, bool adding = true);
    ~Tile() override;

    // The second phase: container (in the tile layer when adding), picture, home position.
    virtual void build();

    int i = 0;
    int j = 0;
    // Home position: the centre of the tile's cell, tile-layer units.
    platform::display::Point pos;
    int oldTileNum = -1;
    int tileNum = 0;
    bool isBonus = false;
    bool isFalling = false;
    bool isRemoving = false;
    bool detonated = false;
    const bool adding;

    EventPtr changingEndedEvent;
    EventPtr removedEvent;

    // Draws the lock of the current level; the builder calls it once, after setting the lock.
    virtual void init();
    // Nothing on a coloured tile; bonus tiles go off.
    virtual void detonate(int contactedColorNum = -1, bool isManualTouch = true);
    // The swap animation to newPos; row, column and pos are the caller's to exchange.
    virtual void changeTo(platform::display::Point newPos);
    // One fall step toward pos.
    virtual void moveDownToNewPos();
    virtual void fadeInAlpha();
    // The fall decision for the tile's current cell (see the fall rules in Tile.cpp).
    virtual void checkOnFalling();
    virtual void startRemoving(bool fastRemoving, bool removingDots = true,
                               bool isRayRemoving = false);
    // Destroyed at the engine's next step end: no animation, no event, no effect.
    virtual void forceRemove();
    void destroy() override;

    int lockNum() const { return _lockNum; }
    // 2 to 1 and 1 to 0 break the lock (debris, sound, picture); any other change only stores.
    virtual void setLockNum(int value);

    virtual void startHintEffect();
    virtual void stopHintEffect();
    // A new picture for the current tileNum, on top of the others.
    virtual void refreshColor();

    // The diagonal rule for a target cell (r, c) beside this tile; exposed for the board.
    static bool diagonalAllowed(int r, int c);

    bool hasLockPicture() const { return _lockImage != nullptr; }
    const std::shared_ptr<platform::display::Image>& tileImage() const { return _tileImage; }
    double fallStepTime() const { return _moveTime; }

protected:
    virtual void createImage();
    virtual void onRemove();
    // The level clock while a level runs, else the main clock.
    std::shared_ptr<platform::tween::Juggler> clock() const;
    TweenPtr startTween(TweenPtr& slot, double time, const std::string& transition = "linear");
    void cancel(TweenPtr& slot);
    void showLock(int level);
    void removeLockPicture();
    void throwDebris(const char* picture, double rotation, const platform::display::Point& offset,
                     bool scaled);

    std::shared_ptr<platform::display::Image> _tileImage;
    std::shared_ptr<zentrope::display::StaticMovie> _lockImage;

private:
    void land();
    void bounce();
    void hintHalf(bool growing);
    std::weak_ptr<Tile> weakSelf();

    int _lockNum = 0;
    double _moveTime = START_MOVE_TIME;
    TweenPtr _changeTween;
    TweenPtr _removeTween;
    TweenPtr _moveTween;
    TweenPtr _squashTween;
    TweenPtr _bounceUpTween;
    TweenPtr _bounceDownTween;
    TweenPtr _hintTween;
    TweenPtr _fadeInTween;
};

}  // namespace project::location
