#pragma once
// One play button of the competition's row: a back whose colour and state come from its data
// (white, blue or orange; the inactive back when not active), the caption, and a corner ribbon
// with the level's multiplier. It builds nothing until setButtonData().
#include <functional>
#include <memory>
#include <string>

#include "project/specialEvents/competition/CompetitionBaseButton.h"
#include "project/specialEvents/competition/data/CompetitionLevelActionData.h"

namespace platform::display {
class DisplayObject;
}
namespace project::util {
class TextFieldWithShadow;
}

namespace project::specialEvents::competition {

class CompetitionDialogActionButton : public CompetitionBaseButton {
public:
    using TouchFunction = std::function<void(const data::CompetitionLevelActionData& data,
                                             CompetitionDialogActionButton& button)>;
    static constexpr const char* BACK_TYPE_WHITE = "button_cube_new_frame_white_bg1";
    static constexpr const char* BACK_TYPE_BLUE = "button_cube_new_frame_blue_bg1";
    static constexpr const char* BACK_TYPE_YELLOW = "button_cube_new_frame_orange_bg1";
    static constexpr const char* BACK_DISABLE_WHITE = "button_cube_new_frame_white_bg2";
    static constexpr const char* BACK_DISABLE_BLUE = "button_cube_new_frame_blue_bg2";
    static constexpr const char* BACK_DISABLE_YELLOW = "button_cube_new_frame_orange_bg2";
    static constexpr const char* RIBBON_TYPE_BLUE = "button_angle_new_frame_blue_bg1";
    static constexpr const char* RIBBON_TYPE_VIOLET = "button_angle_new_frame_violet_bg1";
    static constexpr const char* RIBBON_TYPE_ORANGE = "button_angle_new_frame_orange_bg1";
    static constexpr int CAPTION_WIDTH = 200;

    // The back and ribbon symbols for a back id and state.
    static const char* backName(std::int32_t backId, bool active);
    static const char* ribbonName(std::int32_t backId);

    CompetitionDialogActionButton(std::string txt, TouchFunction touchFunction,
                                  Atlas atlas = nullptr);

    void setButtonData(const data::CompetitionLevelActionData& data);
    const data::CompetitionLevelActionData& buttonData() const { return _data; }
    bool hasData() const { return _hasData; }
    const std::string& backSymbol() const { return _backSymbol; }
    const std::string& ribbonSymbol() const { return _ribbonSymbol; }
    const std::shared_ptr<util::TextFieldWithShadow>& caption() const { return _caption; }
    const std::string& ribbonText() const { return _ribbonText; }
    void destroy() override;

protected:
    // Nothing is drawn before the data comes.
    void createButton() override {}
    void createBack() override;
    void createFore() override;

private:
    void onTapped();

    std::string _txt;
    TouchFunction _onTap;
    data::CompetitionLevelActionData _data;
    bool _hasData = false;
    std::string _backSymbol;
    std::string _ribbonSymbol;
    std::string _ribbonText;
    std::shared_ptr<util::TextFieldWithShadow> _caption;
};

}  // namespace project::specialEvents::competition
