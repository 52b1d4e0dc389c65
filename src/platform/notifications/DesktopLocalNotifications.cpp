/*
 * Keeps a schedule of local notifications in memory and mirrors it to a JSON file. The constructor
 * loads the file, and changes to the schedule, channel or permission go through save(), which
 * rewrites it whole. poll() takes out what has come due, saves, then tells the shown listeners and
 * puts up a card whose first button tells the selected listeners. Permission follows a similar
 * path: a card's answer reaches setAuthorisation(), which saves and then informs its listeners.
 */
#include "platform/notifications/DesktopLocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/AlertService.h"

namespace platform::notifications {

namespace {
using json = nlohmann::json;

// Text from the file is not taken on trust: a missing or non-string value becomes empty, and a
// longer one is cut to limit bytes.
std::string bounded(const json& v, std::size_t limit) {
    if (!v.is_string())
        return {};
    std::string s = v.get<std::string>();
    if (s.size() > limit)
        s.resize(limit);
    return s;
}
}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path folder,
                                                     std::shared_ptr<device::AlertService> alerts)
    : _file(std::move(folder) / FILE_NAME), _alerts(std::move(alerts)) {
    load();
}

// ---- the state file ------------------------------------------------------------------------
void DesktopLocalNotifications::load() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(_file, ec);
    // No file yet, as on a first run: the defaults stand, with no warning.
    if (ec)
        return;
    if (size > MAX_FILE_BYTES) {
        core::Log::warning("notifications", "state file too large; starting with no schedule");
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test below just as a valid array or number would.
    const json state = json::parse(text, nullptr, false);
    if (!state.is_object()) {
        core::Log::warning("notifications", "state file unreadable; starting with no schedule");
        return;
    }
    // Fields are fetched as json and checked afterwards, because value() with a typed default
    // would throw on a field of the wrong type. An unknown permission text falls back to
    // NotDetermined, so the player can be asked again.
    _authorisation = authorisationFromText(bounded(state.value("authorisation", json()), 32))
                         .value_or(Authorisation::NotDetermined);
    // Registration counts only together with the permission, the same rule registerService() and
    // setAuthorisation() keep. A stored 1 or "true" is not equal to json(true) and reads as false.
    _registered = state.value("registered", json(false)) == json(true) &&
                  _authorisation == Authorisation::Authorised;
    _channelId = bounded(state.value("channelId", json()), MAX_TEXT_BYTES);
    _channelName = bounded(state.value("channelName", json()), MAX_TEXT_BYTES);
    const json list = state.value("pending", json::array());
    if (!list.is_array())
        return;
    for (const auto& item : list) {
        if (_pending.size() >= MAX_PENDING)
            break;
        // A missing key yields null here and fails the integer test, so the item["id"] and
        // item["at"] reads below find their keys. A bad entry is skipped without losing the rest.
        if (!item.is_object() || !item.value("id", json()).is_number_integer() ||
            !item.value("at", json()).is_number_integer())
            continue;
        LocalNotification n;
        n.id = item["id"].get<int>();
        n.fireAtMs = item["at"].get<std::int64_t>();
        n.title = bounded(item.value("title", json()), MAX_TEXT_BYTES);
        n.body = bounded(item.value("body", json()), MAX_TEXT_BYTES);
        n.smallIcon = bounded(item.value("smallIcon", json()), MAX_TEXT_BYTES);
        n.largeIcon = bounded(item.value("largeIcon", json()), MAX_TEXT_BYTES);
        n.sound = bounded(item.value("sound", json()), MAX_TEXT_BYTES);
        // Ids stay unique in _pending: when the file repeats one, the later entry wins and takes
        // the later position.
        std::erase_if(_pending, [&](const LocalNotification& p) { return p.id == n.id; });
        _pending.push_back(std::move(n));
    }
}

// Writes the whole state each time, so callers change the members first and save once afterwards.
void DesktopLocalNotifications::save() {
    ++_writes;
    json list = json::array();
    for (const auto& n : _pending)
        list.push_back({{"id", n.id},
                        {"at", n.fireAtMs},
                        {"title", n.title},
                        {"body", n.body},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"sound", n.sound}});
    const json state = {{"authorisation", authorisationText(_authorisation)},
                        {"registered", _registered},
                        {"channelId", _channelId},
                        {"channelName", _channelName},
                        {"pending", list}};
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    // Written beside and renamed, so a crash mid-write keeps the previous schedule.
    auto temp = _file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Cutting text to a byte limit can split a UTF-8 character; the replace handler
        // substitutes such bytes where the default one would throw.
        out << state.dump(2, ' ', false, json::error_handler_t::replace);
        if (!out) {
            core::Log::warning("notifications", "could not write the schedule");
            return;
        }
    }
    // The inner block has closed the stream, which must happen before the rename: buffered text is
    // flushed and Windows does not have to move an open file.
    std::filesystem::rename(temp, _file, ec);
    if (ec)
        core::Log::warning("notifications", "could not keep the schedule: " + ec.message());
}

// ---- channel and permission ----------------------------------------------------------------
void DesktopLocalNotifications::setUp(const std::string& channelId,
                                      const std::string& channelName) {
    _channelId = channelId;
    _channelName = channelName;
    save();
}

void DesktopLocalNotifications::setAuthorisation(Authorisation a) {
    _authorisation = a;
    // Losing the permission also ends the registration; a later grant needs a new
    // registerService() call.
    if (a != Authorisation::Authorised)
        _registered = false;
    save();
    // A copy, because a listener may add another one, and growing the vector during the loop would
    // invalidate its iterators. The state is already saved, so listeners see the new answer
    // through authorisationStatus().
    const auto listeners = _authorisationListeners;
    for (const auto& l : listeners)
        l(a);
}

void DesktopLocalNotifications::requestAuthorisation() {
    // The player is asked only while undecided, and _asking keeps a second card from opening over
    // the first.
    if (_authorisation != Authorisation::NotDetermined || _asking)
        return;
    if (!_alerts || !_alerts->isSupported())
        return;  // nobody to ask: the permission stays undetermined
    device::AlertRequest card{PERMISSION_TITLE, PERMISSION_MESSAGE, {ALLOW, DONT_ALLOW}, false};
    // The card can outlive this service, so its callback holds a weak pointer and does nothing
    // once the service is gone. This needs the service to be owned by a shared_ptr; otherwise weak
    // is empty and the answer is lost.
    const std::weak_ptr<DesktopLocalNotifications> weak = weak_from_this();
    _asking = _alerts->show(card, [weak](int button) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_asking = false;
        // Button 0 is ALLOW, the first in the card's list; any other value counts as a denial.
        self->setAuthorisation(button == 0 ? Authorisation::Authorised : Authorisation::Denied);
    });
}

void DesktopLocalNotifications::addAuthorisationListener(AuthorisationListener listener) {
    if (listener)
        _authorisationListeners.push_back(std::move(listener));
}

void DesktopLocalNotifications::registerService() {
    // A repeated call returns here and causes no write.
    if (_authorisation != Authorisation::Authorised || _registered)
        return;
    _registered = true;
    save();
}

// ---- the schedule ----------------------------------------------------------------------------
bool DesktopLocalNotifications::add(const LocalNotification& notification) {
    // The old entry goes before the limit is checked, so an id can be replaced in a full schedule:
    // 500 drops to 499 and returns to 500.
    std::erase_if(_pending, [&](const LocalNotification& p) { return p.id == notification.id; });
    if (_pending.size() >= MAX_PENDING) {
        core::Log::warning("notifications", "schedule full; notification " +
                                                std::to_string(notification.id) + " refused");
        return false;
    }
    LocalNotification n = notification;
    if (n.title.size() > MAX_TEXT_BYTES)
        n.title.resize(MAX_TEXT_BYTES);
    if (n.body.size() > MAX_TEXT_BYTES)
        n.body.resize(MAX_TEXT_BYTES);
    _pending.push_back(std::move(n));
    return true;
}

void DesktopLocalNotifications::schedule(const LocalNotification& notification) {
    add(notification);
    save();  // a refused one has still taken out the earlier one of its id
}

// A series written once: each write makes a file and renames it over the last.
void DesktopLocalNotifications::scheduleAll(const std::vector<LocalNotification>& notifications) {
    if (notifications.empty())
        return;
    for (const auto& n : notifications)
        add(n);
    save();
}

void DesktopLocalNotifications::cancel(int id) {
    const auto before = _pending.size();
    std::erase_if(_pending, [&](const LocalNotification& p) { return p.id == id; });
    // An unknown id changes nothing, so the file is left alone.
    if (_pending.size() != before)
        save();
}

void DesktopLocalNotifications::cancelAll() {
    _pending.clear();
    save();
}

void DesktopLocalNotifications::addNotificationListener(NotificationListener listener) {
    if (listener)
        _shownListeners.push_back(std::move(listener));
}

void DesktopLocalNotifications::addSelectedListener(NotificationListener listener) {
    if (listener)
        _selectedListeners.push_back(std::move(listener));
}

// The time comes from the caller, in the same milliseconds as fireAtMs. With nowMs 1000 and
// entries at 900, 1000 and 1001, the first two are due and the result is 2.
std::size_t DesktopLocalNotifications::poll(std::int64_t nowMs) {
    std::vector<LocalNotification> due;
    for (const auto& n : _pending)
        if (n.fireAtMs <= nowMs)
            due.push_back(n);
    if (due.empty())
        return 0;
    // Removed and saved before any listener or card runs, so a listener that schedules again works
    // on the updated list and a restart does not show these twice.
    std::erase_if(_pending, [&](const LocalNotification& p) { return p.fireAtMs <= nowMs; });
    save();
    // Stable, so notifications with equal times keep their order in the schedule.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.fireAtMs < b.fireAtMs; });
    // Without the permission a phone drops them silently.
    if (_authorisation != Authorisation::Authorised)
        return due.size();
    // As with the permission card, these cards may be answered after the service is gone. Each
    // callback carries its own copy of the notification, since due ends with this call.
    const std::weak_ptr<DesktopLocalNotifications> weak = weak_from_this();
    for (const auto& n : due) {
        const auto shown = _shownListeners;
        for (const auto& l : shown)
            l(n);
        // Listeners have been told already; without alert support only the card is left out.
        if (!_alerts || !_alerts->isSupported())
            continue;
        device::AlertRequest card{n.title, n.body, {OPEN, DISMISS}, false};
        _alerts->show(card, [weak, n](int button) {
            auto self = weak.lock();
            // Only OPEN, button 0, selects the notification; dismissing it needs no work because
            // it has already left the schedule.
            if (!self || button != 0)
                return;
            const auto selected = self->_selectedListeners;
            for (const auto& l : selected)
                l(n);
        });
    }
    return due.size();
}

}  // namespace platform::notifications
