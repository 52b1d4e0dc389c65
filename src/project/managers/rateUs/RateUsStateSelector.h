#pragma once
// The rate-us prompt's state machine: it holds the saved record and takes a requested state
// only by its four rules. The final answers (rated, declined, sent to support, no rating on the
// device) are never left.
#include <memory>
#include <string>

#include "project/abstract/Controller.h"
#include "project/data/rateUs/RateUsData.h"

namespace project::managers::rateUs {

class RateUsStateSelector : public abstract::Controller {
public:
    static constexpr const char* STATE_INIT = "initState";
    static constexpr const char* STATE_NOT_SUPPORT = "rate_not_support";
    static constexpr const char* STATE_NOT_SHOWED = "dialog_not_showed";
    static constexpr const char* STATE_READY_TO_SHOW = "ready_to_show";
    static constexpr const char* STATE_SHOW_NATIVE = "native_show";
    static constexpr const char* STATE_SHOWED_SUPPORT = "showed_support_dialog";
    static constexpr const char* STATE_DECLINE = "select_decline";
    static constexpr const char* STATE_LATER = "select_later";
    static constexpr const char* STATE_RATED = "select_rated";

    // The state that follows `current` when `requested` is asked for.
    static std::string next(const std::string& current, const std::string& requested);

    void setData(std::shared_ptr<data::rateUs::RateUsData> data);
    const std::shared_ptr<data::rateUs::RateUsData>& data() const { return _data; }
    const std::string& state() const { return _data->state; }

    // Applies the rules; true when the state changed.
    bool setNewState(const std::string& requested);
    // Sets the state as it stands, outside the rules (the start-up adjustment).
    void forceState(const std::string& state) { _data->state = state; }

private:
    std::shared_ptr<data::rateUs::RateUsData> _data = std::make_shared<data::rateUs::RateUsData>();
};

}  // namespace project::managers::rateUs
