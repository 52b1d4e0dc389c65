#pragma once
// A dialog class as a value: what the map's dialog queue stores beside each opener, so that it
// can tell when a dialog of that class (or of a class derived from it) has gone, and name it in
// its errors. An empty DialogClass stands for "no class".
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace project::dialog {

class Dialog;

class DialogClass {
public:
    DialogClass() = default;
    template <class T>
    static DialogClass of() {
        return DialogClass(typeid(T),
                           [](const Dialog& d) { return dynamic_cast<const T*>(&d) != nullptr; });
    }

    bool empty() const { return !_type.has_value(); }
    explicit operator bool() const { return !empty(); }
    // The same class exactly (a derived class is another class).
    bool operator==(const DialogClass& other) const { return _type == other._type; }
    // The dialog is of this class or of a class derived from it; never for an empty class.
    bool isInstance(const Dialog& dialog) const { return _isInstance && _isInstance(dialog); }
    // The qualified name ("project::dialog::InfoDialog"); "null" for an empty class.
    std::string name() const;

private:
    DialogClass(const std::type_info& type, std::function<bool(const Dialog&)> isInstance)
        : _type(std::type_index(type)), _isInstance(std::move(isInstance)) {}

    std::optional<std::type_index> _type;
    std::function<bool(const Dialog&)> _isInstance;
};

}  // namespace project::dialog
