#pragma once
// The ids of the events' local notifications. The publisher utility's own notifications share
// the id space: 100 is its default custom id, the come-back reminders start at 900.
namespace project::config {

class NotificationsConfig {
public:
    // A class of constants only: constructing it fails with "Static class".
    NotificationsConfig();

    // A competition iteration starts.
    static constexpr int ID_Competition_1 = 490;
    // A competition iteration ends in two hours.
    static constexpr int ID_Competition_2 = 491;
    // The level-up key is back.
    static constexpr int ID_LevelUp = 492;
};

}  // namespace project::config
