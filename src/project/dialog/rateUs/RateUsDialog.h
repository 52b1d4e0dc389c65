#pragma once
// The rating prompt: a sad, a neutral and a happy face. Sad leads to an apology with a support
// mail, neutral to a thank-you, happy to the platform's native rating dialog. A face acts only
// between the end of the slide-in and the start of closing, so one choice opens one follow-up
// and always closes the prompt.
#include <array>
#include <memory>

#include "project/dialog/ZentropeDialog.h"

namespace project::dialog::rateUs {

class BaseRateButton;

class RateUsDialog : public ZentropeDialog {
public:
    static constexpr double WIDTH = 1036;
    static constexpr double HEIGHT = 1030;
    enum class Face { Sad, Neutral, Happy };

    RateUsDialog();
    ~RateUsDialog() override;

    // The faces, sad, neutral and happy from left to right.
    const std::array<std::shared_ptr<BaseRateButton>, 3>& faces() const { return _faces; }
    void onFace(Face face);
    void destroy() override;

protected:
    void build() override;

private:
    std::array<std::shared_ptr<BaseRateButton>, 3> _faces;
};

}  // namespace project::dialog::rateUs
