/*
 * Moves, animates and removes one board piece through tweens whose completion callbacks carry the
 * control flow. A fall is a chain: checkOnFalling() claims the next cell in the grid and starts
 * moveDownToNewPos(), whose end calls checkOnFalling() again, until no move is allowed and land()
 * reports to the level and bounces. Removal fades the content, then onRemove() flags the tile and
 * sends removedEvent. Tweens are kept in slots so they can be cancelled, and their callbacks hold
 * the tile weakly, so a pending animation does not keep it alive. build() must run first, since
 * pictures and tweens need the content it makes.
 */
#include "project/location/Tile.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/ImageUtil.h"
#include "platform/core/Random.h"
#include "project/app/Application.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "platform/display/TextureAtlas.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/location/TileOnPlaceSound.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/MovieFactory.h"
#include "zentrope/display/StaticMovie.h"

namespace project::location {

using platform::display::Point;
using platform::tween::Tween;

namespace {
// A falling tile is narrowed and stretched to these scales and keeps them until bounce() brings
// both back to 1.
constexpr double SQUASH_X = 0.9;
constexpr double SQUASH_Y = 1.1;
constexpr double HINT_BIG = 1.1;
constexpr double HINT_SMALL = 0.9;

// One piece thrown when a lock breaks: x and y are design-unit offsets from the tile's centre, and
// scaled says whether the offset also follows the block scale.
struct Debris {
    const char* picture;
    double rotation;
    double x;
    double y;
    bool scaled;
};
// 2 to 1: one plate piece at its own size, then six bars.
constexpr Debris LOCK2_DEBRIS[] = {
    {"lockPart2", 0, -26, -20, false}, {"lockPart1", 45, -62, -80, true},
    {"lockPart1", 45, -36, -54, true}, {"lockPart1", 45, -14, -32, true},
    {"lockPart1", 45, -6, 8, true},    {"lockPart1", 45, 32, 16, true},
    {"lockPart1", 45, 54, 38, true}};
constexpr Debris LOCK1_DEBRIS[] = {
    {"lockPart1", -45, -78, 60, true}, {"lockPart1", -45, -52, 34, true},
    {"lockPart1", -45, -30, 12, true}, {"lockPart1", -45, -6, -8, true},
    {"lockPart1", -45, 18, -34, true}, {"lockPart1", -45, 40, -56, true}};

int drawInt(int from, int to) {
    if (auto* level = GameLocation::instance())
        return level->getRandomInt(from, to);
    return static_cast<int>(platform::core::Random::global().between(from, to));
}
}  // namespace

Tile::Tile(int i_, int j_, int tileNum_, bool adding_)
    : i(i_),
      j(j_),
      tileNum(tileNum_),
      adding(adding_),
      changingEndedEvent(orrinFramework::util::EventSender::create(this)),
      removedEvent(orrinFramework::util::EventSender::create(this)) {}

Tile::~Tile() = default;

// Needs a shared_ptr owner already in place, so it cannot be used from the constructor.
std::weak_ptr<Tile> Tile::weakSelf() {
    return std::static_pointer_cast<Tile>(shared_from_this());
}

void Tile::build() {
    std::shared_ptr<platform::display::DisplayObjectContainer> layer;
    if (adding)
        if (auto l = layers())
            layer = l->tile;
    content = platform::display::Sprite::create();
    if (layer)
        layer->addChild(content);
    // The container must exist by now, because createImage() adds the picture to it.
    createImage();
    const double size = blockSize();
    // Columns give x and rows give y: with a block size of 80, row 2 and column 3 give (280, 200).
    pos = Point{(j + 0.5) * size, (i + 0.5) * size};
    content->setX(pos.x);
    content->setY(pos.y);
}

void Tile::createImage() {
    const auto name = TileFactory::getTileStrByNum(tileNum);
    const auto atlas = commonAtlas();
    // A number without a name or texture leaves _tileImage null, and the tile goes on working
    // without a picture.
    if (name.empty() || !atlas || !atlas->getTexture(name))
        return;
    _tileImage = util::ImageUtil::createImage(atlas, name, 0, 0, 1, 1, 0, true);
    _tileImage->alignPivot();
    _tileImage->setX(0);
    _tileImage->setY(0);
    _tileImage->setScale(blockScale());
    content->addChild(_tileImage);
}

void Tile::init() {
    if (_lockNum > 0)
        showLock(_lockNum);
}

void Tile::showLock(int level) {
    // Clearing first keeps repeated calls from stacking lock pictures.
    removeLockPicture();
    const auto& lib = app().gameLib;
    if (!content || !lib)
        return;
    const std::string name = level == 1 ? "lock1" : "lock2";
    try {
        _lockImage = zentrope::display::MovieFactory::createStaticMovie(name, lib);
    } catch (const std::exception&) {
        // A library without the lock draws the tile bare; the lock still holds.
        _lockImage.reset();
        return;
    }
    _lockImage->alignPivot();
    const double size = blockSize();
    _lockImage->setWidth(size);
    _lockImage->setHeight(size);
    _lockImage->setX(0);
    _lockImage->setY(0);
    content->addChild(_lockImage);
}

void Tile::removeLockPicture() {
    if (!_lockImage)
        return;
    // The field is emptied before the picture is detached and disposed, so hasLockPicture() is
    // already false during those calls.
    auto keep = std::move(_lockImage);
    _lockImage.reset();
    keep->removeFromParent();
    keep->dispose();
}

void Tile::detonate(int /*contactedColorNum*/, bool /*isManualTouch*/) {}

// Animations -------------------------------------------------------------------------------------
std::shared_ptr<platform::tween::Juggler> Tile::clock() const {
    if (auto* level = loc(); level && level->levelClock)
        return level->levelClock;
    return orrinFramework::motion::MainJuggler::shared();
}

Tile::TweenPtr Tile::startTween(TweenPtr& slot, double time, const std::string& transition) {
    // Overwriting a slot drops the tile's reference but does not take the old tween off the clock;
    // a caller that must stop it calls cancel() first.
    slot = std::make_shared<Tween>(content, time, transition);
    if (auto c = clock())
        c->add(slot);
    return slot;
}

void Tile::cancel(TweenPtr& slot) {
    if (!slot)
        return;
    if (auto c = clock())
        c->remove(slot.get());
    slot.reset();
}

void Tile::changeTo(Point newPos) {
    if (!content)
        return;
    auto tween = startTween(_changeTween, CHANGE_TIME, "easeInOut");
    tween->moveTo(newPos.x, newPos.y);
    auto self = weakSelf();
    tween->setOnComplete([self] {
        auto tile = self.lock();
        if (tile && !tile->isDisposed && tile->changingEndedEvent)
            tile->changingEndedEvent->dispatch();
    });
}

void Tile::moveDownToNewPos() {
    if (!content)
        return;
    auto move = startTween(_moveTween, _moveTime);
    move->moveTo(pos.x, pos.y);
    auto self = weakSelf();
    move->setOnComplete([self] {
        auto tile = self.lock();
        if (tile && !tile->isDisposed)
            tile->checkOnFalling();
    });
    // The slot may still hold the landing's return to scale 1, which would pull against the
    // squash, so it is stopped first.
    cancel(_squashTween);
    auto squash = startTween(_squashTween, SQUASH_TIME);
    squash->animate("scaleX", SQUASH_X);
    squash->animate("scaleY", SQUASH_Y);
    // This flag is what later lets checkOnFalling() tell a landing from a tile that was at rest
    // all along.
    isFalling = true;
}

void Tile::fadeInAlpha() {
    if (!content)
        return;
    content->setAlpha(0);
    // The fade lasts as long as one fall step, so a tile that starts both together is fully
    // visible on reaching its cell.
    startTween(_fadeInTween, _moveTime)->fadeTo(1);
}

bool Tile::diagonalAllowed(int r, int c) {
    auto* level = GameLocation::instance();
    if (!level || !level->tileMatrix || !level->backMatrix)
        return false;
    const auto& tiles = *level->tileMatrix;
    const auto& cells = *level->backMatrix;
    // The side cell is directly above the target. For target (4, 3) it is (3, 3); if the board has
    // no cell there, nothing can drop in from above and the diagonal is open.
    if (!cells.getValue(r - 1, c))
        return true;
    // A locked tile beside cannot fall into the target, so it leaves the diagonal open; an
    // unlocked one closes it.
    if (auto side = tiles.getValue(r - 1, c))
        return side->lockNum() > 0;
    // The side cell is empty, so an unlocked tile in the row above it may come down through it.
    // For target (4, 3) these are (2, 2), (2, 3) and (2, 4), and one such tile is enough to
    // refuse.
    for (int dc = -1; dc <= 1; ++dc)
        if (auto above = tiles.getValue(r - 2, c + dc); above && above->lockNum() == 0)
            return false;
    // For r = 1 the empty side cell lies in the top row, where a new tile may still arrive, so the
    // diagonal is refused.
    return r != 1;
}

// The fall rules, for an unlocked tile at (i, j): straight down into an empty cell; else down
// and right, then down and left, into an empty cell whose side cell (beside the tile) holds no
// unlocked tile and that the diagonal rule allows. A tile that leaves the top row asks for a new
// tile above its new column; a falling tile that cannot move lands.
void Tile::checkOnFalling() {
    auto* level = loc();
    if (_lockNum > 0 || !level || !level->tileMatrix || !level->backMatrix || isDisposed)
        return;
    auto& tiles = *level->tileMatrix;
    const auto& cells = *level->backMatrix;
    // The probes reach one row or column past the board's edge, so this relies on getValue giving
    // null there.
    const auto emptyCell = [&](int r, int c) {
        return cells.getValue(r, c) != nullptr && tiles.getValue(r, c) == nullptr;
    };
    const auto unlockedTile = [&](int r, int c) {
        const auto t = tiles.getValue(r, c);
        return t && t->lockNum() == 0;
    };
    int toI = i;
    int toJ = j;
    if (emptyCell(i + 1, j)) {
        toI = i + 1;
    } else {
        // Right is tried before left, and the first fit wins. A tile at (3, 4) that is blocked
        // below takes (4, 5) if that is empty, (3, 5) holds a locked tile and the diagonal rule
        // agrees.
        for (const int dc : {1, -1}) {
            if (emptyCell(i + 1, j + dc) && !unlockedTile(i, j + dc) &&
                diagonalAllowed(i + 1, j + dc)) {
                toI = i + 1;
                toJ = j + dc;
                break;
            }
        }
    }
    if (toI == i && toJ == j) {
        if (isFalling)
            land();
        return;
    }
    auto self = std::static_pointer_cast<Tile>(shared_from_this());
    // The old entry is cleared only if it is this tile, so another tile registered there is not
    // wiped out.
    if (tiles.getValue(i, j) == self)
        tiles.setValue(i, j, nullptr);
    i = toI;
    j = toJ;
    // The target is claimed before the animation starts, so another tile deciding meanwhile finds
    // it taken.
    tiles.setValue(i, j, self);
    const double size = blockSize();
    pos = Point{(j + 0.5) * size, (i + 0.5) * size};
    // Where the cell has its own content, that position replaces the computed centre, keeping tile
    // and cell aligned.
    if (const auto cell = cells.getValue(i, j); cell && cell->content)
        pos = Point{cell->content->x(), cell->content->y()};
    moveDownToNewPos();
    // Each step goes down exactly one row, so arriving in row 1 means the tile has just left row
    // 0.
    if (i == 1)
        level->createNewAboveTile(j);
}

void Tile::land() {
    // Cleared before the level is called, so its check finds this tile at rest.
    isFalling = false;
    _moveTime = START_MOVE_TIME;
    auto* level = loc();
    if (level && level->tileOnPlaceSound)
        level->tileOnPlaceSound->playSound();
    if (level)
        level->checkOnAllTilesAreRightPlaces();
    // The level's check may end in this tile's disposal, so the bounce is tested for afterwards.
    if (!isDisposed)
        bounce();
}

void Tile::bounce() {
    if (!content)
        return;
    cancel(_squashTween);
    auto back = startTween(_squashTween, SQUASH_TIME);
    back->animate("scaleX", 1);
    back->animate("scaleY", 1);
    cancel(_bounceUpTween);
    cancel(_bounceDownTween);
    // Height and time are two separate draws, height first. Draws of 15 and 12 raise the tile by
    // adaptSize(15) in 0.12, and the delayed second tween brings it home by 0.24.
    const double height = adaptSize(drawInt(10, 20));
    const double time = 0.01 * drawInt(10, 17);
    startTween(_bounceUpTween, time)->animate("y", pos.y - height);
    auto down = startTween(_bounceDownTween, time);
    down->setDelay(time);
    down->animate("y", pos.y);
}

void Tile::startRemoving(bool fastRemoving, bool removingDots, bool isRayRemoving) {
    isRemoving = true;
    if (content) {
        // A fast removal takes 0.15 instead of 0.3.
        auto fade = startTween(_removeTween, fastRemoving ? REMOVE_TIME / 2 : REMOVE_TIME);
        fade->fadeTo(0);
        auto self = weakSelf();
        fade->setOnComplete([self] {
            auto tile = self.lock();
            if (tile && !tile->isDisposed)
                tile->onRemove();
        });
    }
    auto* level = loc();
    if (!level)
        return;
    // Effects start along with the fade, at the place where the tile is drawn now, which can
    // differ from pos in mid-animation.
    const Point at = content ? Point{content->x(), content->y()} : pos;
    if (!isBonus && removingDots)
        level->startTileEffect({TileEffect::Kind::Disappearing, at, tileNum, {}, 0, 1});
    if (isRayRemoving)
        level->startTileEffect({TileEffect::Kind::RayExplosion, at, tileNum, {}, 0, 1});
}

void Tile::forceRemove() {
    setShouldDestroy(true);
}

void Tile::onRemove() {
    // Flagged before the event goes out, so listeners meet a tile already due for destruction.
    setShouldDestroy(true);
    if (removedEvent)
        removedEvent->dispatch();
}

// Lock -------------------------------------------------------------------------------------------
void Tile::setLockNum(int value) {
    const int before = _lockNum;
    _lockNum = value;
    const auto& snd = app().snd;
    // The new value is already stored here. A first assignment such as 0 to 2 matches neither
    // branch, which is why init() draws the starting lock.
    if (before == 2 && value == 1) {
        removeLockPicture();
        for (const auto& d : LOCK2_DEBRIS)
            throwDebris(d.picture, d.rotation, {d.x, d.y}, d.scaled);
        if (snd)
            snd->playSound(sound::assets::LockBreaking1S);
        showLock(1);
    } else if (before == 1 && value == 0) {
        if (snd)
            snd->playSound(sound::assets::LockBreaking2S);
        for (const auto& d : LOCK1_DEBRIS)
            throwDebris(d.picture, d.rotation, {d.x, d.y}, d.scaled);
        removeLockPicture();
    }
}

void Tile::throwDebris(const char* picture, double rotation, const Point& offset, bool scaled) {
    auto* level = loc();
    if (!level)
        return;
    // With adaptSize(1) = 0.5 and a block scale of 0.8, a scaled offset of -62 becomes -24.8,
    // while an unscaled -26 becomes -13.
    const double k = adaptSize(1) * (scaled ? blockScale() : 1.0);
    const Point centre = content ? Point{content->x(), content->y()} : pos;
    level->startTileEffect({TileEffect::Kind::Trace,
                            {centre.x + offset.x * k, centre.y + offset.y * k},
                            tileNum,
                            picture,
                            rotation,
                            1});
}

// Hint and colour ------------------------------------------------------------------------------
void Tile::startHintEffect() {
    hintHalf(true);
}

void Tile::hintHalf(bool growing) {
    if (!content || isDisposed)
        return;
    auto tween = startTween(_hintTween, HINT_HALF_TIME);
    tween->scaleTo(growing ? HINT_BIG : HINT_SMALL);
    auto self = weakSelf();
    // Each half starts the opposite one, so the scale swings between 1.1 and 0.9 until the slot is
    // cancelled or the tile is disposed.
    tween->setOnComplete([self, growing] {
        if (auto tile = self.lock())
            tile->hintHalf(!growing);
    });
}

void Tile::stopHintEffect() {
    // Stopping the tween first keeps it from overwriting the scale reset below.
    cancel(_hintTween);
    if (content)
        content->setScale(1);
}

void Tile::refreshColor() {
    if (!content)
        return;
    // The old picture goes first; if the new tileNum has no picture, the tile stays without one.
    if (_tileImage) {
        auto keep = std::move(_tileImage);
        _tileImage.reset();
        keep->removeFromParent();
        keep->dispose();
    }
    createImage();
}

void Tile::destroy() {
    if (isDisposed)
        return;
    removeLockPicture();
    if (loc()) {
        // Tweens are taken off the clock before the base teardown, so none goes on driving the
        // content of a destroyed tile.
        for (auto* slot : {&_changeTween, &_removeTween, &_moveTween, &_squashTween,
                           &_bounceUpTween, &_bounceDownTween, &_hintTween, &_fadeInTween})
            cancel(*slot);
    }
    View::destroy();
}

}  // namespace project::location
