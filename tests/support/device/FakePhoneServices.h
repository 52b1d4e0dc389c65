/*
 * Each double stores the arguments of a call in public fields and runs the caller's callback, if
 * it takes one, on the same thread before returning. The rating dialog can instead hold its
 * callback, so that a test can look at the state while the card is still open and then answer it.
 * Records pile up for the life of the object; nothing here clears them.
 */
#pragma once
// Doubles of the phone services: each records what it was asked and answers as told.
#include <string>
#include <vector>

#include "platform/device/PhoneServices.h"

namespace support::device {

class FakeMailComposer final : public platform::device::MailComposer {
public:
    struct Mail {
        std::string to, subject, body;
    };
    bool available = true;
    Result answer = Result::Sent;
    std::vector<Mail> mails;
    bool canSendMail() const override { return available; }
    void compose(const std::string& to, const std::string& subject, const std::string& body,
                 std::function<void(Result)> onDone) override {
        // Recorded before the callback runs, so a callback that looks at the list finds its own
        // mail there. The availability flag is not consulted: a mail composed while it is false is
        // still recorded and answered.
        mails.push_back({to, subject, body});
        if (onDone)
            onDone(answer);
    }
};

class FakeUrlOpener final : public platform::device::UrlOpener {
public:
    std::vector<std::string> opened, refused;
    // The base class's own rule sorts the addresses, so a test exercises the real check while
    // nothing is launched.
    bool open(const std::string& url) override {
        (isAllowed(url) ? opened : refused).push_back(url);
        return isAllowed(url);
    }
};

class FakeRatingDialog final : public platform::device::RatingDialog {
public:
    bool supported = true;
    // The answer given at once; nothing while answerAtOnce is false (the card stays open
    // until answer()).
    Outcome outcome = Outcome::Later;
    bool answerAtOnce = true;
    int shown = 0;
    std::string applicationId;
    Texts lastTexts;
    bool isSupported() const override { return supported; }
    void configure(const std::string& id) override { applicationId = id; }
    void show(const Texts& texts, std::function<void(Outcome)> onDone) override {
        ++shown;
        lastTexts = texts;
        if (answerAtOnce) {
            if (onDone)
                onDone(outcome);
        } else {
            // One callback is held at a time: a second show before the answer replaces the first,
            // which is then never called.
            _pending = std::move(onDone);
        }
    }
    // Answers the open card; false when none is open.
    bool answer(Outcome o) {
        // Taken out before it is called, so a callback that shows the dialog again can store a new
        // one without losing it. The explicit null is needed because a moved-from std::function
        // has no specified content.
        auto done = std::move(_pending);
        _pending = nullptr;
        if (!done)
            return false;
        done(o);
        return true;
    }

private:
    std::function<void(Outcome)> _pending;
};

class FakeAnalytics final : public platform::device::AnalyticsSink {
public:
    struct Event {
        std::string service, name, parameters;
    };
    std::vector<Event> events;
    void logEvent(const std::string& service, const std::string& name,
                  const std::string& parameters) override {
        events.push_back({service, name, parameters});
    }
};

class FakeIdleMode final : public platform::device::IdleMode {
public:
    std::vector<std::string> modes;
    void setIdleMode(const std::string& mode) override { modes.push_back(mode); }
};

class FakeStorageFolder final : public platform::device::StorageFolder {
public:
    // Empty until a test sets it, so the creation time is reported as absent by default.
    std::optional<std::int64_t> created;
    std::optional<std::int64_t> creationTimeMs() const override { return created; }
};

}  // namespace support::device
