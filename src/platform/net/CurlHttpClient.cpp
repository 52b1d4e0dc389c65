/*
 * Runs HTTP requests side by side on one curl multi handle, driven by its caller: send sets a
 * transfer up, poll moves the transfers on and runs the callbacks of those that ended. A request
 * waits in _transfers while it runs and in _finished once its outcome is known, including failures
 * met in send itself. While _background is set, replies marked to be held move to _held, and the
 * first poll after it is cleared delivers them ahead of newer ones. cancel looks in all these
 * places and in the batch being delivered.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/OutstandingJobs.h"
#include "platform/net/Url.h"

namespace platform::net {

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "net";

// Curl's global setup has to precede its other calls and run once, even when clients are
// constructed on several threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Picks out the TLS and certificate failures, which finish reports as SecurityError; other curl
// errors become IoError.
bool isSecurityError(CURLcode c) {
    switch (c) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// One running request and what it owns. Curl holds raw pointers to this object, its error buffer
// and its header list, so it must stay at one address until the easy handle is cleaned up. Once
// added to the multi handle, it must be removed from there before it is destroyed.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    HttpCallback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    HttpResponse response;
    std::FILE* file = nullptr;
    fs::path tempPath;
    bool writeFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Counted until the reply is in: headless runs wait for it before their next frame.
    core::OutstandingJobs::Ticket job;

    ~Transfer() {
        if (file)
            std::fclose(file);
        // A path still set here means the download was not stored, so the partial file is deleted.
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!tempPath.empty()) {
            std::error_code ec;
            fs::remove(tempPath, ec);
        }
        if (headers)
            curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;  // ends the transfer with a write error
            }
        } else {
            t->response.body.append(data, n);
        }
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new reply (after a redirect or 100 Continue)
            return n;
        }
        // "Content-Type: text/html" is stored as "content-type" and "text/html". Lines without a
        // colon, such as the blank one ending the headers, are skipped; repeated names stay
        // separate entries.
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            return n;
        auto value = line.substr(colon + 1);
        const auto b = value.find_first_not_of(" \t");
        const auto e = value.find_last_not_of(" \t\r\n");
        value = b == std::string::npos ? "" : value.substr(b, e - b + 1);
        t->response.headers.emplace_back(lower(line.substr(0, colon)), value);
        return n;
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : _options(std::move(options)) {
    globalInit();
    _multi = curl_multi_init();
}

// Drops unfinished requests without running their callbacks. The easy handles leave the multi
// handle first, then are cleaned up with their transfers, and the multi handle goes last.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : _transfers)
        curl_multi_remove_handle(_multi, t->easy);
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

// Replies in the batch being delivered are not counted: poll has already taken them out of these
// queues.
std::size_t CurlHttpClient::pending() const {
    return _transfers.size() + _finished.size() + _held.size();
}

// Returns an id even when the request cannot start. Such failures are queued by fail, so onDone
// runs from a later poll and not inside this call, before the caller knows the id.
RequestId CurlHttpClient::send(HttpRequest request, HttpCallback onDone) {
    const RequestId id = _nextId++;
    // A line break in a header would let its text start headers of its own.
    for (const auto& [name, value] : request.headers) {
        const bool broken = name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
                            value.find_first_of("\r\n") != std::string::npos;
        if (broken) {
            fail(id, request, onDone, "header '" + name + "' is malformed; request not sent");
            return id;
        }
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->easy = curl_easy_init();
    if (!t->easy) {
        fail(id, request, onDone, "cannot start a transfer");
        return id;
    }
    if (request.downloadTo) {
        // The partial file sits beside its target, so the final rename stays within one directory.
        // Process and request ids keep concurrent downloads apart: a.zip in process 42 as request
        // 7 is written to .a.zip.part-42-7.
        const fs::path& target = *request.downloadTo;
        t->tempPath =
            target.parent_path() / ("." + target.filename().string() + ".part-" +
                                    std::to_string(::getpid()) + "-" + std::to_string(id));
        t->file = std::fopen(t->tempPath.c_str(), "wb");
        if (!t->file) {
            // Nothing was created, so the destructor must not try to delete it.
            t->tempPath.clear();
            fail(id, request, onDone, "cannot write " + target.string());
            return id;
        }
    }
    CURL* e = t->easy;
    t->url = Url::withQuery(request.url, request.query);
    const long idle = request.idleTimeoutSeconds.value_or(_options.idleTimeoutSeconds);

    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // Lets advance get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, _options.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit, so a reply cannot lead the transfer to another scheme, such as
    // a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, _options.maxRedirects);
    // An idle limit, not a limit on the whole transfer: fewer than 1 byte a second for `idle`
    // seconds ends it. Connecting gets the same allowance.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, idle);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, idle);

    switch (request.method) {
        case Method::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Post:
        case Method::Put:
        case Method::Delete:
            // Post needs no custom verb, because setting post fields already selects it. Put and
            // Delete replace the verb, and without a body they send none.
            if (request.method != Method::Post) {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, methodName(request.method));
            }
            // A Post without a body still sends an empty one of length 0.
            if (request.body || request.method == Method::Post) {
                const std::string& body = request.body ? *request.body : std::string();
                // The size must be set before the copy: curl would otherwise measure the body as a
                // C string and cut it at its first zero byte. Curl takes its own copy because body
                // ends with this block.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
            }
            break;
    }
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    // Moved only now, after the options were read from request. From here on the failure path has
    // to use the transfer's own request and callback.
    t->request = std::move(request);
    t->callback = std::move(onDone);
    const CURLMcode added = curl_multi_add_handle(_multi, e);
    if (added != CURLM_OK) {
        fail(id, t->request, t->callback, curl_multi_strerror(added));
        return id;
    }
    // The job's label leaves out the query: a path "list?page=2" is shown as "list".
    const std::string& shown = t->request.url;
    t->job = core::OutstandingJobs::start("HTTP " + std::string(methodName(t->request.method)) +
                                          " " + shown.substr(0, shown.find('?')));
    _transfers.emplace(id, std::move(t));
    return id;
}

// Queues an IoError reply for a request that never started, taking over its callback. It keeps the
// hold flag, so in the background this failure waits like any other reply.
void CurlHttpClient::fail(RequestId id, HttpRequest& request, HttpCallback& onDone,
                          std::string error) {
    HttpResponse r;
    r.outcome = HttpOutcome::IoError;
    r.error = std::move(error);
    _finished.push_back({id, request.holdInBackground, std::move(onDone), std::move(r)});
}

// True means the callback will not run. False means the id is unknown or its callback has already
// been started.
bool CurlHttpClient::cancel(RequestId id) {
    if (auto it = _transfers.find(id); it != _transfers.end()) {
        // Must come before the erase, which cleans up the easy handle and deletes any partial
        // download.
        curl_multi_remove_handle(_multi, it->second->easy);
        _transfers.erase(it);
        return true;
    }
    for (auto* queue : {&_finished, &_held}) {
        auto it = std::find_if(queue->begin(), queue->end(),
                               [&](const Finished& f) { return f.id == id; });
        if (it != queue->end()) {
            queue->erase(it);
            return true;
        }
    }
    // Finished in the batch being delivered, its callback not yet run.
    if (_delivering) {
        for (auto& f : *_delivering) {
            if (f.id == id && f.callback) {
                // Emptied rather than erased, because deliver is iterating over this deque and
                // skips empty callbacks.
                f.callback = nullptr;
                return true;
            }
        }
    }
    return false;
}

// Does the network work that is possible without blocking, then hands each ended transfer to
// finish. Callbacks do not run here.
void CurlHttpClient::advance() {
    int running = 0;
    curl_multi_perform(_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Read before the handle is removed, since curl's message does not survive the removal.
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(_multi, msg->easy_handle);
        if (raw)
            finish(*raw, code);
    }
}

// _finished is drained before callbacks run, so a request that a callback sends and that fails at
// once is delivered by a later poll, not in this batch.
void CurlHttpClient::poll() {
    advance();
    std::deque<Finished> batch;
    if (!_background)
        batch.swap(_held);  // held ones finished first: they go first
    while (!_finished.empty()) {
        auto f = std::move(_finished.front());
        _finished.pop_front();
        if (_background && f.hold) {
            _held.push_back(std::move(f));
        } else {
            batch.push_back(std::move(f));
        }
    }
    deliver(batch);
}

// Turns curl's result into the reply, stores a download under its final name and queues the
// callback. The transfer is destroyed at the end, so t must not be used after this returns.
void CurlHttpClient::finish(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResponse& r = t.response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    if (code == CURLE_OK) {
        // A reply that arrived whole can still be an HttpError: 204 is Completed, 404 is not.
        r.outcome =
            (status >= 200 && status < 300) ? HttpOutcome::Completed : HttpOutcome::HttpError;
    } else {
        r.outcome = isSecurityError(code) ? HttpOutcome::SecurityError : HttpOutcome::IoError;
        r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        // The buffer holds the more detailed message, but curl may leave it empty.
        r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        if (t.writeFailed)
            r.error = "cannot write the downloaded file: " + r.error;
    }
    if (t.file) {
        // Closing writes out buffered bytes, so a full disk may show up only here; the file must
        // not be renamed before this succeeds.
        const bool closedWell = std::fclose(t.file) == 0;
        t.file = nullptr;
        if (r.ok() && !closedWell) {
            r.outcome = HttpOutcome::IoError;
            r.error = "cannot write " + t.request.downloadTo->string();
        }
        if (r.ok()) {
            std::error_code ec;
            // Puts the file in place in one step, so a reader of the target sees the earlier file
            // or the complete new one, not a partial download.
            fs::rename(t.tempPath, *t.request.downloadTo, ec);
            if (ec) {
                r.outcome = HttpOutcome::IoError;
                r.error = "cannot store " + t.request.downloadTo->string() + ": " + ec.message();
            } else {
                // The file now has its final name, and the destructor has nothing left to remove.
                t.tempPath.clear();
            }
        }
        // Otherwise the temporary file goes with the transfer.
    }
    if (!r.ok()) {
        platform::core::Log::debug(TAG, std::string(methodName(t.request.method)) + " " +
                                            t.request.url + ": " + outcomeName(r.outcome) + " " +
                                            std::to_string(r.status) + " " + r.error);
    }
    // Copied because the erase below destroys t, and t.id with it.
    const RequestId id = t.id;
    _finished.push_back({id, t.request.holdInBackground, std::move(t.callback), std::move(r)});
    _transfers.erase(id);
}

void CurlHttpClient::deliver(std::deque<Finished>& batch) {
    // Bookkeeping is done before any callback runs, so callbacks may send and cancel freely.
    _delivering = &batch;
    for (auto& f : batch) {
        auto callback = std::move(f.callback);
        // A moved-from function may still test as set. Clearing it makes cancel answer false for a
        // callback that is already running.
        f.callback = nullptr;
        if (callback)
            callback(f.response);
    }
    _delivering = nullptr;
}

// Sleeps until a transfer has activity or the time is up. It moves no data and delivers nothing;
// that takes a poll afterwards.
void CurlHttpClient::wait(int milliseconds) {
    curl_multi_poll(_multi, nullptr, 0, milliseconds, nullptr);
}

}  // namespace platform::net
