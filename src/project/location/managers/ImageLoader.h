#pragma once
// Loads the profile pictures of a list of people one after another (the application keeps two:
// friends' pictures and the player's own). Each step waits while the application is in the
// background. A call made while a chain runs waits for it, so every caller gets its callback.
// A picture that neither loads nor fails ends by the HTTP idle time-out.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/cloud/FriendData.h"

namespace project::location::managers {

class ImageLoader {
public:
    using Callback = std::function<void(std::vector<cloud::FriendData> loaded)>;
    // Pictures larger than this are refused as failed loads.
    static constexpr std::size_t MAX_PICTURE_BYTES = 8u << 20;
    static constexpr int IDLE_TIMEOUT_SECONDS = 15;

    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Loads the picture of each record in list order, then calls callback once with new
    // records (the noted id, playerId, name, maxDoneLevel and the decoded picture) for the
    // pictures that loaded. An empty list answers at once with an empty list.
    void loadImages(std::vector<cloud::FriendData> friendsToLoad, Callback callback);
    bool isLoading() const { return _running; }

    // The sign-in session's token, sent as a bearer header to the sign-in host only (the
    // social sign-in installs it; unset: no header).
    static inline std::function<std::string()> sessionToken;

private:
    struct Chain {
        std::vector<cloud::FriendData> list;
        Callback callback;
    };
    void startNext();
    void loadCurrent();
    void onLoaded(bool ok, const std::string& body);
    void advance();

    std::deque<Chain> _chains;
    Chain _current;
    std::vector<cloud::FriendData> _loaded;
    std::size_t _index = 0;
    bool _running = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::location::managers
