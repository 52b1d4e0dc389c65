#pragma once
// Holds the tutorial tip on show. One per level, in GameLocation::tipManager; it exists on
// levels that started with a tip and once the time tip has shown.
#include <memory>
#include <string_view>

#include "project/abstract/Controller.h"

namespace project::location::tips {

class Tip;

class TipManager : public abstract::Controller {
public:
    static constexpr std::string_view TIP_TEXT1 = "tip_1", TIP_TEXT2 = "tip_2", TIP_TEXT3 = "tip_3",
                                      TIP_TEXT4 = "tip_4", TIP_TEXT5 = "tip_5", TIP_TEXT6 = "tip_6",
                                      TIP_TEXT7 = "tip_7", TIP_TEXT8 = "tip_8", TIP_TEXT9 = "tip_9",
                                      TIP_TEXT10 = "tip_10", TIP_TEXT11 = "tip_11",
                                      TIP_TEXT12 = "tip_12", TIP_TEXT13 = "tip_13",
                                      TIP_TEXT14 = "tip_14";

    // Makes and shows the tip of that number and makes it the current one (a tip already on
    // show is not closed). A number without a tip does nothing but log.
    void showTipWithDelay(int num);
    // Closes the current tip; nothing without one.
    void destroyCurrentTip();
    void destroy() override;

    std::shared_ptr<Tip> currentTip;
};

}  // namespace project::location::tips
