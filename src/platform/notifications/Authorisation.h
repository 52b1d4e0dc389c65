#pragma once
// The player's answer to the notification permission, as the notification services report it.
#include <optional>
#include <string>

namespace platform::notifications {

enum class Authorisation { NotDetermined, Authorised, Denied };

// "authorised", "not_determined", "denied".
inline const char* authorisationText(Authorisation a) {
    switch (a) {
        case Authorisation::Authorised:
            return "authorised";
        case Authorisation::Denied:
            return "denied";
        case Authorisation::NotDetermined:
            break;
    }
    return "not_determined";
}

inline std::optional<Authorisation> authorisationFromText(const std::string& text) {
    if (text == "authorised")
        return Authorisation::Authorised;
    if (text == "denied")
        return Authorisation::Denied;
    if (text == "not_determined")
        return Authorisation::NotDetermined;
    return std::nullopt;
}

}  // namespace platform::notifications
