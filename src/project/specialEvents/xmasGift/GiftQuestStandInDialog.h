#pragma once
// The framed stand-in of a gift quest window that is not built yet: a title naming its kind and
// a close button. One class per kind (GiftQuestStandIn<K>), so dialog classes keep kinds apart.
#include <cstdint>

#include "project/dialog/Dialog.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"

namespace project::specialEvents::xmasGift {

class GiftQuestStandInDialog : public dialog::Dialog {
public:
    GiftQuestStandInDialog(GiftQuestDialogs::Kind kind, std::int32_t levelIndex)
        : kind(kind), levelIndex(levelIndex) {}
    const GiftQuestDialogs::Kind kind;
    const std::int32_t levelIndex;

protected:
    void build() override;
};

template <GiftQuestDialogs::Kind K>
class GiftQuestStandIn final : public GiftQuestStandInDialog {
public:
    explicit GiftQuestStandIn(std::int32_t levelIndex) : GiftQuestStandInDialog(K, levelIndex) {}
};

}  // namespace project::specialEvents::xmasGift
