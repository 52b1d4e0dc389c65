/*
 * Fetches the save store and the cloud manager from the application singleton at each call instead
 * of caching them, so a pointer replaced there is seen by the next call, and a null one is passed
 * on as it is.
 */
#include "project/specialEvents/abstract/EventsAppHelper.h"

#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"

namespace project::specialEvents::abstract {

nlohmann::json EventsAppHelper::safeSetShared(const nlohmann::json& sharedValue,
                                              const nlohmann::json& defValue) {
    if (sharedValue.is_discarded() || sharedValue.is_null())
        return defValue;
    return sharedValue;
}

app::Application& EventsAppHelper::app() {
    return app::Application::instance();
}

std::shared_ptr<data::AppData> EventsAppHelper::appData() {
    return app().data;
}

std::shared_ptr<cloud::CloudManager> EventsAppHelper::cloudManager() {
    return app().cloudManager;
}

}  // namespace project::specialEvents::abstract
