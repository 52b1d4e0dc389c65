/*
 * Edits the saved gift quest record from a grid of buttons, so that its states can be reached
 * without playing. The record's buttons go through changeRecord(), which applies one change and
 * writes the save at once. The other two ask the cloud for its configuration and swap this dialog
 * for the quest's own one.
 */
#include "project/cheats/SantaQuestCheatDialog.h"

#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

namespace project::cheats {

using specialEvents::xmasGift::data::SantaEventData;
using specialEvents::xmasGift::data::SantaQuestSavableData;
using specialEvents::xmasGift::data::SantaQuestSavableDataHelper;

namespace {

// The saved record and a write after the change; nothing without a record.
template <class Change>
void changeRecord(Change change) {
    // Without saved data or a quest record the change is not even called, so the actions below can
    // use the record they are given without a check.
    const auto& data = app::Application::instance().data;
    if (!data || !data->santaQuestEventData)
        return;
    change(*data->santaQuestEventData);
    data->write();
}

}  // namespace

void SantaQuestCheatDialog::open() {
    openOnScreen(dialog::Dialog::create<SantaQuestCheatDialog>());
}

void SantaQuestCheatDialog::createTitleAndButtons() {
    createTitleAndFrame(TITLE);
    // The actions handed over by address are static and need no dialog. Two buttons and a
    // separator bring the row to 3, so "comp lvl1" stands at y = 120 + 3 * 130 = 510.
    createSimpleCheatButton("+1 gold key", &addGoldKey);
    createSimpleCheatButton("rem keys", &removeKeys);
    addSeparator();
    createSimpleCheatButton("comp lvl1", &completeFirstLevel);
    addNewColumn();
    createSimpleCheatButton("clear levels", &clearLevels);
    createSimpleCheatButton("clear chests", &clearChests);
    addSeparator();
    createSimpleCheatButton("update Event Conf", &updateEventConfig);
    addNewColumn();
    // Only this button needs the dialog itself, because its action closes it. The weak pointer
    // avoids a cycle through the button's listener, and isDisposed covers a dialog that is closed
    // but still held somewhere.
    const auto self = weakSelf<SantaQuestCheatDialog>();
    createSimpleCheatButton("EventDialog", [self] {
        if (auto dialog = self.lock(); dialog && !dialog->isDisposed)
            dialog->openEventDialog();
    });
}

void SantaQuestCheatDialog::addGoldKey() {
    changeRecord([](SantaQuestSavableData& r) { ++r.goldKeysCount; });
}

void SantaQuestCheatDialog::removeKeys() {
    changeRecord([](SantaQuestSavableData& r) { r.goldKeysCount = 0; });
}

void SantaQuestCheatDialog::completeFirstLevel() {
    // The record goes unused because the slot is reached through SantaEventData. changeRecord()
    // still serves as the check that a record exists and as the write afterwards, which also
    // happens when there is no slot 0.
    changeRecord([](SantaQuestSavableData&) {
        if (auto* slot = SantaEventData::GetEventLevelDataByIndex(0))
            slot->SetTimeForLevelVictory();
    });
}

void SantaQuestCheatDialog::clearLevels() {
    changeRecord([](SantaQuestSavableData& r) {
        // The helper's result replaces the whole list, so no slot of the old one is kept.
        r.levelsData = SantaQuestSavableDataHelper::ClearEventLevelsData();
    });
}

void SantaQuestCheatDialog::clearChests() {
    changeRecord([](SantaQuestSavableData& r) {
        r.chestsData = SantaQuestSavableDataHelper::ClearEventChestsData();
    });
}

void SantaQuestCheatDialog::updateEventConfig() {
    cloud::Parse::RequestConfig();
}

void SantaQuestCheatDialog::openEventDialog() {
    const auto& quest = app::Application::instance().santaEventManager;
    // Checked before anything is opened, so without a current event this dialog stays up and the
    // tap has no effect.
    if (!quest || !quest->CurrentEvent())
        return;
    // The new dialog joins the current screen first, then this one closes.
    openOnScreen(dialog::Dialog::create<specialEvents::xmasGift::SantaEventDialog>());
    onClose();
}

}  // namespace project::cheats
