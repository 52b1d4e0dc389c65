/*
 * Answers whether a host and port accept a TCP connection, through libcurl's multi interface.
 * check() either starts a transfer kept in _attempts or puts an immediate refusal in _answers.
 * poll() moves finished attempts into _answers, then runs the callbacks from there, so callers get
 * their answer from poll() and not from inside check().
 */
#include "platform/net/CurlReachability.h"

#include <curl/curl.h>

#include <mutex>

namespace platform::net {

namespace {
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Host names and IP addresses only: the host goes into an address, so nothing that could
// change what that address means (user info, paths, ports) gets through.
bool plausibleHost(const std::string& host) {
    // A colon passes so that IPv6 addresses do; 253 is the longest DNS name in text form.
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}
}  // namespace

CurlReachability::CurlReachability(int timeoutSeconds) : _timeoutSeconds(timeoutSeconds) {
    globalInit();
    _multi = curl_multi_init();
}

CurlReachability::~CurlReachability() {
    // Easy handles leave the multi handle before either is cleaned up, the order libcurl asks for.
    // Their callbacks are dropped uncalled.
    for (auto& [easy, cb] : _attempts) {
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(_multi);
}

void CurlReachability::check(const std::string& host, int port, Callback onAnswer) {
    CURL* easy = (plausibleHost(host) && port > 0 && port < 65536) ? curl_easy_init() : nullptr;
    if (!easy) {
        _answers.emplace_back(std::move(onAnswer), false);
        return;
    }
    const bool ipv6 = host.find(':') != std::string::npos;
    const std::string url =
        "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");  // the host itself, not a proxy on the way
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(_timeoutSeconds));
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        _answers.emplace_back(std::move(onAnswer), false);
        return;
    }
    _attempts.emplace(easy, std::move(onAnswer));
}

void CurlReachability::poll() {
    int running = 0;
    curl_multi_perform(_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL* easy = msg->easy_handle;
        // The result is read first because removing the handle invalidates msg. After the cleanup,
        // easy serves just as a map key.
        const bool reachable = msg->data.result == CURLE_OK;
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
        if (auto it = _attempts.find(easy); it != _attempts.end()) {
            _answers.emplace_back(std::move(it->second), reachable);
            _attempts.erase(it);
        }
    }
    // Callbacks may call check(), which can append to _answers; working on a moved-out batch keeps
    // that from disturbing the loop.
    auto batch = std::move(_answers);
    _answers.clear();
    for (auto& [cb, reachable] : batch) {
        if (cb)
            cb(reachable);
    }
}

void CurlReachability::wait(int milliseconds) {
    curl_multi_poll(_multi, nullptr, 0, milliseconds, nullptr);
}

}  // namespace platform::net
