#include "project/cloud/ParseDB.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/error/ErrorCollectionQuestion.h"
#include "project/error/ErrorDescription.h"
#include "project/error/ErrorHandler.h"

namespace project::cloud {

namespace {
constexpr const char* TAG = "ParseDB";

std::unique_ptr<ParseDB>& holder() {
    static std::unique_ptr<ParseDB> db;
    return db;
}
}  // namespace

ParseDB& ParseDB::instance() {
    auto& h = holder();
    if (!h)
        h.reset(new ParseDB());  // private constructor: the factory is here
    return *h;
}

void ParseDB::resetInstance() {
    holder().reset();
}

nlohmann::json ParseDB::playerPointer() {
    auto appData = app::Application::instance().data;
    if (!appData || appData->playerId().empty())
        return nullptr;
    return {{"__type", "Pointer"}, {"className", PLAYER_CLASS}, {"objectId", appData->playerId()}};
}

ParseDB::Row ParseDB::buildErrorRow(std::int32_t version, const std::string& message,
                                    const std::string& description, std::int32_t id,
                                    const std::string& name, const std::string& stacktrace) {
    Row row;
    row.fields = {{"version", version}, {"platform", PLATFORM}};
    if (!name.empty())
        row.fields["name"] = name;
    auto player = playerPointer();
    if (!player.is_null())
        row.fields["playerId"] = player;
    if (message == error::ErrorHandler::NATIVE_CRASH_ERROR_MESSAGE) {
        row.className = NATIVE_CRASHES_CLASS;
        if (!stacktrace.empty())
            row.fields["report"] = stacktrace;
        if (!description.empty())
            row.fields["reason"] = description;
        return row;
    }
    row.className = ERRORS_CLASS;
    row.fields["message"] = message;
    if (id != error::ErrorRecord::NO_ID)
        row.fields["errorId"] = id;
    if (!stacktrace.empty())
        row.fields["stacktrace"] = stacktrace;
    row.fields["description"] =
        description.empty() ? error::ErrorDescription::getErrorDescription() : description;
    return row;
}

void ParseDB::saveErrorData(std::int32_t version, const std::string& message,
                            const std::string& description, std::int32_t id,
                            const std::string& name, const std::string& stacktrace,
                            SuccessCallback onSuccess, FailCallback onFail, bool showBugDialog) {
    (void)showBugDialog;  // the bug dialog is switched off in every build
    auto appData = app::Application::instance().data;
    if (appData && !appData->hasPlayerDecidedConcerningErrorDataCollecting) {
        _held.push_back({version, message, description, id, name, stacktrace});
        if (!_restoreRegistered) {
            _restoreRegistered = true;
            error::ErrorCollectionQuestion::onPlayerDecided()->listenOnce(
                [] { ParseDB::instance().onPlayerDecided(); });
        }
        error::ErrorCollectionQuestion::ask();
        return;
    }
    if (appData && !appData->isPlayerAllowingErrorDataCollecting)
        return;

    Row row = buildErrorRow(version, message, description, id, name, stacktrace);
    error::ErrorRecord record;
    record.message = message;
    record.id = id;
    record.name = name;
    record.stack = stacktrace;
    record.description = row.fields.value("description", description);
    if (row.className == NATIVE_CRASHES_CLASS)
        record.description = description;
    post(row, [onSuccess = std::move(onSuccess), onFail = std::move(onFail), record](bool ok) {
        if (ok) {
            if (onSuccess)
                onSuccess();
        } else if (onFail) {
            onFail(record);
        }
    });
}

void ParseDB::onPlayerDecided() {
    _restoreRegistered = false;
    auto held = std::move(_held);
    _held.clear();
    // Through the same operation, so the answer decides; a held report whose post fails is
    // dropped.
    for (const auto& h : held)
        saveErrorData(h.version, h.message, h.description, h.id, h.name, h.stacktrace);
}

void ParseDB::updatePlayer(const nlohmann::json& keys) {
    auto appData = app::Application::instance().data;
    if (!appData || appData->playerId().empty())
        return;
    auto request = platform::net::HttpRequest::of(
        platform::net::Method::Put,
        config::GamePlayConfig::API_URL() + "classes/" + PLAYER_CLASS + "/" + appData->playerId());
    request.header("X-Parse-Application-Id", config::GamePlayConfig::APP_KEY_PRO())
        .header("Content-Type", "application/json")
        .jsonBody(keys);
    platform::net::HttpClient::device()->send(
        std::move(request), [](const platform::net::HttpResponse& r) {
            if (!r.ok())
                platform::core::Log::warning(TAG, "player update failed");
        });
}

void ParseDB::post(const Row& row, std::function<void(bool ok)> done) {
    auto request = platform::net::HttpRequest::of(
        platform::net::Method::Post,
        config::GamePlayConfig::API_URL() + "classes/" + row.className);
    request.header("X-Parse-Application-Id", config::GamePlayConfig::APP_KEY_PRO())
        .header("Content-Type", "application/json")
        .jsonBody(row.fields);
    auto client = platform::net::HttpClient::device();
    if (!client) {
        done(false);
        return;
    }
    client->send(std::move(request),
                 [done = std::move(done)](const platform::net::HttpResponse& r) {
                     // An empty reply counts as a failure, as no reply does.
                     done(r.ok() && !r.body.empty());
                 });
}

}  // namespace project::cloud
