#pragma once
// The message shown wherever an action needs the network and none is reachable.
#include "project/dialog/InfoDialog.h"

namespace project::dialog {

class NoInternetDialog : public InfoDialog {
public:
    NoInternetDialog() : InfoDialog("no_internet", "no_internet_desc") {}
};

}  // namespace project::dialog
