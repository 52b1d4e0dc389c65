#include "project/app/Application.h"

#include "project/config/GamePlayConfig.h"

namespace project::app {

namespace {
std::unique_ptr<Application>& holder() {
    static std::unique_ptr<Application> app;
    return app;
}
}  // namespace

Application::Application() = default;
Application::~Application() = default;

Application& Application::instance() {
    auto& h = holder();
    if (!h)
        h.reset(new Application());  // private constructor: the factory is here
    return *h;
}

void Application::resetInstance() {
    holder().reset();
}

}  // namespace project::app
