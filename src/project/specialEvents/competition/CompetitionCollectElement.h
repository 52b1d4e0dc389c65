#pragma once
// The target-tile panel of the competition dialogs: the plate, the "collect" caption, the
// picture of the tile kind and, on request, a question sign with a tap area over the panel.
#include <functional>
#include <memory>

#include "project/specialEvents/competition/LeaderBoardView.h"

namespace project::specialEvents::competition {

class CompetitionCollectElement : public LeaderBoardView {
public:
    static std::shared_ptr<CompetitionCollectElement> create(int elementID, bool withButton,
                                                             std::function<void()> callback);
    CompetitionCollectElement(int elementID, bool withButton, std::function<void()> callback);

    void removeQuestionMark();
    // Later taps do nothing.
    void makeUntouchable() { _callback = nullptr; }
    void destroy() override;

    const DisplayPtr& questionMark() const { return _btnQuestionMark; }
    const std::shared_ptr<buttons::TouchButton>& tapArea() const { return _tapArea; }
    bool isTouchable() const { return _callback != nullptr; }

private:
    void build();

    int _elementID;
    bool _withButton;
    std::function<void()> _callback;
    DisplayPtr _btnQuestionMark;
    std::shared_ptr<buttons::TouchButton> _tapArea;
};

}  // namespace project::specialEvents::competition
