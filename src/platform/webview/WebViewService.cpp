#include "platform/webview/WebViewService.h"

#include "platform/core/ServiceContext.h"
namespace platform::webview {

namespace {
struct Installed {
    std::shared_ptr<WebViewService> service;
};
std::shared_ptr<WebViewService>& slot() {
    return core::ServiceContext::current().get<Installed>().service;
}
}  // namespace

std::shared_ptr<WebViewService> WebViewService::device() {
    return slot();
}

void WebViewService::setDevice(std::shared_ptr<WebViewService> service) {
    slot() = std::move(service);
}

}  // namespace platform::webview
