#include "platform/social/SocialSignIn.h"

namespace platform::social {

namespace {
std::shared_ptr<SocialSignIn>& holder() {
    static std::shared_ptr<SocialSignIn> service;
    return service;
}
}  // namespace

std::shared_ptr<SocialSignIn> SocialSignIn::shared() {
    return holder();
}

void SocialSignIn::setShared(std::shared_ptr<SocialSignIn> service) {
    holder() = std::move(service);
}

}  // namespace platform::social
