/*
 * Keeps the shared sign-in in a slot of the current ServiceContext, so the context current at the
 * call decides which one is read or replaced through holder's reference.
 */
#include "platform/social/SocialSignIn.h"
#include "platform/core/ServiceContext.h"

namespace platform::social {

namespace {
std::shared_ptr<SocialSignIn>& holder() {
    struct Slot {
        std::shared_ptr<SocialSignIn> service;
    };
    return platform::core::ServiceContext::current().get<Slot>().service;
}
}  // namespace

std::shared_ptr<SocialSignIn> SocialSignIn::shared() {
    return holder();
}

void SocialSignIn::setShared(std::shared_ptr<SocialSignIn> service) {
    holder() = std::move(service);
}

}  // namespace platform::social
