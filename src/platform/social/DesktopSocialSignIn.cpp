/*
 * Runs a login as a chain of callbacks: logIn fetches the account list, onAccounts offers it on
 * the card, and onChoice posts the chosen id and keeps the token that comes back. Graph requests
 * stand apart from that chain and add the token when there is one. Replies are parsed within
 * limits and read field by field, so a missing or odd field becomes an empty value rather than an
 * exception. The login callbacks hold the object weakly, so it must be owned by a shared_ptr for
 * them to reach it.
 */
#include "platform/social/DesktopSocialSignIn.h"

#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/device/AlertService.h"
#include "platform/net/HttpClient.h"

namespace platform::social {

namespace {
constexpr const char* TAG = "SocialSignIn";
using nlohmann::json;

// A reply body read within limits, or discarded when it is too large, too deep or not JSON.
json parseBody(const std::string& body) {
    std::string error;
    auto value = core::BoundedJson::parse(
        body, error, core::BoundedJson::Limits{DesktopSocialSignIn::MAX_REPLY_BYTES, 16});
    if (!value) {
        core::Log::warning(TAG, "a sign-in service reply was refused: " + error);
        // A discarded value is not an object, so the callers' is_object checks treat a refused
        // reply like one without fields.
        return json(json::value_t::discarded);
    }
    return std::move(*value);
}

// Gives an empty string when the key is missing, its value is not a string or it is longer than
// 256 bytes. An overlong text is dropped, not shortened, because a cut id or token would be a
// different one.
std::string textOf(const json& o, const char* key) {
    if (!o.is_object())
        return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() && it->get_ref<const std::string&>().size() <= 256
               ? it->get<std::string>()
               : std::string();
}

// Percent-encodes byte by byte: a space (0x20) becomes "%20" and a two-byte UTF-8 letter two such
// groups. The comma is kept because it separates field names. The bytes are taken as unsigned char
// since isalnum and the HEX index must not get negative values.
std::string encode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ',') {
            out += char(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}
}  // namespace

DesktopSocialSignIn::DesktopSocialSignIn(std::string baseUrl,
                                         std::shared_ptr<net::HttpClient> http, Card card)
    : _baseUrl(std::move(baseUrl)), _http(std::move(http)), _card(std::move(card)) {
    // The paths added later begin with '/', so a base ending in "/social/" would give a double
    // slash. A base of slashes alone ends up empty, which isSupported reports as unsupported.
    while (!_baseUrl.empty() && _baseUrl.back() == '/')
        _baseUrl.pop_back();
}

std::shared_ptr<net::HttpClient> DesktopSocialSignIn::http() const {
    return _http ? _http : net::HttpClient::device();
}

void DesktopSocialSignIn::logIn(const std::vector<std::string>& permissions,
                                std::function<void(LoginOutcome)> done) {
    auto client = http();
    if (!client || !_card) {
        core::Log::warning(TAG, "no sign-in card or HTTP client: the login fails");
        if (done)
            done(LoginOutcome::Error);
        return;
    }
    auto request = net::HttpRequest::of(net::Method::Get, _baseUrl + "/accounts");
    request.idleTimeoutSeconds = IDLE_TIMEOUT_SECONDS;
    // A waiting request must not keep this object alive, so the callback takes a weak pointer and
    // locks it for as long as it runs.
    std::weak_ptr<DesktopSocialSignIn> weak = weak_from_this();
    client->send(std::move(request), [weak, permissions, done](const net::HttpResponse& r) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!r.ok()) {
            if (done)
                done(LoginOutcome::Error);
            return;
        }
        self->onAccounts(r.body, permissions, done);
    });
}

void DesktopSocialSignIn::onAccounts(const std::string& body,
                                     std::vector<std::string> permissions,
                                     std::function<void(LoginOutcome)> done) {
    // A refused reply or one without a "data" array leaves the list empty, and the card is still
    // shown with no accounts.
    const json reply = parseBody(body);
    std::vector<Account> accounts;
    if (reply.is_object() && reply.contains("data") && reply["data"].is_array())
        for (const auto& a : reply["data"]) {
            if (accounts.size() >= MAX_ACCOUNTS)
                break;
            // An entry without a usable id is skipped, since the id is what the login posts; a
            // missing first name is accepted.
            const std::string id = textOf(a, "id");
            if (!id.empty())
                accounts.push_back({id, textOf(a, "first_name")});
        }
    std::weak_ptr<DesktopSocialSignIn> weak = weak_from_this();
    _card(std::move(accounts), [weak, permissions, done](Choice choice) {
        if (auto self = weak.lock())
            self->onChoice(choice, permissions, done);
    });
}

void DesktopSocialSignIn::onChoice(const Choice& choice, std::vector<std::string> permissions,
                                   std::function<void(LoginOutcome)> done) {
    // Neither cancel nor error sends anything, and a session that is already open stays as it was.
    if (choice.kind != Choice::Kind::Account) {
        if (done)
            done(choice.kind == Choice::Kind::Cancel ? LoginOutcome::Cancelled
                                                     : LoginOutcome::Error);
        return;
    }
    auto request = net::HttpRequest::of(net::Method::Post, _baseUrl + "/login");
    request.idleTimeoutSeconds = IDLE_TIMEOUT_SECONDS;
    request.header("Content-Type", "application/json");
    request.jsonBody(json{{"id", choice.accountId}, {"permissions", permissions}});
    std::weak_ptr<DesktopSocialSignIn> weak = weak_from_this();
    http()->send(std::move(request), [weak, done](const net::HttpResponse& r) {
        auto self = weak.lock();
        if (!self)
            return;
        // A failed response is turned into a discarded value, so it takes the same way as an
        // unreadable one: token and userId stay empty and the check below answers Error.
        const json reply = r.ok() ? parseBody(r.body) : json(json::value_t::discarded);
        AccessToken token;
        token.token = textOf(reply, "token");
        token.userId = textOf(reply, "userId");
        if (reply.is_object() && reply.contains("permissions") && reply["permissions"].is_array())
            for (const auto& p : reply["permissions"])
                if (p.is_string() && token.permissions.size() < 16)
                    token.permissions.push_back(p.get<std::string>());
        if (token.token.empty() || token.userId.empty()) {
            if (done)
                done(LoginOutcome::Error);
            return;
        }
        // The token is stored before the callback runs, so a caller told Success already finds the
        // session open.
        self->_token = std::move(token);
        if (done)
            done(LoginOutcome::Success);
    });
}

void DesktopSocialSignIn::graphRequest(const std::string& path, const std::string& fields,
                                       std::function<void(const GraphReply&)> done) {
    auto client = http();
    // A path must begin with '/' and contain no "..", so that it is appended below "/v10.0" as
    // written. Otherwise the default reply (not ok, code 0) is given at once and no request is
    // sent.
    if (!client || path.empty() || path[0] != '/' || path.find("..") != std::string::npos) {
        if (done)
            done(GraphReply{});
        return;
    }
    // Path "/me" with fields "id,first_name" asks for "/v10.0/me?fields=id,first_name" under the
    // base address.
    auto request = net::HttpRequest::of(
        net::Method::Get, _baseUrl + "/v10.0" + path + "?fields=" + encode(fields));
    request.idleTimeoutSeconds = IDLE_TIMEOUT_SECONDS;
    if (_token)
        request.header("Authorization", "Bearer " + _token->token);
    // Only `done` is captured, so the answer arrives even when this object is gone by then.
    client->send(std::move(request), [done](const net::HttpResponse& r) {
        GraphReply reply;
        // The body is parsed for failed statuses too, because the service's error code and message
        // are in it. Without an "error" object the reply keeps code 0 and no message.
        const json body = parseBody(r.body);
        if (r.ok() && body.is_object()) {
            reply.ok = true;
            reply.data = body;
        } else if (body.is_object() && body.contains("error") && body["error"].is_object()) {
            const json& e = body["error"];
            reply.errorCode = e.contains("code") && e["code"].is_number_integer()
                                  ? e["code"].get<int>()
                                  : 0;
            if (e.contains("message") && e["message"].is_string())
                reply.errorMessage = e["message"].get<std::string>();
        }
        if (done)
            done(reply);
    });
}

DesktopSocialSignIn::Card DesktopSocialSignIn::alertCard(
    std::shared_ptr<device::AlertService> alerts) {
    return [alerts](std::vector<Account> accounts, std::function<void(Choice)> answer) {
        // The list is shortened before the sheet's callback copies it, so that an index into the
        // choices is also an index into `accounts`.
        if (accounts.size() > CARD_ACCOUNTS)
            accounts.resize(CARD_ACCOUNTS);
        std::vector<std::string> choices;
        for (const auto& a : accounts)
            choices.push_back((a.firstName.empty() ? std::string("?") : a.firstName) + " (" +
                              a.id + ")");
        choices.push_back(CARD_ERROR);
        const bool shown =
            alerts && alerts->isSupported() &&
            alerts->showActionSheet(CARD_TITLE, CARD_MESSAGE, choices, CARD_CANCEL,
                                    [accounts, answer](int index) {
                                        Choice c;
                                        // With 3 accounts, indices 0 to 2 are accounts, 3 is the
                                        // error choice and anything else cancels. A negative index
                                        // converts to a huge size_t, so it cannot match the error
                                        // choice.
                                        if (index >= 0 && std::size_t(index) < accounts.size())
                                            c = {Choice::Kind::Account,
                                                 accounts[std::size_t(index)].id};
                                        else if (std::size_t(index) == accounts.size())
                                            c = {Choice::Kind::Error, ""};
                                        else
                                            c = {Choice::Kind::Cancel, ""};
                                        answer(c);
                                    });
        if (!shown)
            answer({Choice::Kind::Error, ""});
    };
}

void DesktopSocialSignIn::shareLink(const std::string& url) {
    _shared.push_back(url);
    core::Log::info(TAG, "share dialog: " + url);
}

}  // namespace platform::social
