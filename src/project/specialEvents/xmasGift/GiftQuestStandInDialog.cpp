/*
 * Builds a plain framed window titled with its kind's name, and marks the welcome as shown when it
 * stands in for that one.
 */
#include "project/specialEvents/xmasGift/GiftQuestStandInDialog.h"

#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::specialEvents::xmasGift {

void GiftQuestStandInDialog::build() {
    // As the welcome itself: once made, it is never queued again.
    if (kind == GiftQuestDialogs::Kind::Welcome)
        if (const auto data = appData(); data && data->santaQuestEventData) {
            // Written to the save at once, before drawing; without app data or a quest record
            // nothing is marked.
            data->santaQuestEventData->isTipsShowed = true;
            data->write();
        }
    _dWidth = static_cast<int>(adapt(950));
    _dHeight = static_cast<int>(adapt(600));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(GiftQuestDialogs::kindName(kind), 510);
    createCloseButton();
}

}  // namespace project::specialEvents::xmasGift
