/*
 * Lays a transparent quad over the grid and turns touches on it into the tile of the touched cell.
 * create() wires the quad to onTouch, which maps the finger into the tile layer's parent, asks
 * cellAt for a cell and raises newSelectedTileEvent with that cell's tile. The grid size and the
 * tiles are read from EditorLocation at each touch, but the quad keeps its size until fit() is
 * called again.
 */
#include "project/editor/EditorTouchManager.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "project/editor/EditorLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"

namespace project::editor {

EditorTouchManager::EditorTouchManager()
    : newSelectedTileEvent(orrinFramework::util::EventSender::create(this)) {}

std::shared_ptr<EditorTouchManager> EditorTouchManager::create() {
    auto manager = std::make_shared<EditorTouchManager>();
    auto* location = EditorLocation::instance();
    // Without a location or its layers the manager comes back with no cover, and cellAt, fit and
    // onTouch then find nothing to work on.
    if (!location || !location->layers)
        return manager;
    manager->_layer = location->layers->tile;
    manager->_cover = platform::display::Quad::create(1, 1);
    manager->_cover->setAlpha(0);
    location->layers->effect->addChild(manager->_cover);
    // fit() needs both _layer and _cover, so it comes after they are set; it stretches the 1 x 1
    // quad over the grid.
    manager->fit(location->rowCount(), location->colCount());
    // The manager owns the cover and the cover holds this listener, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<EditorTouchManager> weak = manager;
    manager->_cover->addEventListener(
        platform::display::Event::TOUCH, manager.get(), [weak](platform::display::Event& e) {
            auto me = weak.lock();
            auto* touch = dynamic_cast<platform::display::TouchEvent*>(&e);
            if (me && touch && !me->isDisposed)
                me->onTouch(*touch);
        });
    return manager;
}

void EditorTouchManager::destroy() {
    if (isDisposed)
        return;
    if (_cover) {
        _cover->removeEventListenersOf(this);
        _cover->removeFromParent(true);
    }
    _cover.reset();
    _layer.reset();
    newSelectedTileEvent->destroy();
    Controller::destroy();
}

EditorTouchManager::Cell EditorTouchManager::cellAt(platform::display::Point point) const {
    auto layer = _layer.lock();
    auto* location = EditorLocation::instance();
    if (!layer || !location || !location->tileMatrix)
        return {};
    const double scale = layer->scaleX();
    const double x = point.x - layer->x();
    const double y = point.y - layer->y();
    const double radius = adaptSize(EditorLocation::TOUCH_RADIUS);
    // Centres are scaled but the radius is not. With a block size of 100 and a scale of 0.5, cell
    // (0, 2) has its centre at x = 2.5 * 100 * 0.5 = 125. Where two circles overlap, the earlier
    // cell in the loop wins, even if the later one is closer.
    const double size = blockSize();
    for (int i = 0; i < location->rowCount(); ++i)
        for (int j = 0; j < location->colCount(); ++j) {
            const double cx = ((j + 0.5) * size) * scale;
            const double cy = ((i + 0.5) * size) * scale;
            if (std::hypot(cx - x, cy - y) < radius)
                return {i, j};
        }
    return {};
}

void EditorTouchManager::fit(int rows, int columns) {
    auto layer = _layer.lock();
    if (!_cover || !layer)
        return;
    const double size = blockSize();
    // At least one row and one column are counted, so an empty grid does not shrink the cover to
    // nothing.
    _cover->setWidth(std::max(columns, 1) * size * layer->scaleX());
    _cover->setHeight(std::max(rows, 1) * size * layer->scaleY());
    _cover->setX(layer->x());
    _cover->setY(layer->y());
}

void EditorTouchManager::onTouch(platform::display::TouchEvent& event) {
    auto layer = _layer.lock();
    if (!layer || !_cover)
        return;
    const auto* touch = event.getTouch(_cover.get());
    if (!touch)
        return;
    const auto phase = touch->phase();
    if (phase != platform::display::TouchPhase::Began &&
        phase != platform::display::TouchPhase::Moved)
        return;
    const auto target = touch->target();
    if (!target || !target->parent())
        return;
    // cellAt subtracts the layer's own position, so it needs the point in the space of the layer's
    // parent and not in the layer's.
    const auto* parent = layer->parent();
    const platform::display::Point global{touch->globalX(), touch->globalY()};
    const auto point = parent ? parent->globalToLocal(global) : global;
    const auto cell = cellAt(point);
    auto* location = EditorLocation::instance();
    if (cell.i < 0 || !location || !location->tileMatrix)
        return;
    if (auto tile = location->tileMatrix->getValue(cell.i, cell.j))
        newSelectedTileEvent->dispatch(tile);
}

}  // namespace project::editor
