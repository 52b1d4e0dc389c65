#pragma once
// The five display layers of a level, in one container on the root given at construction,
// bottom to top: background (snowfall), boardFrame (one batched mesh with every frame piece),
// tile (cells, tiles, rays; board touches are taken here), effect (lines, blasts, debris) and
// gameMenu (the in-level menu and everything over the board).
//
// The layers' contents belong to their owners (the engine's elements); destroy() releases only
// the frame batch and the layers themselves.
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"

namespace project::location {

class LevelLayers {
public:
    explicit LevelLayers(const std::shared_ptr<platform::display::DisplayObjectContainer>& root);
    ~LevelLayers();
    LevelLayers(const LevelLayers&) = delete;
    LevelLayers& operator=(const LevelLayers&) = delete;

    std::shared_ptr<platform::display::Sprite> container;
    std::shared_ptr<platform::display::Sprite> background;
    std::shared_ptr<platform::display::MeshBatch> boardFrame;
    std::shared_ptr<platform::display::Sprite> tile;
    std::shared_ptr<platform::display::Sprite> effect;
    std::shared_ptr<platform::display::Sprite> gameMenu;

    // Harmless a second time.
    void destroy();
    bool isDestroyed() const { return _destroyed; }

private:
    bool _destroyed = false;
};

}  // namespace project::location
