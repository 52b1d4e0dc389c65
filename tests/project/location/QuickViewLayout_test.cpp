/*
 * Checks which object layout() hands to LayoutHelper: the one passed in, else the one last given
 * to select(), else the view's own content. Each row makes a new view, so a selection cannot carry
 * over to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "orrinFramework/util/LayoutHelper.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Quad.h"
#include "project/location/QuickView.h"

namespace {

using orrinFramework::util::LayoutHelper;

class NamingView : public project::location::QuickView {
public:
    using QuickView::layout;
    using QuickView::select;
};

TEST(QuickViewLayout, NamesTheObjectGivenElseTheLastDrawnElseTheContent) {
    // The services are shared across the process, so they are reset here and again at the end.
    platform::core::ServiceContext::resetForTests();
    auto given = platform::display::Quad::create(10, 10);
    auto drawn = platform::display::Quad::create(20, 20);
    struct Case {
        const char* name;
        bool give;
        bool drew;
    };
    for (const Case c : {Case{"given", true, true}, Case{"given, nothing drawn", true, false},
                         Case{"last drawn", false, true}, Case{"content", false, false}}) {
        auto view = std::make_shared<NamingView>();
        if (c.drew)
            view->select(drawn);
        view->layout(c.give ? given : nullptr);
        // The casts give all three choices one pointer type, which the conditional operator needs.
        const std::shared_ptr<platform::display::DisplayObject> expected =
            c.give   ? std::static_pointer_cast<platform::display::DisplayObject>(given)
            : c.drew ? std::static_pointer_cast<platform::display::DisplayObject>(drawn)
                     : std::static_pointer_cast<platform::display::DisplayObject>(view->content);
        EXPECT_EQ(LayoutHelper::objectToOperate(), expected) << c.name;
        view->destroy();
    }
    platform::core::ServiceContext::resetForTests();
}

}  // namespace
