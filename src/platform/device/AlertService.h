#pragma once
// Native alerts: a title, a message and buttons; the answer is the index of the chosen button
// (in the order given), delivered on the main thread between frames. An alert cannot be
// cancelled: closing it without a button answers its first button (an action sheet: its last,
// the cancel button).
#include <functional>
#include <string>
#include <vector>

namespace platform::device {

struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // at least one ("OK" when empty)
    bool actionSheet = false;          // a list of choices; the last button cancels
};

class AlertService {
public:
    using Answer = std::function<void(int buttonIndex)>;

    virtual ~AlertService() = default;
    virtual bool isSupported() const = 0;
    // False when nothing could be shown; no answer comes then.
    virtual bool show(const AlertRequest& request, Answer onClose) = 0;

    // The publisher utility's form: the close button first, then the other one when not empty.
    bool showAlert(const std::string& message, const std::string& title,
                   const std::string& closeLabel, const std::string& otherLabel, Answer onClose);
    // Choices, then the cancel button (index choices.size()).
    bool showActionSheet(const std::string& title, const std::string& message,
                         const std::vector<std::string>& choices, const std::string& cancelLabel,
                         Answer onClose);
};

}  // namespace platform::device
