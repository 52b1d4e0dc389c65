#pragma once
// The level editor's location, or null: a normal run never opens the editor, so the instance
// stays null. The developer tools set it when they open the editor.
#include <memory>

#include "project/abstract/Controller.h"

namespace project::location {
class Engine;
class LevelLayers;
}  // namespace project::location

namespace project::editor {

class EditorLocation : public abstract::Controller {
public:
    static EditorLocation* instance() { return _instance.get(); }
    // For the developer tools (and tests) only.
    static void setInstance(std::shared_ptr<EditorLocation> location) {
        _instance = std::move(location);
    }

    std::shared_ptr<location::Engine> engine;
    std::shared_ptr<location::LevelLayers> layers;

private:
    static inline std::shared_ptr<EditorLocation> _instance;
};

}  // namespace project::editor
