/*
 * Decides which requested states take effect and keeps the accepted one in the record. The static
 * next does the deciding without touching the record; setNewState stores its result, while
 * forceState bypasses it.
 */
#include "project/managers/rateUs/RateUsStateSelector.h"

namespace project::managers::rateUs {

std::string RateUsStateSelector::next(const std::string& current, const std::string& requested) {
    // Each rule works on the state the one before left.
    std::string state = current;
    // Any request is accepted from native_show, and rated or declined can be entered only from
    // here: select_later asked for select_rated stays select_later.
    if (state == STATE_SHOW_NATIVE)
        state = requested;
    if (state == STATE_LATER && (requested == STATE_SHOW_NATIVE ||
                                 requested == STATE_SHOWED_SUPPORT || requested == STATE_LATER))
        state = requested;
    if (state == STATE_READY_TO_SHOW && requested == STATE_LATER)
        state = STATE_LATER;
    if (requested == STATE_READY_TO_SHOW && (state == STATE_NOT_SHOWED || state == STATE_LATER))
        state = STATE_READY_TO_SHOW;
    return state;
}

void RateUsStateSelector::setData(std::shared_ptr<data::rateUs::RateUsData> data) {
    _data = data ? std::move(data) : std::make_shared<data::rateUs::RateUsData>();
}

bool RateUsStateSelector::setNewState(const std::string& requested) {
    auto following = next(_data->state, requested);
    if (following == _data->state)
        return false;
    _data->state = std::move(following);
    return true;
}

}  // namespace project::managers::rateUs
