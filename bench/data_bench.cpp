// Loading a 5,000-object scene file (parse, check every field and reference, build the
// objects) against parsing the same text with nlohmann JSON alone; the ratio is what counts.
// And a variant of that scene against the scene itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "bench/cpu_time.h"
#include "platform/core/engine.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace {

class Plot : public eng::Behaviour {
public:
    float Speed = 1;
    int Index = 0;
    std::string Label;
    eng::Vector3 Offset;
    eng::Ref<eng::GameObject> Field;
    std::vector<std::string> Lines;
};

void Register(eng::TypeRegistry& r) {
    r.Register<Plot>("Plot")
        .Field("Speed", &Plot::Speed)
        .Field("Index", &Plot::Index)
        .Field("Label", &Plot::Label)
        .Field("Offset", &Plot::Offset)
        .Field("Field", &Plot::Field)
        .Field("Lines", &Plot::Lines);
}

// 5,000 objects written out one by one: 50 fields of 99 plots each, every plot a child of
// its field and referring to it.
const std::string& SceneText() {
    static const std::string text = [] {
        std::string s = "{\"format\": 1, \"objects\": [\n";
        int n = 0;
        for (int f = 0; f < 50; ++f) {
            std::string field = "field" + std::to_string(f);
            s += "{\"id\": \"" + field + "\", \"position\": [" + std::to_string(f * 40) + ", 0, 0]},\n";
            ++n;
            for (int p = 0; p < 99; ++p, ++n) {
                std::string id = field + "_plot" + std::to_string(p);
                s += "{\"id\": \"" + id + "\", \"name\": \"Plot\", \"tag\": \"Tile\", \"parent\": \"" + field +
                     "\", \"position\": [" + std::to_string(p % 11 * 2) + ", 0, " + std::to_string(p / 11 * 2) +
                     "], \"rotation\": [0, 90, 0], \"components\": [{\"type\": \"Plot\", \"fields\": {\"Speed\": 1.5, "
                     "\"Index\": " + std::to_string(p) + ", \"Label\": \"plot " + std::to_string(p) +
                     "\", \"Offset\": [0, 0.5, 0], \"Field\": \"" + field + "\", \"Lines\": [\"a\", \"b\"]}}]}";
                s += (f == 49 && p == 98) ? "\n" : ",\n";
            }
        }
        s += "]}\n";
        if (n != 5000) std::abort();
        return s;
    }();
    return text;
}

void BM_ParseWithJsonLibraryAlone(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseWithJsonLibraryAlone)->Unit(benchmark::kMillisecond);

void BM_LoadAndCheckScene(benchmark::State& state) {
    const std::string& text = SceneText();
    eng::TypeRegistry types;
    Register(types);
    eng::ContentLibrary library(types, "content");
    for (auto _ : state) {
        std::vector<std::string> faults;
        auto tree = library.Parse(text, "bench.json", faults);
        if (!tree) state.SkipWithError(faults.front().c_str());
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadAndCheckScene)->Unit(benchmark::kMillisecond);

void BM_LoadCheckAndBuildScene(benchmark::State& state) {
    const std::string& text = SceneText();
    eng::TypeRegistry types;
    Register(types);
    eng::ContentLibrary library(types, "content");
    for (auto _ : state) {
        auto engine = std::make_unique<eng::Engine>();
        std::vector<std::string> faults;
        auto tree = library.Parse(text, "bench.json", faults);
        if (!tree) state.SkipWithError(faults.front().c_str());
        eng::BuildObjects(*engine, *tree);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCheckAndBuildScene)->Unit(benchmark::kMillisecond);

// One run: the whole load (parse, check, build) against the bare nlohmann parse of the same
// text, each the median of 7 timed in turn (CPU time). The goal is read against the parse
// alone, its document kept ("ratio"); "ratio_parse_free" is against the parse and the
// freeing of its document, which for nlohmann's tree of nodes costs nearly as much again.
// Each side runs on a heap the other has left.
void BM_SceneLoadAgainstParse(benchmark::State& state) {
    using bench::CpuSeconds;
    const std::string& text = SceneText();
    eng::TypeRegistry types;
    Register(types);
    eng::ContentLibrary library(types, "content");
    std::vector<double> parse, parseFree, load;
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            double t0 = CpuSeconds();
            std::optional<nlohmann::json> j = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(*j);
            double t1 = CpuSeconds();
            j.reset();
            double t2 = CpuSeconds();
            auto engine = std::make_unique<eng::Engine>();
            double t3 = CpuSeconds();
            std::vector<std::string> faults;
            auto tree = library.Parse(text, "bench.json", faults);
            if (!tree) state.SkipWithError(faults.front().c_str());
            eng::BuildObjects(*engine, *tree);
            double t4 = CpuSeconds();
            parse.push_back(t1 - t0);
            parseFree.push_back(t2 - t0);
            load.push_back(t4 - t3);
            tree.reset();
            engine.reset();
        }
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["parse_ms"] = median(parse) * 1e3;
    state.counters["parse_free_ms"] = median(parseFree) * 1e3;
    state.counters["load_ms"] = median(load) * 1e3;
    state.counters["ratio"] = median(load) / median(parse);
    state.counters["ratio_parse_free"] = median(load) / median(parseFree);
}
BENCHMARK(BM_SceneLoadAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);

// A variant of the 5,000-object scene (one field in each of its 50 fields set, one object
// switched off each, 50 objects added) loaded and built, against the scene itself, each the
// median of 7 (CPU time): what reading a base and changing it costs over reading the base.
void BM_VariantLoadAgainstBase(benchmark::State& state) {
    using bench::CpuSeconds;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("farmsim-bench-variant-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Base.json") << SceneText();
    std::string variant = "{\"format\": 1, \"base\": \"scenes/Base.json\", \"overrides\": [\n";
    std::string added;
    for (int f = 0; f < 50; ++f) {
        std::string field = "field" + std::to_string(f);
        variant += "{\"object\": \"" + field + "_plot7\", \"component\": \"Plot\", \"fields\": {\"Speed\": 3, \"Label\": "
                   "\"seeded\"}},\n{\"object\": \"" + field + "_plot9\", \"active\": false}" + (f == 49 ? "\n" : ",\n");
        added += std::string(f ? ",\n" : "") + "{\"id\": \"" + field + "_sign\", \"parent\": \"" + field +
                 "\", \"components\": [{\"type\": \"Plot\", \"fields\": {\"Field\": \"" + field + "\"}}]}";
    }
    variant += "], \"objects\": [\n" + added + "\n]}\n";
    std::ofstream(dir / "scenes" / "Variant.json") << variant;
    eng::TypeRegistry types;
    Register(types);
    eng::ContentLibrary library(types, dir);
    std::vector<double> base, changed;
    auto once = [&](const char* path, std::vector<double>& out) {
        auto engine = std::make_unique<eng::Engine>();
        double t0 = CpuSeconds();
        std::vector<std::string> faults;
        auto tree = library.Load(path, faults);
        if (!tree) {
            state.SkipWithError(faults.front().c_str());
            return;
        }
        eng::BuildObjects(*engine, *tree);
        out.push_back(CpuSeconds() - t0);
    };
    for (auto _ : state)
        for (int i = 0; i < 7; ++i) {
            once("scenes/Base.json", base);
            once("scenes/Variant.json", changed);
        }
    std::filesystem::remove_all(dir);
    if (base.empty() || changed.empty()) return;
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["base_ms"] = median(base) * 1e3;
    state.counters["variant_ms"] = median(changed) * 1e3;
    state.counters["ratio"] = median(changed) / median(base);
}
BENCHMARK(BM_VariantLoadAgainstBase)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
