#pragma once
// The step that ends the application: on start it prepares the device's job scheduler (any
// failure counts as no scheduler); terminate() asks the scheduler to end the application one
// second later, or, without a scheduler, completes the step and the application runs on.
#include "project/abstract/viewControllers/BaseViewController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionAppTerminate : public abstract::viewControllers::BaseViewController {
public:
    static constexpr double TERMINATION_DELAY = 1;

    void terminate();
    bool isSupported() const { return _supported; }

protected:
    void onStart() override;

private:
    bool _supported = false;
};

}  // namespace project::common::accountDeletion::controllers
