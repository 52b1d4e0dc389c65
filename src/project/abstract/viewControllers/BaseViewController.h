#pragma once
// A composite step of a user flow: it starts child steps, drops and disposes each child when
// it completes, and announces its own completion through one event. Disposing a step disposes
// its remaining children, newest first, and announces nothing.
#include <memory>
#include <vector>

#include "project/abstract/interfaces/IViewController.h"

namespace project::abstract::viewControllers {

class BaseViewController : public interfaces::IViewController,
                           public std::enable_shared_from_this<BaseViewController> {
public:
    BaseViewController();
    ~BaseViewController() override;
    BaseViewController(const BaseViewController&) = delete;
    BaseViewController& operator=(const BaseViewController&) = delete;

    void start() override { onStart(); }
    // Null gives false; otherwise the child is kept, listened to and started.
    virtual bool addController(const std::shared_ptr<interfaces::IViewController>& controller);
    // Drops and disposes a child (not announcing its completion); others are left alone.
    virtual void removeController(const std::shared_ptr<interfaces::IViewController>& controller);
    const std::shared_ptr<orrinFramework::util::EventSender>& completed() const override {
        return _completed;
    }
    void dispose() override;
    bool isDisposed() const override { return _disposed; }
    const std::vector<std::shared_ptr<interfaces::IViewController>>& children() const {
        return _children;
    }

protected:
    // Subclasses build their first children or their dialog, then call the base.
    virtual void onStart() {}
    virtual void complete() { onCompleted(); }
    virtual void onCompleted();

private:
    void onChildCompleted(const orrinFramework::util::EventSender::Sender& sender);

    bool _disposed = false;
    std::shared_ptr<orrinFramework::util::EventSender> _completed;
    std::vector<std::shared_ptr<interfaces::IViewController>> _children;
};

}  // namespace project::abstract::viewControllers
