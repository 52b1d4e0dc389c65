/*
 * Turns the counters of the level in play and the scores of a finished win calculator into four
 * rows, then draws them as three text columns over a plate. build calls rowsFor once and keeps the
 * result, so rows() reports what was drawn even if the level's counters move on.
 */
#include "project/specialEvents/xmasGift/complete/TextContaiterElement.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/dialog/levelEnd/CompleteDialog.h"
#include "project/location/GameLocation.h"
#include "project/location/WinDataCalculator.h"
#include "project/location/menu/StarProgress.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::xmasGift::complete {

namespace {
// Offsets from the element's origin: the four rows start at -160, -78, 4 and 86, and the label and
// score columns sit 330 to either side.
constexpr int ROW_TOP = -160;
constexpr int ROW_STEP = 82;
constexpr int LABEL_X = -330;
constexpr int VALUE_X = 60;
constexpr int SCORE_X = 330;
}  // namespace

std::vector<TextContaiterElement::Row> TextContaiterElement::rowsFor(
    const location::WinDataCalculator& calculator) {
    const auto* level = location::GameLocation::instance();
    // Without a level in play, or without its star progress, the time is formatted from 0.
    const std::int32_t framesLeft =
        level && level->starProgress ? static_cast<std::int32_t>(level->starProgress->index) : 0;
    const int matches = level ? level->matchCount : 0;
    const int bombs = level ? level->bombCount : 0;
    return {{"time_txt", dialog::levelEnd::CompleteDialog::formatTime(framesLeft),
             calculator.timeScore},
            {"matches_txt", std::to_string(matches), calculator.matchScore},
            {"bombs_txt", std::to_string(bombs), calculator.bombScore},
            {"level_score_txt", "", calculator.levelSore}};
}

void TextContaiterElement::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x, double y,
    const location::WinDataCalculator& calculator) {
    if (parent)
        parent->addChild(content);
    content->setPosition(adapt(x), adapt(y));
    content->setTouchable(false);
    if (const auto lib = libraryDefault(); lib && lib->containsStaticMovie(PLATE)) {
        drawGraphics(PLATE);
        align("center", "center");
    }
    _rows = rowsFor(calculator);
    using util::TextUtil;
    int y0 = ROW_TOP;
    for (const auto& row : _rows) {
        // The empty value marks the level score row, which gets the larger type.
        const bool total = row.value.empty();
        const double size = total ? 64 : 56;
        // Here align is the column's alignment and hides the align method used above for the
        // plate.
        for (const auto& [text, px, align] :
             {std::tuple{getText(row.label), LABEL_X, "left"},
              std::tuple{row.value, VALUE_X, "center"},
              std::tuple{std::to_string(row.score), SCORE_X, "right"}}) {
            // Drops the value column of the level score row, which keeps just its label and score.
            if (text.empty())
                continue;
            if (auto field = TextUtil::createTxt(px, y0, text, TextUtil::ZA_DOD_MAIN, size, align,
                                                 TextUtil::WHITE, 300))
                content->addChild(field);
        }
        y0 += ROW_STEP;
    }
}

}  // namespace project::specialEvents::xmasGift::complete
