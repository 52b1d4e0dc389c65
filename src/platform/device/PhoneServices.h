#pragma once
// Phone services the publisher utility reaches, as small interfaces with desktop stand-ins:
//   MailComposer    composes a mail; the desktop one writes it into the data folder ("sent")
//   UrlOpener       opens an address outside the game: "market://", "https://", "mailto:" only
//   RatingDialog    the native store-rating card
//   AnalyticsSink   analytics and attribution events; the desktop one writes a JSON line each
//   IdleMode        keeps the screen awake ("keepAwake") or lets it sleep ("normal")
//   StorageFolder   when the application's storage folder was made
// PhoneServices holds the ones in use (the desktop stand-ins unless a test installs doubles).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

class MailComposer {
public:
    enum class Result { Sent, Cancelled, Failed };
    virtual ~MailComposer() = default;
    virtual bool canSendMail() const = 0;
    virtual void compose(const std::string& to, const std::string& subject, const std::string& body,
                         std::function<void(Result)> onDone) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (and logged) for an address of another scheme or one that cannot be opened.
    virtual bool open(const std::string& url) = 0;
    static bool isAllowed(const std::string& url);
};

class RatingDialog {
public:
    // What the player did with the card; Dismissed: closed without choosing.
    enum class Outcome { Rated, Later, Declined, Dismissed };
    // The card's texts; an empty one takes the card's own wording.
    struct Texts {
        std::string title, message, rate, later, decline;
    };
    virtual ~RatingDialog() = default;
    virtual bool isSupported() const = 0;
    // The store package to rate; the card never opens by itself, only through show().
    virtual void configure(const std::string& applicationId) = 0;
    // onDone comes once, on the main thread.
    virtual void show(const Texts& texts, std::function<void(Outcome)> onDone) = 0;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // service: "attribution" or "analytics"; parameters as the JSON text sent ("" for none).
    virtual void logEvent(const std::string& service, const std::string& name,
                          const std::string& parameters) = 0;
};

class IdleMode {
public:
    virtual ~IdleMode() = default;
    virtual void setIdleMode(const std::string& mode) = 0;
};

class StorageFolder {
public:
    virtual ~StorageFolder() = default;
    // Milliseconds since 1970, or nothing when the system does not say.
    virtual std::optional<std::int64_t> creationTimeMs() const = 0;
};

class PhoneServices {
public:
    PhoneServices() = delete;
    static std::shared_ptr<MailComposer> mail();
    static std::shared_ptr<UrlOpener> urls();
    static std::shared_ptr<RatingDialog> rating();
    static std::shared_ptr<AnalyticsSink> analytics();
    static std::shared_ptr<IdleMode> idle();
    static std::shared_ptr<StorageFolder> storage();

    // Installs doubles (nullptr: back to the desktop stand-in).
    static void setMail(std::shared_ptr<MailComposer> s);
    static void setUrls(std::shared_ptr<UrlOpener> s);
    static void setRating(std::shared_ptr<RatingDialog> s);
    static void setAnalytics(std::shared_ptr<AnalyticsSink> s);
    static void setIdle(std::shared_ptr<IdleMode> s);
    static void setStorage(std::shared_ptr<StorageFolder> s);
    // The installed services live in the process's service context; its reset brings back
    // the stand-ins.
};

// ---- desktop stand-ins -------------------------------------------------------------------
// Writes each mail as "<folder>/mail/<n>.eml" and answers "sent".
class FileMailComposer final : public MailComposer {
public:
    explicit FileMailComposer(std::filesystem::path folder) : _folder(std::move(folder)) {}
    bool canSendMail() const override { return true; }
    void compose(const std::string& to, const std::string& subject, const std::string& body,
                 std::function<void(Result)> onDone) override;

private:
    std::filesystem::path _folder;
};

// Hands allowed addresses to the desktop (market:// has no handler there: logged only).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// The rating card as a native action sheet: rate, later and decline, and a close button that
// dismisses it.
class AlertRatingDialog final : public RatingDialog {
public:
    bool isSupported() const override { return true; }
    void configure(const std::string& applicationId) override { _applicationId = applicationId; }
    void show(const Texts& texts, std::function<void(Outcome)> onDone) override;
    // The sheet's buttons in order (the last one closes), as shown for `texts`.
    static std::vector<std::string> buttons(const Texts& texts);
    // The outcome of a button index of buttons().
    static Outcome outcomeOf(int buttonIndex);
    const std::string& applicationId() const { return _applicationId; }

private:
    std::string _applicationId;
};

// One JSON line per event appended to "<folder>/analytics.jsonl".
class JsonLineAnalytics final : public AnalyticsSink {
public:
    explicit JsonLineAnalytics(std::filesystem::path folder) : _folder(std::move(folder)) {}
    void logEvent(const std::string& service, const std::string& name,
                  const std::string& parameters) override;

private:
    std::filesystem::path _folder;
};

// The screen saver switched off while "keepAwake".
class SdlIdleMode final : public IdleMode {
public:
    void setIdleMode(const std::string& mode) override;
};

// The birth time of a folder, as the file system keeps it.
class FileStorageFolder final : public StorageFolder {
public:
    explicit FileStorageFolder(std::filesystem::path folder) : _folder(std::move(folder)) {}
    std::optional<std::int64_t> creationTimeMs() const override;

private:
    std::filesystem::path _folder;
};

}  // namespace platform::device
