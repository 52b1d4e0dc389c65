#pragma once
// Where the player's language number is kept between runs. The save store (AppData) is the real
// keeper; Language reads the number through this interface on every lookup, so the texts follow
// a change of the number at once.
namespace project::localization {

class ILanguageStore {
public:
    virtual ~ILanguageStore() = default;

    // The language number, 0 to 7.
    virtual int currLangNum() const = 0;
    // The store keeps the number within 0 to 7 (a value above 7 becomes 0).
    virtual void setCurrLangNum(int value) = 0;
    // False while the next start is to pick the language from the device.
    virtual bool languageUpdated() const = 0;
    virtual void setLanguageUpdated(bool value) = 0;
    // Makes the stored record durable.
    virtual void write() = 0;
};

}  // namespace project::localization
