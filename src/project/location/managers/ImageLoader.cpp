/*
 * Works through queued lists of friend records one picture at a time: request, decode, collect,
 * next. The flow is startNext, loadCurrent, onLoaded and advance, which either returns to
 * loadCurrent for the next index or hands over the results and calls startNext for the next list.
 * _current, _loaded and _index belong to the one running list, so _running must be true for as
 * long as they are in use. Later steps hold a weak pointer to _alive and do nothing once the
 * loader is gone.
 */
#include "project/location/managers/ImageLoader.h"

#include "platform/assets/PictureDecoder.h"
#include "platform/core/Log.h"
#include "platform/device/Lifecycle.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "project/cloud/Parse.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"

namespace project::location::managers {

namespace {
constexpr const char* TAG = "ImageLoader";
}

ImageLoader::ImageLoader() = default;

// Pending functions test whether the weak pointer has expired, not the value: the release of
// _alive along with the other members is what stops them.
ImageLoader::~ImageLoader() {
    *_alive = false;
}

void ImageLoader::loadImages(std::vector<cloud::FriendData> friendsToLoad, Callback callback) {
    _chains.push_back({std::move(friendsToLoad), std::move(callback)});
    if (!_running)
        startNext();
}

void ImageLoader::startNext() {
    // Empty lists are answered inside the loop, so a queue of them drains without a request. The
    // condition is read again after each callback, since a callback may itself have queued or
    // started a list.
    while (!_running && !_chains.empty()) {
        _current = std::move(_chains.front());
        _chains.pop_front();
        _loaded.clear();
        _index = 0;
        if (_current.list.empty()) {
            if (_current.callback)
                _current.callback({});
            continue;
        }
        _running = true;
        loadCurrent();
    }
}

void ImageLoader::loadCurrent() {
    const auto& entry = _current.list[_index];
    auto http = cloud::Parse::httpClient();
    // A record without an address counts as a failed load, so the index still moves on and the
    // list still ends.
    if (!entry.pictureURL || entry.pictureURL->empty() || !http)
        return onLoaded(false, {});
    auto request = platform::net::HttpRequest::of(platform::net::Method::Get, *entry.pictureURL);
    request.idleTimeoutSeconds = IDLE_TIMEOUT_SECONDS;
    if (sessionToken && cloud::facebook::friends::FbAvatarUrlFactory::isSignInHost(*entry.pictureURL)) {
        const std::string token = sessionToken();
        if (!token.empty())
            request.header("Authorization", "Bearer " + token);
    }
    std::weak_ptr<bool> alive = _alive;
    http->send(std::move(request), [this, alive](const platform::net::HttpResponse& response) {
        if (alive.expired())
            return;
        // The step goes on once the application is active.
        const bool ok = response.ok() && response.body.size() <= MAX_PICTURE_BYTES;
        // The body is copied because the response is only borrowed here, while the function below
        // may run later.
        std::string body = ok ? response.body : std::string();
        platform::device::Lifecycle::shared().callWhenActive(
            [this, alive, ok, body = std::move(body)] {
                if (!alive.expired())
                    onLoaded(ok, body);
            });
    });
}

void ImageLoader::onLoaded(bool ok, const std::string& body) {
    // A failed load or decode adds no record, so the result can be shorter than the request;
    // callers must match by id, not by position.
    if (ok) {
        platform::assets::DecodedPicture picture;
        std::string error;
        const std::vector<std::uint8_t> bytes(body.begin(), body.end());
        if (platform::assets::PictureDecoder::decode(bytes, picture, error)) {
            const auto& entry = _current.list[_index];
            cloud::FriendData loaded;
            loaded.id = entry.id;
            loaded.playerId = entry.playerId;
            loaded.name = entry.name;
            loaded.maxDoneLevel = entry.maxDoneLevel;
            loaded.bitmap = platform::display::Texture::fromPixels(picture.width, picture.height,
                                                                   std::move(picture.rgba));
            _loaded.push_back(std::move(loaded));
        } else {
            platform::core::Log::warning(TAG, "a profile picture could not be decoded: " + error);
        }
    }
    advance();
}

void ImageLoader::advance() {
    // With three records the index goes to 1 and 2, each scheduling another load, then to 3, which
    // ends the list.
    ++_index;
    if (_index < _current.list.size()) {
        std::weak_ptr<bool> alive = _alive;
        platform::device::Lifecycle::shared().callWhenActive([this, alive] {
            if (!alive.expired())
                loadCurrent();
        });
        return;
    }
    // Results are moved out and _running is cleared before the callback, so it may call loadImages
    // again. If that starts a list, the startNext below finds _running set and leaves it alone.
    Chain done = std::move(_current);
    auto loaded = std::move(_loaded);
    _loaded.clear();
    _running = false;
    if (done.callback)
        done.callback(std::move(loaded));
    startNext();
}

}  // namespace project::location::managers
