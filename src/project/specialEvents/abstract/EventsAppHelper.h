#pragma once
// The base of the event managers and the gift quest's event data: short ways to the application,
// its save store and its cloud manager, and the reader of saved values that keeps false, 0 and "".
#include <memory>

#include <nlohmann/json.hpp>

namespace project::app {
class Application;
}
namespace project::data {
class AppData;
}
namespace project::cloud {
class CloudManager;
}

namespace project::specialEvents::abstract {

class EventsAppHelper {
public:
    // The saved value unless it is missing (a discarded or null value): then defValue. A saved
    // false, 0 or empty text is returned as it is.
    static nlohmann::json safeSetShared(const nlohmann::json& sharedValue,
                                        const nlohmann::json& defValue);

protected:
    static app::Application& app();
    static std::shared_ptr<data::AppData> appData();
    static std::shared_ptr<cloud::CloudManager> cloudManager();
};

}  // namespace project::specialEvents::abstract
