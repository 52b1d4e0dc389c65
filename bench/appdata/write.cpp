// AppData::write() of a full record: every field copied, 4297 levels of stars and scores, then
// the flush. Measured over the device's SQLite store in a temporary folder, and over a store
// that only encodes the record (the copy and the encoding without the disk).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/ValueCodec.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"

namespace {

// Encodes like the device store and keeps the bytes: the disk left out.
class EncodingStore final : public platform::store::Store {
public:
    platform::store::FlushResult save(const std::string& name,
                                      const nlohmann::json& values) override {
        _bytes[name] = platform::store::ValueCodec::encode(values);
        return platform::store::FlushResult::success();
    }

protected:
    std::optional<nlohmann::json> load(const std::string& name) override {
        auto it = _bytes.find(name);
        if (it == _bytes.end())
            return std::nullopt;
        return platform::store::ValueCodec::decode(it->second);
    }

private:
    std::map<std::string, std::string> _bytes;
};

std::shared_ptr<project::data::AppData> fullRecord(std::shared_ptr<platform::store::Store> store) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    auto data = std::make_shared<project::data::AppData>(std::move(store));
    project::app::Application::instance().data = data;
    data->initialize();
    for (std::size_t i = 0; i < data->stars.size(); ++i) {
        data->stars[i] = static_cast<std::int32_t>(1 + i % 3);
        data->scores[i] = static_cast<std::int32_t>(1000 + i * 7);
    }
    data->setMaxDoneLevel(4297);
    return data;
}

void BM_WriteEncodingOnly(benchmark::State& state) {
    auto data = fullRecord(std::make_shared<EncodingStore>());
    for (auto _ : state)
        data->write();
    project::app::Application::resetInstance();
}
BENCHMARK(BM_WriteEncodingOnly)->Unit(benchmark::kMillisecond);

void BM_WriteSqlite(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gf_bench_appdata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        auto data = fullRecord(platform::store::SqliteStore::create({folder}));
        for (auto _ : state)
            data->write();
        if (data->notFlushed)
            state.SkipWithError("flush failed");
        project::app::Application::resetInstance();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WriteSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
