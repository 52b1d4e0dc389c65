/*
 * Composes the one-line context that goes with an error report. getErrorDescription() gathers the
 * live facts from the application and the device source, and build() turns them into text without
 * touching any global state, so it can be run on given facts. Each part may be absent, which
 * shortens the text but doesn't stop it.
 */
#include "project/error/ErrorDescription.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "platform/core/ServiceContext.h"

namespace project::error {

namespace {

struct Sources {
    ErrorDescription::DeviceModelSource deviceModel;
};

Sources& sources() {
    return platform::core::ServiceContext::current().get<Sources>();
}

// The tab goes in only when text is already there, so the result never starts or ends with a
// separator added here.
void addItem(std::string& text, const char* name, const std::string& value) {
    if (value.empty())
        return;
    if (!text.empty())
        text += '\t';
    text += name;
    text += '=';
    text += value;
}

}  // namespace

void ErrorDescription::setDeviceModelSource(DeviceModelSource source) {
    sources().deviceModel = std::move(source);
}

// On level 12 with 30 as the highest done level and no purchase: "sc=LevelScreen", "currLev=12",
// "max=30", "paid=false", joined by tabs.
std::string ErrorDescription::build(const std::optional<ScreenContext>& screen,
                                    const data::AppData* appData,
                                    const std::optional<std::string>& deviceModel) {
    std::string text;
    if (screen) {
        addItem(text, "sc", screen->screenClass);
        for (const auto& dialog : screen->dialogClasses)
            addItem(text, "dialog", dialog);
        // The number comes from the store, so both the level screen and the store are needed.
        if (screen->isLevelScreen && appData)
            addItem(text, "currLev", std::to_string(appData->levelNum));
    }
    if (appData) {
        addItem(text, "max", std::to_string(appData->maxDoneLevel()));
        addItem(text, "paid", appData->wasAnyPurchase ? "true" : "false");
    }
    if (deviceModel)
        addItem(text, "device", *deviceModel);
    return text;
}

std::string ErrorDescription::withoutPackage(const std::string& qualifiedName) {
    const auto colons = qualifiedName.rfind("::");
    // Skips the two colons themselves; a name without "::" comes back whole.
    return colons == std::string::npos ? qualifiedName : qualifiedName.substr(colons + 2);
}

std::optional<ErrorDescription::ScreenContext> ErrorDescription::currentScreen() {
    const auto& manager = app::Application::instance().screenManager;
    const auto screen = manager ? manager->currentScreen : nullptr;
    if (!screen)
        return std::nullopt;
    ScreenContext context;
    context.screenClass = withoutPackage(screen->getClassName());
    for (const auto& name : screen->getDialogClassesNames())
        context.dialogClasses.push_back(withoutPackage(name));
    // The cast also accepts classes derived from LevelScreen, which a comparison of names would
    // miss.
    context.isLevelScreen = dynamic_cast<const screen::LevelScreen*>(screen.get()) != nullptr;
    return context;
}

std::string ErrorDescription::getErrorDescription() {
    const auto& s = sources();
    const std::optional<ScreenContext> screen = currentScreen();
    std::optional<std::string> model;
    // An empty std::function throws when called, hence the check.
    if (s.deviceModel)
        model = s.deviceModel();
    // This shared_ptr copy keeps the store alive while build() works on the raw pointer.
    auto appData = app::Application::instance().data;
    return build(screen, appData.get(), model);
}

}  // namespace project::error
