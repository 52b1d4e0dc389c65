#pragma once
// A Controller that, like the quick view, keeps registries of display objects and views to
// dispose with itself, for logic objects that draw without owning a content sprite (the
// in-level tutorial tips). A registered object with an end of life of its own (the touch
// buttons) gets it before it is freed.
#include <memory>
#include <vector>

#include "project/abstract/View.h"

namespace project::abstract {

class DisposableController : public Controller {
public:
    static double adapt(double value) { return adaptSize(value); }
    void destroy() override;

protected:
    void addForDisposal(const std::shared_ptr<platform::display::DisplayObject>& object);
    void addForDisposal(const std::shared_ptr<View>& view);
    void removeFromDisposal(const std::shared_ptr<platform::display::DisplayObject>& object);
    void removeFromDisposal(const std::shared_ptr<View>& view);
    virtual void destroyDisposables();
    // The view's destroy(), then free of its content.
    virtual void freeViewOC(const std::shared_ptr<View>& viewObject);

private:
    std::unique_ptr<std::vector<std::shared_ptr<platform::display::DisplayObject>>>
        _disposableDisplayObjects;
    std::unique_ptr<std::vector<std::shared_ptr<View>>> _disposableViews;
};

}  // namespace project::abstract
