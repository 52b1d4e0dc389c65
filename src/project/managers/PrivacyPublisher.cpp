/*
 * Forwards the privacy manager's requests to the code that carries them out: policy and consent
 * dialogs to the publisher utility, the region check and consent row to the cloud, ads to two
 * optional callbacks. The one state it changes is a counter of ad starts.
 */
#include "project/managers/PrivacyPublisher.h"

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"

namespace project::managers {

bool PrivacyPublisher::isPPAccepted() const {
    return DIZeroroRezor::isPPAccepted();
}
void PrivacyPublisher::showPPAccept(std::function<void()> onAccepted) {
    DIZeroroRezor::showPPAccept(std::move(onAccepted));
}
void PrivacyPublisher::showPrivacySettings(std::function<void(bool)> onChange) {
    DIZeroroRezor::showPrivacySettings(std::move(onChange));
}
void PrivacyPublisher::openPrivacyPolicy() {
    DIZeroroRezor::openPrivacyPolicy();
}
bool PrivacyPublisher::isConsentAsked() const {
    return DIZeroroRezor::isConsentAsked();
}
void PrivacyPublisher::consentOptIn(std::function<void(bool)> onNewAnswer) {
    DIZeroroRezor::consentOptIn(std::move(onNewAnswer));
}
void PrivacyPublisher::consentOptOut(std::function<void(bool)> onNewAnswer) {
    DIZeroroRezor::consentOptOut(std::move(onNewAnswer));
}
// The result callback is empty, so the caller learns nothing about the outcome.
void PrivacyPublisher::checkIDFA() {
    DIZeroroRezor::checkIDFA([] {});
}
void PrivacyPublisher::initAdsProvider() {
    // Counts requests, even when no starter is set.
    ++_adsStarts;
    if (_startAds)
        _startAds();
}
void PrivacyPublisher::hideBanner() {
    if (_hideBanner)
        _hideBanner();
}
// Both lambdas hold a copy of done, since the reply may come after this call returns. A failure
// arrives as nullopt, its details dropped, while a reply is passed on unchanged.
void PrivacyPublisher::callIsGDPR(std::function<void(const std::optional<nlohmann::json>&)> done) {
    cloud::Parse::Code(
        "isGDPR", nullptr,
        [done](const nlohmann::json& reply) {
            if (done)
                done(reply);
        },
        [done](const std::optional<cloud::ParseFailure>&) {
            if (done)
                done(std::nullopt);
        });
}
void PrivacyPublisher::sendConsent(const nlohmann::json& record) {
    cloud::ParseDB::instance().sendConsent(record);
}
std::string PrivacyPublisher::consentDateText() const {
    return cloud::ParseDB::consentDateText(platform::core::Clock::device().nowMs());
}

}  // namespace project::managers
