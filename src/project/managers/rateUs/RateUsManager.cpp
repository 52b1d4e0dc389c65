/*
 * Turns level progress and the player's answers into requests to a state machine, and mirrors the
 * machine's record into the save store. Construction configures the rating card, loads the record,
 * fits its state to the device and saves. Calls that read or change the state go through
 * followStore first, so a cleared store is reloaded before the old record can be used. The rating
 * card answers through a callback, and its outcome becomes one more state request.
 */
#include "project/managers/rateUs/RateUsManager.h"

#include <stdexcept>

#include "Main.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Log.h"
#include "project/app/Application.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::managers::rateUs {

using orrinFramework::util::DynamicValue;

namespace {
// The version of the build's configuration record.
std::int32_t buildVersion() {
    const auto& record = config::Config::CONFIG();
    const auto version = record.find("version");
    // A fractional number is cut toward zero, so 12.7 counts as 12. A missing or non-numeric entry
    // falls back to Config::VERSION.
    if (version != record.end() && version->is_number())
        return static_cast<std::int32_t>(version->get<double>());
    return config::Config::VERSION;
}
}  // namespace

RateUsManager::RateUsManager() {
    initANE();
    // This has to come before readRecord, which dereferences the store without testing it.
    if (!appData())
        throw std::runtime_error(NO_STORE_MESSAGE);
    readRecord();
}

void RateUsManager::readRecord() {
    const auto data = appData();
    _readAtClear = data->clearCount;
    try {
        _selector->setData(data::rateUs::RateUsData::fromJSON(data->rateUsData));
    } catch (const std::exception& e) {
        platform::core::Log::error("rateUs", std::string("saved record replaced: ") + e.what());
        // Null makes the selector build a default record, so the steps below still have one to
        // adjust and save.
        _selector->setData(nullptr);
    }
    setStateByANE();
    writeData();
}

void RateUsManager::setStateByANE() {
    const auto rating = platform::device::PhoneServices::rating();
    // Lack of support overrides whatever state was saved, even a final answer.
    if (!rating || !rating->isSupported()) {
        _selector->forceState(RATE_NOT_SUPPORT);
        return;
    }
    // A native_show left over is an app closed while the card was open.
    if (_selector->state() == INIT_STATE || _selector->state() == NATIVE_SHOW)
        _selector->forceState(DIALOG_NOT_SHOWED);
}

void RateUsManager::writeData() {
    const auto data = appData();
    if (!data)
        return;
    data->rateUsData = _selector->data()->toJSON();
    data->write();
}

void RateUsManager::followStore() {
    const auto data = appData();
    if (data && data->clearCount != _readAtClear)
        readRecord();
}

void RateUsManager::initANE() {
    const auto& record = config::Config::CONFIG();
    const auto id = record.find("googleid");
    if (const auto rating = platform::device::PhoneServices::rating())
        rating->configure(id != record.end() && id->is_string() ? id->get<std::string>() : "0");
}

bool RateUsManager::canShowRateDialog() {
    // The update runs even if reviewVersion then blocks the prompt, so a due "ready_to_show" is
    // already saved when the block goes away.
    updateData();
    const auto& remote = Main::REMOTE_CONFIG;
    if (remote.is_object()) {
        const auto review = remote.find("reviewVersion");
        if (review != remote.end() && !review->is_null()) {
            if (DynamicValue::toInt(*review) == buildVersion())
                return false;
        }
    }
    return _selector->state() == READY_TO_SHOW;
}

void RateUsManager::updateData() {
    followStore();
    const auto data = appData();
    if (!data)
        return;
    const std::int32_t done = data->maxDoneLevel();
    // Wide: a damaged record's level of the last opening may lie anywhere in the int range.
    const std::int64_t sinceLast = std::int64_t{done} - _selector->data()->lastShowAtLevel;
    // With the last opening at level 25, 44 levels done give a gap of 19 and no request; 45 give
    // 20 and the request goes out.
    if (done >= START_LEVEL && sinceLast >= REPEAT_COMPLETE_LEVEL)
        changeState(READY_TO_SHOW);
}

void RateUsManager::dialogShowed() {
    // A pending reload must happen before the level is set. Left to changeState, it would replace
    // the record and lose the new level.
    followStore();
    if (const auto data = appData())
        _selector->data()->lastShowAtLevel = data->maxDoneLevel();
    changeState(SELECT_LATER);
}

bool RateUsManager::changeState(const std::string& state) {
    followStore();
    const bool changed = _selector->setNewState(state);
    writeData();
    return changed;
}

void RateUsManager::showNativeDialog(const NativeTexts& texts) {
    const auto rating = platform::device::PhoneServices::rating();
    if (!rating || !rating->isSupported()) {
        // A device without the card counts as a dismissal, so the caller still gets the state
        // request and the thank-you dialog, here before this method returns.
        onNativeOutcome(Outcome::Dismissed);
        return;
    }
    // The card may answer after the manager is gone; a weak reference neither keeps it alive nor
    // dangles.
    const std::weak_ptr<Controller> weak = weak_from_this();
    rating->show(texts, [weak](Outcome outcome) {
        const auto self = std::static_pointer_cast<RateUsManager>(weak.lock());
        if (self && !self->isDisposed)
            self->onNativeOutcome(outcome);
    });
}

const char* RateUsManager::stateOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Rated:
            return SELECT_RATED;
        case Outcome::Declined:
            return SELECT_DECLINE;
        case Outcome::Later:
        case Outcome::Dismissed:
            break;
    }
    return SELECT_LATER;
}

void RateUsManager::onNativeOutcome(Outcome outcome) {
    if (isDisposed)
        return;
    changeState(stateOf(outcome));
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(
            dialog::Dialog::create<dialog::rateUs::RateUsThanksDialog>());
}

void RateUsManager::destroy() {
    Controller::destroy();
}

// The reference points into the current record, and a later reload replaces that record, so copy
// the string to keep it.
const std::string& RateUsManager::state() {
    followStore();
    return _selector->state();
}

std::int32_t RateUsManager::lastShowAtLevel() {
    followStore();
    return _selector->data()->lastShowAtLevel;
}

}  // namespace project::managers::rateUs
