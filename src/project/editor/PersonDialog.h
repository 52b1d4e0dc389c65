#pragma once
// The developer registration: the level tools ask who is working (their saves carry the
// name) until the save store holds a personId. One button per person; a tap stores the choice,
// writes the store and closes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "project/dialog/Dialog.h"

namespace project::editor {

class PersonDialog : public dialog::Dialog {
public:
    static constexpr std::array<const char*, 3> PERSONS = {"designer", "tester", "developer"};

    const std::vector<std::shared_ptr<buttons::TouchButton>>& personButtons() const {
        return _personButtons;
    }
    // What a tap on the person's button does.
    void choose(const std::string& person);
    void destroy() override;

protected:
    void build() override;

private:
    std::vector<std::shared_ptr<buttons::TouchButton>> _personButtons;
};

}  // namespace project::editor
