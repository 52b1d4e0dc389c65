#pragma once
// A scripted store: a test sets the product details, what the next purchase answers (or holds
// it to answer later with finish), and delivers late or repeated reports itself; every
// purchase, confirmation and redelivery is recorded. Successes are kept until confirmed, as
// the real store keeps them.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/purchases/PurchaseService.h"

namespace support::purchases {

class FakePurchaseService final : public platform::purchases::PurchaseService {
public:
    using Outcome = platform::purchases::PurchaseOutcome;
    using Report = platform::purchases::PurchaseReport;

    std::optional<std::map<std::string, std::string>> formatted;
    std::optional<std::map<std::string, std::string>> numeric;
    // The outcomes of the next purchases, oldest first; empty: a purchase waits for finish().
    std::deque<Outcome> nextOutcomes;

    struct Asked {
        std::string productId;
        std::string extraParameters;
    };
    std::vector<Asked> asked;
    std::vector<std::string> confirmed;
    int redeliveries = 0;

    void setListener(Listener listener) override { _listener = std::move(listener); }
    void purchase(const std::string& productId, const std::string& extra) override {
        asked.push_back({productId, extra});
        if (_inProgress)
            return;
        _inProgress = true;
        _pending = productId;
        if (!nextOutcomes.empty()) {
            const auto outcome = nextOutcomes.front();
            nextOutcomes.pop_front();
            finish(outcome);
        }
    }
    // Ends the purchase in progress with the outcome; false when none runs.
    bool finish(Outcome outcome) {
        if (!_inProgress)
            return false;
        _inProgress = false;
        Report r{_pending, outcome, "", false};
        if (outcome == Outcome::Success) {
            r.purchaseId = "fake-" + std::to_string(++_ids);
            _kept.push_back(r);
        }
        deliver(r);
        return true;
    }
    // A report as the store would send it (late, repeated, or of a product not asked for).
    void deliver(const Report& r) {
        if (_listener)
            _listener(r);
    }
    std::optional<std::map<std::string, std::string>> formattedPrices() const override {
        return formatted;
    }
    std::optional<std::map<std::string, std::string>> prices() const override { return numeric; }
    std::string formatPrice(double price) const override {
        char text[40];
        std::snprintf(text, sizeof text, "$ %.2f", price);
        return text;
    }
    bool isPurchaseInProgress() const override { return _inProgress; }
    void setInProgress(bool value) { _inProgress = value; }
    void confirm(const std::string& purchaseId) override {
        confirmed.push_back(purchaseId);
        std::erase_if(_kept, [&](const Report& r) { return r.purchaseId == purchaseId; });
    }
    void deliverUnconfirmed() override {
        ++redeliveries;
        const auto kept = _kept;
        for (auto r : kept) {
            r.redelivered = true;
            deliver(r);
        }
    }
    const std::vector<Report>& kept() const { return _kept; }

private:
    Listener _listener;
    bool _inProgress = false;
    std::string _pending;
    int _ids = 0;
    std::vector<Report> _kept;
};

}  // namespace support::purchases
