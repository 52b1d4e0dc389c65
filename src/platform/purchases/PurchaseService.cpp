/*
 * Keeps the shared purchase service in a slot of the current ServiceContext, which setShared
 * replaces and shared reads, returning a further owner of the same service.
 */
#include "platform/purchases/PurchaseService.h"

#include "platform/core/ServiceContext.h"

namespace platform::purchases {

namespace {
std::shared_ptr<PurchaseService>& holder() {
    struct Slot {
        std::shared_ptr<PurchaseService> service;
    };
    return platform::core::ServiceContext::current().get<Slot>().service;
}
}  // namespace

std::shared_ptr<PurchaseService> PurchaseService::shared() {
    return holder();
}

void PurchaseService::setShared(std::shared_ptr<PurchaseService> service) {
    holder() = std::move(service);
}

}  // namespace platform::purchases
