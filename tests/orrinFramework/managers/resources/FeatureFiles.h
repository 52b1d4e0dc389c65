#pragma once
// Feature art written by the tests: an application directory (and a storage folder) of their
// own, with atlases of regions "a", "b", "c" and image-only library documents.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/device/UncaughtErrors.h"
#include "support/app/TempDir.h"
#include "support/assets/AssetFixtures.h"
#include "zentrope/LibraryFixture.h"
#include "platform/core/ServiceContext.h"

namespace feature_test {

namespace fs = std::filesystem;

class FeatureFiles {
public:
    FeatureFiles() {
        orrinFramework::util::DeviceAdapt::setScaleFactor(2);
        platform::assets::AssetPaths::setApplicationDirectory(app.path());
        platform::assets::AssetPaths::setStorageDirectory(storage.path());
        platform::device::UncaughtErrors::setHandler(
            [this](const platform::device::ErrorInfo& e) { uncaught.push_back(e.message); });
    }
    ~FeatureFiles() {
        platform::device::UncaughtErrors::setHandler(nullptr);
        platform::assets::AssetPaths::setStorageDirectory({});
        platform::core::ServiceContext::resetForTests();
    }

    // An atlas "<name>" (picture and description) of regions a, b, c in `folder`.
    static void writeAtlas(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        support::assets::writePng(folder / (name + ".png"), 64, 64, 0xFFFFFF);
        std::ofstream(folder / (name + ".xml"))
            << "<TextureAtlas imagePath=\"" << name << ".png\">\n"
            << "  <SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>\n"
            << "  <SubTexture name=\"b\" x=\"10\" y=\"0\" width=\"20\" height=\"10\"/>\n"
            << "  <SubTexture name=\"c\" x=\"32\" y=\"32\" width=\"8\" height=\"8\"/>\n"
            << "</TextureAtlas>\n";
    }
    static void writeLibrary(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << zentrope_test::document({}).dump();
    }
    // The competition's art as the event expects it, at scale factor `factor`.
    void writeFeature(const std::string& name, int factor = 2) {
        writeAtlas(app.path() / "assets" / (std::to_string(factor) + "x") / "events" / name, name);
        writeLibrary(app.path() / "assets" / "events" / name / (name + ".json"));
    }

    support::app::TempDir app{"gf_feature_app"};
    support::app::TempDir storage{"gf_feature_storage"};
    support::app::TempDir outside{"gf_feature_outside"};
    std::vector<std::string> uncaught;
};

}  // namespace feature_test
