/*
 * Turns the windows of the current and next iteration into at most two reminders.
 * refreshNotifications() drives it: it clears both ids, checks readiness, reads the windows, lets
 * plan() choose the times and passes each one to schedule(). plan() depends on its arguments
 * alone, so its rules can be tried without a manager or a clock. All times stay in server
 * milliseconds until schedule() shifts them to device time.
 */
#include "project/specialEvents/competition/CompetitionNotificationManager.h"

#include <cstdint>

#include "DIZeroroRezor.h"
#include "project/app/Application.h"
#include "project/config/NotificationsConfig.h"
#include "project/localization/Language.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/ServerDate.h"

namespace project::specialEvents::competition {

using localization::Language;
using project::config::NotificationsConfig;

namespace {

// The current and next iteration's windows; none without a configuration manager.
std::optional<std::pair<std::optional<CompetitionNotificationManager::Window>,
                        std::optional<CompetitionNotificationManager::Window>>>
windowsOf(const CompetitionManager& competition) {
    // An empty outer result means there is no configuration manager; an empty inner one means that
    // iteration doesn't exist.
    const auto& configs = competition.configManager();
    if (!configs)
        return std::nullopt;
    // A missing start or end stays unset instead of becoming 0, so plan() can tell an unknown time
    // from a past one.
    auto window = [](const config::CompConfigManager::Iteration& it)
        -> std::optional<CompetitionNotificationManager::Window> {
        if (!it)
            return std::nullopt;
        CompetitionNotificationManager::Window w;
        if (it->startAt)
            w.startMs = double(*it->startAt);
        if (it->endAt)
            w.endMs = double(*it->endAt);
        return w;
    };
    return std::make_pair(window(configs->config()), window(configs->nexConfig()));
}

}  // namespace

CompetitionNotificationManager::Plan CompetitionNotificationManager::plan(
    std::optional<Window> current, std::optional<Window> next, double nowMs) {
    // The next iteration is cleared once it is promoted, so it can't also serve as its own
    // successor.
    if (next && !current) {
        current = next;
        next.reset();
    }
    Plan out;
    // A current iteration lacking either end yields an empty plan, even if the next one is
    // complete.
    if (!current || !current->startMs || !current->endMs)
        return out;
    double start = *current->startMs;
    double warning = *current->endMs - END_WARNING_MS;
    // Start and warning move on independently. With a current window of 0 to 11 h and a next one
    // of 20 to 30 h, at 5 h the start becomes 20 h while the warning stays at 9 h; at 10 h the
    // warning moves to 28 h as well.
    if (next) {
        if (start <= nowMs && next->startMs)
            start = *next->startMs;
        if (warning <= nowMs && next->endMs)
            warning = *next->endMs - END_WARNING_MS;
    }
    // Only times strictly ahead are kept; one equal to now is dropped.
    if (start > nowMs)
        out.startAt = start;
    if (warning > nowMs)
        out.warningAt = warning;
    return out;
}

std::shared_ptr<CompetitionNotificationManager> CompetitionNotificationManager::create() {
    auto manager = std::make_shared<CompetitionNotificationManager>();
    manager->refreshNotifications();
    return manager;
}

bool CompetitionNotificationManager::isReady() {
    const auto& events = app().eventsManager;
    return events && events->competitions && events->competitions->isReadyForLocalNotifications();
}

void CompetitionNotificationManager::refreshNotifications() {
    // Cancelling comes before the readiness check, so reminders set earlier disappear when the
    // competition is no longer ready.
    DIZeroroRezor::cancelCustomNotification(NotificationsConfig::ID_Competition_1);
    DIZeroroRezor::cancelCustomNotification(NotificationsConfig::ID_Competition_2);
    if (!isReady())
        return;
    const auto& competition = app().eventsManager->competitions;
    const auto windows = windowsOf(*competition);
    if (!windows)
        return;
    const auto p =
        plan(windows->first, windows->second, double(config::CompetitionSettings::getNowTime()));
    if (p.startAt)
        schedule(NotificationsConfig::ID_Competition_1, Language::COMPETITION_NOTIF_1, *p.startAt);
    if (p.warningAt)
        schedule(NotificationsConfig::ID_Competition_2, Language::COMPETITION_NOTIF_2,
                 *p.warningAt);
}

// Cancelling the id first makes a repeated call replace the reminder. The shift to device time
// must precede getTime(), since the scheduler is given the shifted value.
void CompetitionNotificationManager::schedule(int id, const char* bodyTextId, double serverTimeMs) {
    DIZeroroRezor::cancelCustomNotification(id);
    if (!isReady())
        return;
    util::ServerDate date(false);
    date.setTime(serverTimeMs, true);
    date.shiftServerToDevice();
    DIZeroroRezor::scheduleCustomNotification(static_cast<std::int64_t>(date.getTime()),
                                              Language::getText(Language::LOCAL_NOTIF_TITLE),
                                              Language::getText(bodyTextId), "", id);
}

}  // namespace project::specialEvents::competition
