#pragma once
// What the event registry asks of every timed event it holds.
namespace project::specialEvents::abstract {

class IEventsManager {
public:
    virtual ~IEventsManager() = default;
    // The event has read its configuration and can be asked about its state.
    virtual bool IsEventReady() const = 0;
    // Re-reads the configuration (remote, saved and, where the event has one, the cloud) and
    // brings the state up to date. Network work finishes later; the call returns at once.
    virtual void refreshEventDataFromConfig() = 0;
};

}  // namespace project::specialEvents::abstract
