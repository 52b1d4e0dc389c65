#pragma once
// The desktop stand-in of a phone's local notification service. Its state (the permission, the
// channel, the pending notifications) lives in "<folder>/notifications.json", so a schedule
// outlives the process as on a phone. The permission is asked on a card (an alert: "Allow" or
// "Don't allow"); poll() shows each notification that has come due as a card ("Open" selects
// it) and drops it from the schedule.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/notifications/LocalNotificationService.h"

namespace platform::device {
class AlertService;
}

namespace platform::notifications {

class DesktopLocalNotifications final
    : public LocalNotificationService,
      public std::enable_shared_from_this<DesktopLocalNotifications> {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    // A larger state file is not read (the schedule starts empty).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
    // A phone keeps a bounded number of pending notifications; more are refused.
    static constexpr std::size_t MAX_PENDING = 500;
    static constexpr std::size_t MAX_TEXT_BYTES = 4096;
    static constexpr const char* PERMISSION_TITLE = "Notifications";
    static constexpr const char* PERMISSION_MESSAGE =
        "Allow Glimmerfall 2 to send you notifications?";
    static constexpr const char* ALLOW = "Allow";
    static constexpr const char* DONT_ALLOW = "Don't allow";
    static constexpr const char* OPEN = "Open";
    static constexpr const char* DISMISS = "Dismiss";

    DesktopLocalNotifications(std::filesystem::path folder,
                              std::shared_ptr<device::AlertService> alerts);

    void setUp(const std::string& channelId, const std::string& channelName) override;
    Authorisation authorisationStatus() const override { return _authorisation; }
    void requestAuthorisation() override;
    void addAuthorisationListener(AuthorisationListener listener) override;
    void registerService() override;
    bool isRegistered() const override { return _registered; }

    void schedule(const LocalNotification& notification) override;
    void scheduleAll(const std::vector<LocalNotification>& notifications) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<LocalNotification> pending() const override { return _pending; }

    void addNotificationListener(NotificationListener listener) override;
    void addSelectedListener(NotificationListener listener) override;

    // Shows the notifications due at nowMs (earliest first) and drops them from the schedule.
    // Returns how many came due.
    std::size_t poll(std::int64_t nowMs);

    const std::filesystem::path& file() const { return _file; }
    // How many times the state file has been written by this service.
    std::size_t writes() const { return _writes; }

private:
    void load();
    void save();
    // Into the schedule without writing it; false when the schedule is full.
    bool add(const LocalNotification& notification);
    void setAuthorisation(Authorisation a);

    std::filesystem::path _file;
    std::shared_ptr<device::AlertService> _alerts;
    Authorisation _authorisation = Authorisation::NotDetermined;
    bool _registered = false;
    bool _asking = false;
    std::string _channelId;
    std::string _channelName;
    std::vector<LocalNotification> _pending;
    std::size_t _writes = 0;
    std::vector<AuthorisationListener> _authorisationListeners;
    std::vector<NotificationListener> _shownListeners;
    std::vector<NotificationListener> _selectedListeners;
};

}  // namespace platform::notifications
