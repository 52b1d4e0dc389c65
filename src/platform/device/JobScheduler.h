#pragma once
// The device's job scheduler, as far as the game uses it: a job that ends the application a
// given delay from now. The desktop stand-in quits the runtime's frame loop when the delay has
// passed on the device clock (the normal shutdown: the save is flushed); a platform without a
// scheduler says so in initialize().
#include <memory>

namespace platform::device {

class JobScheduler {
public:
    virtual ~JobScheduler() = default;
    // Prepares the scheduler; false when the platform has none (nothing can be scheduled).
    virtual bool initialize() = 0;
    // Ends the application delaySeconds from now.
    virtual void terminateApp(double delaySeconds) = 0;

    // The scheduler in use (the desktop stand-in unless a test installs a double).
    static std::shared_ptr<JobScheduler> device();
    // nullptr: back to the desktop stand-in.
    static void setDevice(std::shared_ptr<JobScheduler> scheduler);
};

// Quits the frame loop (as a window's close does) once the delay has passed on the device
// clock, checked at the start of each frame.
class QuitJobScheduler final : public JobScheduler,
                               public std::enable_shared_from_this<QuitJobScheduler> {
public:
    bool initialize() override;
    void terminateApp(double delaySeconds) override;
    // Whether a termination is waiting for its time.
    bool isScheduled() const { return _scheduled; }

private:
    void check();
    bool _scheduled = false;
    double _dueSeconds = 0;
};

}  // namespace platform::device
