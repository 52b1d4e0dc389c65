/*
 * Builds a titled panel with a row for each of the first friends in the cloud manager's
 * friendsBeatenYouIds, and an OK button that closes it. The ids are copied while building, so a
 * later change of the list does not reach the open dialog. The rows and the button live until
 * destroy(), which takes them down before the base.
 */
#include "project/dialog/BeatenDialog.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/cloud/CloudManager.h"
#include "project/dialog/FriendCell2.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
constexpr double TEXT_CENTRE_Y = 214;
constexpr int TEXT_MAX_WIDTH = 840;
constexpr double ROW_X = 90;
constexpr int BUTTON_WIDTH = 400;
constexpr double BUTTON_CENTRE_Y = 826;
}  // namespace

BeatenDialog::~BeatenDialog() = default;

void BeatenDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("hurry_up"));
    using util::TextUtil;
    if (auto text = TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, getText("hurry_up_desc"),
                                        TextUtil::ZA_DOD_MAIN, 60, "center", TextUtil::WHITE,
                                        TEXT_MAX_WIDTH)) {
        text->setY(adapt(TEXT_CENTRE_Y) - text->height() / 2);
        _panel->addChild(text);
    }
    std::vector<std::string> ids;
    if (const auto& cloud = app().cloudManager)
        ids = cloud->friendsBeatenYouIds;
    // A preview without a list still gets three rows, while a filled list is used even in a
    // preview. Without the flag an empty list simply gives no rows.
    if (_isTest && ids.empty())
        ids = {"", "", ""};
    // Ids past the third are dropped. The rows lie at 388, 520 and 652.
    for (std::size_t i = 0; i < ids.size() && i < MAX_ROWS; ++i) {
        auto row = FriendCell2::create(ids[i]);
        row->content->setPosition(adapt(ROW_X), adapt(FIRST_ROW_Y + ROW_STEP * double(i)));
        // The panel takes only the row's content; the cell itself is kept in _rows so that
        // destroy() can reach it.
        _panel->addChild(row->content);
        _rows.push_back(std::move(row));
    }
    const std::weak_ptr<BeatenDialog> weak = weakSelf<BeatenDialog>();
    _okBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _okBtn->setPosition(_dWidth / 2.0, adapt(BUTTON_CENTRE_Y));
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
}

void BeatenDialog::destroy() {
    if (isDisposed)
        return;
    for (auto& row : _rows)
        row->destroy();
    _rows.clear();
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
