#pragma once
// The framed stand-in of a start-up dialog of the level map that is not built yet: a title naming
// its kind and a close button. One class per kind (StartUpStandIn<K>), so that the map's queue,
// which tells dialogs apart by class, keeps the kinds apart.
#include <nlohmann/json.hpp>

#include "project/dialog/Dialog.h"
#include "project/screen/levelPack/StartUpDialogs.h"

namespace project::screen::levelPack {

class StartUpStandInDialog : public dialog::Dialog {
public:
    StartUpStandInDialog(StartUpDialogs::Kind kind, nlohmann::json params)
        : kind(kind), params(std::move(params)) {}
    const StartUpDialogs::Kind kind;
    // What the map handed over (the sale record of a sale offer).
    const nlohmann::json params;

protected:
    void build() override;
};

template <StartUpDialogs::Kind K>
class StartUpStandIn final : public StartUpStandInDialog {
public:
    explicit StartUpStandIn(nlohmann::json params) : StartUpStandInDialog(K, std::move(params)) {}
};

}  // namespace project::screen::levelPack
