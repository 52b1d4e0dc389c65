#include "platform/device/PhoneServices.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/AlertService.h"
#include "platform/device/DataFolder.h"
#include "platform/device/SdlAlertService.h"

namespace platform::device {

namespace {
constexpr const char* TAG = "device";

// An empty slot means that the default is built at the next request, so passing nullptr to a
// setter goes back to the default. Shared ownership lets a caller go on using a service after it
// has been replaced here.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<MailComposer> mail;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<RatingDialog> rating;
    std::shared_ptr<AnalyticsSink> analytics;
    std::shared_ptr<IdleMode> idle;
    std::shared_ptr<StorageFolder> storage;
};
Installed& installed() {
    return core::ServiceContext::current().get<Installed>();
}
// make runs with the mutex held, so two threads cannot both build a default. For the same reason a
// maker must not call a PhoneServices getter or setter: std::mutex is not recursive.
// DataFolder::get is no problem, as it locks a mutex of its own.
template <typename T, typename Make>
std::shared_ptr<T> get(std::shared_ptr<T>& slot, Make make) {
    std::lock_guard lock(installed().mutex);
    if (!slot)
        slot = make();
    return slot;
}
template <typename T>
void put(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
    std::lock_guard lock(installed().mutex);
    // If the slot held the last reference, the old service is destroyed here under the lock, so
    // its destructor must not come back to PhoneServices.
    slot = std::move(value);
}
}  // namespace

bool UrlOpener::isAllowed(const std::string& url) {
    for (const char* scheme : {"market://", "https://", "mailto:"})
        if (url.rfind(scheme, 0) == 0)
            return true;
    return false;
}

// ---- registry ---------------------------------------------------------------------------
std::shared_ptr<MailComposer> PhoneServices::mail() {
    // The data folder is asked once, when the composer is built; a later DataFolder::set does not
    // rebuild a composer already in the slot. The same goes for analytics and storage.
    return get(installed().mail,
               [] { return std::make_shared<FileMailComposer>(DataFolder::get()); });
}
std::shared_ptr<UrlOpener> PhoneServices::urls() {
    return get(installed().urls, [] { return std::make_shared<DesktopUrlOpener>(); });
}
std::shared_ptr<RatingDialog> PhoneServices::rating() {
    return get(installed().rating, [] { return std::make_shared<AlertRatingDialog>(); });
}
std::shared_ptr<AnalyticsSink> PhoneServices::analytics() {
    return get(installed().analytics,
               [] { return std::make_shared<JsonLineAnalytics>(DataFolder::get()); });
}
std::shared_ptr<IdleMode> PhoneServices::idle() {
    return get(installed().idle, [] { return std::make_shared<SdlIdleMode>(); });
}
std::shared_ptr<StorageFolder> PhoneServices::storage() {
    return get(installed().storage,
               [] { return std::make_shared<FileStorageFolder>(DataFolder::get()); });
}
void PhoneServices::setMail(std::shared_ptr<MailComposer> s) {
    put(installed().mail, std::move(s));
}
void PhoneServices::setUrls(std::shared_ptr<UrlOpener> s) {
    put(installed().urls, std::move(s));
}
void PhoneServices::setRating(std::shared_ptr<RatingDialog> s) {
    put(installed().rating, std::move(s));
}
void PhoneServices::setAnalytics(std::shared_ptr<AnalyticsSink> s) {
    put(installed().analytics, std::move(s));
}
void PhoneServices::setIdle(std::shared_ptr<IdleMode> s) {
    put(installed().idle, std::move(s));
}
void PhoneServices::setStorage(std::shared_ptr<StorageFolder> s) {
    put(installed().storage, std::move(s));
}

// ---- desktop stand-ins ------------------------------------------------------------------
void FileMailComposer::compose(const std::string& to, const std::string& subject,
                               const std::string& body, std::function<void(Result)> onDone) {
    std::error_code ec;
    const auto folder = _folder / "mail";
    // The error code is not looked at, because a folder that cannot be made shows up below: the
    // file does not open and the result is Failed.
    std::filesystem::create_directories(folder, ec);
    const auto file =
        folder / (std::to_string(core::Clock::device().nowMs()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(&body) % 100000) + ".eml");
    std::ofstream out(file, std::ios::binary);
    // The empty line separates the mail headers from the body.
    out << "To: " << to << "\nSubject: " << subject << "\n\n" << body << "\n";
    const bool ok = bool(out);
    // Called before compose returns, so the caller must be ready for the answer when it makes the
    // call.
    if (onDone)
        onDone(ok ? Result::Sent : Result::Failed);
}

bool DesktopUrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        core::Log::warning(TAG, "refused to open an address of another scheme");
        return false;
    }
    // The store address is not passed on to SDL; the request is logged and reported as opened.
    if (url.rfind("market://", 0) == 0) {
        core::Log::info(TAG, "store page asked: " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        core::Log::warning(TAG, std::string("cannot open an address: ") + SDL_GetError());
        return false;
    }
    return true;
}

// The order is tied to outcomeOf: 0 is rate, 1 later, 2 decline, and Close at 3 falls to its
// default case. A button added or moved here needs the same change there.
std::vector<std::string> AlertRatingDialog::buttons(const Texts& texts) {
    const auto pick = [](const std::string& text, const char* fallback) {
        return text.empty() ? std::string(fallback) : text;
    };
    return {pick(texts.rate, "Rate"), pick(texts.later, "Later"), pick(texts.decline, "No, thanks"),
            "Close"};
}

RatingDialog::Outcome AlertRatingDialog::outcomeOf(int buttonIndex) {
    switch (buttonIndex) {
        case 0:
            return Outcome::Rated;
        case 1:
            return Outcome::Later;
        case 2:
            return Outcome::Declined;
        // Covers Close (3) and every other index, negative ones included, so an unexpected answer
        // counts as dismissed.
        default:
            return Outcome::Dismissed;
    }
}

void AlertRatingDialog::show(const Texts& texts, std::function<void(Outcome)> onDone) {
    AlertRequest request;
    request.title = texts.title.empty() ? "Rate us" : texts.title;
    request.message =
        texts.message.empty() ? "Enjoying the game? Rate it in the store." : texts.message;
    request.buttons = buttons(texts);
    // An action sheet: closing it answers its last button, which dismisses.
    request.actionSheet = true;
    // A local copy, so that the callback holds its own string instead of this and may run after
    // the dialog object is gone.
    const std::string id = _applicationId;
    const bool shown = SdlAlertService::shared().show(request, [onDone, id](int button) {
        const Outcome outcome = outcomeOf(button);
        if (outcome == Outcome::Rated)
            core::Log::info("device", "rating card: rated " + id);
        if (onDone)
            onDone(outcome);
    });
    // When no card could be shown the answer is posted instead of given at once, so onDone does
    // not run in the middle of show.
    if (!shown && onDone)
        core::MainThread::post([onDone] { onDone(Outcome::Dismissed); });
}

void JsonLineAnalytics::logEvent(const std::string& service, const std::string& name,
                                 const std::string& parameters) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    // Append mode keeps the earlier events, and no stream stays open between calls.
    std::ofstream out(_folder / "analytics.jsonl", std::ios::app | std::ios::binary);
    // An indent of -1 puts the object on one line and JSON escapes line breaks inside strings, so
    // one event is one line. The replace handler swaps invalid UTF-8 for a replacement character,
    // where the default handler would throw. parameters is stored as a string, even if it holds
    // JSON itself.
    out << nlohmann::json{{"time", core::Clock::device().nowMs()},
                          {"service", service},
                          {"event", name},
                          {"parameters", parameters}}
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
}

void SdlIdleMode::setIdleMode(const std::string& mode) {
    // Any other mode, an unknown or empty one included, lets the screen saver run again.
    if (mode == "keepAwake")
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Uses statx because plain stat has no creation time. Not every file system records one, so the
// returned mask is tested as well as the result; a missing folder also gives nothing.
std::optional<std::int64_t> FileStorageFolder::creationTimeMs() const {
    struct statx st {};
    if (statx(AT_FDCWD, _folder.c_str(), 0, STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    // Joins seconds and nanoseconds into milliseconds: 5 s and 250000000 ns give 5000 + 250 =
    // 5250.
    return std::int64_t(st.stx_btime.tv_sec) * 1000 + st.stx_btime.tv_nsec / 1000000;
}

}  // namespace platform::device
