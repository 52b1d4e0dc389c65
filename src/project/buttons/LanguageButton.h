#pragma once
// The language switch of the settings dialog: a round back with the flag of the current
// language. Each release moves one step along the eight languages, whatever the finger travel;
// it has no action of its own.
#include <array>
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class Image;
}

namespace project::buttons {

class LanguageButton : public TouchButton {
public:
    // By language number: English, German, French, Spanish, Portuguese, Italian, Dutch,
    // Ukrainian.
    static constexpr std::array<const char*, 8> FLAGS = {"FlagUS", "FlagGR", "FlagFR", "FlagSP",
                                                         "FlagPT", "FlagIT", "FlagNR", "FlagUA"};

    static std::shared_ptr<LanguageButton> create(Pos pos, double scale = 1) {
        return make<LanguageButton>(pos, scale);
    }
    explicit LanguageButton(Pos pos, double scale = 1);

    // The flag of a language number ("FlagUS" for an unknown one).
    static const char* flagName(int languageNumber);
    const std::shared_ptr<platform::display::Image>& flagImage() const { return _flagImage; }

protected:
    void build() override;
    void createButtonBack() override;
    void createInButtonContent() override { drawFlag(); }
    void onButtonUnTouch() override;
    void drawFlag();

    std::shared_ptr<platform::display::Image> _flagImage;
    double _scale;
};

}  // namespace project::buttons
