#include "project/location/LevelLayers.h"

namespace project::location {

using platform::display::MeshBatch;
using platform::display::Sprite;

LevelLayers::LevelLayers(const std::shared_ptr<platform::display::DisplayObjectContainer>& root)
    : container(Sprite::create()),
      background(Sprite::create()),
      boardFrame(MeshBatch::create()),
      tile(Sprite::create()),
      effect(Sprite::create()),
      gameMenu(Sprite::create()) {
    // The frame is one texture's pieces: let the painter merge it like any batch.
    boardFrame->setBatchable(true);
    boardFrame->setTouchable(false);
    container->addChild(background);
    container->addChild(boardFrame);
    container->addChild(tile);
    container->addChild(effect);
    container->addChild(gameMenu);
    if (root)
        root->addChild(container);
}

LevelLayers::~LevelLayers() {
    destroy();
}

void LevelLayers::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    // The frame batch shares the common atlas' texture: clear it, never dispose the texture.
    boardFrame->clear();
    for (const auto& layer : {std::static_pointer_cast<platform::display::DisplayObject>(background),
                              std::static_pointer_cast<platform::display::DisplayObject>(boardFrame),
                              std::static_pointer_cast<platform::display::DisplayObject>(tile),
                              std::static_pointer_cast<platform::display::DisplayObject>(effect),
                              std::static_pointer_cast<platform::display::DisplayObject>(gameMenu)})
        layer->removeFromParent();
    container->removeFromParent();
}

}  // namespace project::location
