#pragma once
// The yes/no question of the warnings over the pause dialog when the player leaves a level
// that counts for an event (the competition's and the gift quest's): a grey "yes" that calls
// the handler leaving the level (the warning stays until the screen changes, which removes it)
// and a bright "no" that closes the warning, the pause dialog staying below. The first answer
// stops both buttons; an answer the warning does not take yet is ignored.
#include <functional>
#include <memory>

namespace project::buttons {
class LargeButton;
}

namespace project::dialog::pauseDialog {

class ExitQuestion : public std::enable_shared_from_this<ExitQuestion> {
public:
    static constexpr int BUTTON_WIDTH = 294;
    // Each button's middle lies this far either side of the panel's (design units).
    static constexpr int BUTTON_SPREAD = 200;

    struct Answers {
        // Leaves the level; may be absent (then yes only stops the buttons).
        std::function<void()> leave;
        // Closes the warning.
        std::function<void()> close;
        // Whether the warning takes an answer now; absent: always.
        std::function<bool()> canAnswer;
    };
    // The two buttons on the row y of a panel `width` wide (stage units), with the captions
    // "yes" and "no"; each is centred on its x by `centre` (button, x). The warning adds them.
    static std::shared_ptr<ExitQuestion> create(
        Answers answers, double width, double y,
        const std::function<void(buttons::LargeButton&, double)>& centre);
    explicit ExitQuestion(Answers answers);

    void onYesTouched();
    void onNoTouched();
    bool answered() const { return _answered; }
    const std::shared_ptr<buttons::LargeButton>& yesButton() const { return _yesBtn; }
    const std::shared_ptr<buttons::LargeButton>& noButton() const { return _noBtn; }
    // The buttons destroyed, the handlers dropped; later answers do nothing.
    void destroy();

private:
    bool takesAnswer() const;
    void answer(std::function<void()> then);

    Answers _answers;
    bool _answered = false;
    bool _destroyed = false;
    std::shared_ptr<buttons::LargeButton> _yesBtn;
    std::shared_ptr<buttons::LargeButton> _noBtn;
};

}  // namespace project::dialog::pauseDialog
