#include "project/managers/endlessLevels/EndlessLevelsModel.h"

#include "platform/store/Record.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/util/objectMapper/ObjectMapper.h"

namespace project::managers::endlessLevels {

using util::objectMapper::ObjectMapper;

EndlessLevelsModel::EndlessLevelsModel()
    : Singleton("project.managers.endlessLevels.EndlessLevelsModel") {}

EndlessLevelsModel& EndlessLevelsModel::getInstance() {
    static EndlessLevelsModel* model = new EndlessLevelsModel();  // lives for the process
    return *model;
}

void EndlessLevelsModel::updateConfig() {
    auto appData = app::Application::instance().data;
    if (ExternalConfig.is_null() || !appData || !appData->endlessLevelsLocalData)
        return;
    auto config = ObjectMapper::map<EndlessLevelsConfig>(ExternalConfig);
    if (!config)
        config = std::make_shared<EndlessLevelsConfig>();
    appData->endlessLevelsLocalData->setConfig(config);
    appData->write();
}

void EndlessLevelsModel::init(data::AppData& appData) {
    const auto* stored = appData.sharedObject->find(KEY);
    if (stored && !stored->is_null())
        return;
    appData.endlessLevelsLocalData = std::make_shared<EndlessLevelsLocalData>();
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData->toObject());
}

void EndlessLevelsModel::write(data::AppData& appData) {
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData
                                       ? appData.endlessLevelsLocalData->toObject()
                                       : nlohmann::json(nullptr));
}

void EndlessLevelsModel::read(data::AppData& appData) {
    appData.endlessLevelsLocalData =
        ObjectMapper::map<EndlessLevelsLocalData>(appData.sharedObject->value(KEY));
}

void EndlessLevelsModel::clear(data::AppData& appData) {
    appData.endlessLevelsLocalData = std::make_shared<EndlessLevelsLocalData>();
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData->toObject());
}

std::int32_t EndlessLevelsModel::levelsExtraMultiplier(const data::AppData* appData) {
    const auto record = appData ? appData->endlessLevelsLocalData : nullptr;
    const auto config = record ? record->config() : nullptr;
    if (!config || config->countToAdd() <= 0)
        return 0;
    return static_cast<std::int32_t>(record->extraLevels().size()) / config->countToAdd();
}

}  // namespace project::managers::endlessLevels
