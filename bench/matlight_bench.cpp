// Times the shipped routines against a straightforward one-vertex-at-a-time loop (the baseline),
// the portable scalar reference, the traffic-only floors and the shading alone, on renderer-shaped
// workloads, and with --v3-library=PATH also the x86-64-v3 build of the library, and prints the
// ratios of the medians measured in this one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <matlight/reference_routines.h>

#include "kernel_table.h"
#include "shipped_kernel.h"
#include "shipped_library.h"
#include "shading_alone.h"
#include "traffic_floor.h"
#include "workloads.h"

namespace matlight::bench {
namespace {

// A variant runs either through an exported routine's calling shape (the loaded library, the
// reference, the floor, the shading alone) or through one kernel of the table behind the same
// set-up as the library's.
struct Routine {
    MatlightApplyFunction exported = nullptr;
    ColourVerticesFunction kernel = nullptr;
};

Routine viaExport(MatlightApplyFunction f) { return {f, nullptr}; }
Routine viaKernel(ColourVerticesFunction f) { return {nullptr, f}; }

struct Variant {
    const char* name;
    Routine plain;
    Routine perVertex;
    bool producesColours;                        // the floor moves bytes but computes nothing
    bool onlyWhereEveryEntryIsColoured = false;  // the shading alone is a bound only there
};

const char* const variantOrder[] = {"shipped", "baseline", "scalar", "floor"};

struct Material {
    LightFilter filter{{1.0f, 0.9f, 1.1f, 1.0f}, {0.05f, 0.0f, 0.02f}};
    AmbientLevel ambient{{0.2f, 0.2f, 0.25f}};
    MaterialColour colour{{0.8f, 0.6f, 0.4f, 1.0f}};
};

// The host's side of one workload: done flags and outputs that every run starts afresh.
struct Host {
    explicit Host(const Workload& w)
        : work(w), doneFlags(w.initialDoneFlags), outputs(w.vertexCount) {
        buffer = {w.lights.data(), doneFlags.data(), w.skipFlags.data()};
        for (const auto& list : w.lists)
            lists.push_back({list.data(), static_cast<uint32_t>(list.size())});
    }
    void reset() {
        std::memcpy(doneFlags.data(), work.initialDoneFlags.data(),
                    doneFlags.size() * sizeof(int32_t));
    }
    void run(const Routine& routine) {
        for (const VertexIndexList& list : lists) {
            if (routine.exported)
                routine.exported(&buffer, &material.filter, &material.ambient, &material.colour,
                                 &list, outputs.data(), 0);
            else
                applyKernel(routine.kernel, &buffer, &material.filter, &material.ambient,
                            &material.colour, &list, outputs.data());
        }
    }
    const Workload& work;
    Material material;
    std::vector<int32_t> doneFlags;
    std::vector<OutputVertex> outputs;
    VertexLightBuffer buffer;
    std::vector<VertexIndexList> lists;
};

const Routine& routineFor(const Variant& v, const Workload& w) {
    return w.perVertex ? v.perVertex : v.plain;
}

// Every variant that colours must give the reference's bytes before any of them is timed.
bool sameBytesAsTheReference(const Workload& w, const std::vector<Variant>& variants) {
    Host reference(w);
    for (const Variant& v : variants)
        if (std::strcmp(v.name, "scalar") == 0) reference.run(routineFor(v, w));
    for (const Variant& v : variants) {
        if (!v.producesColours) continue;
        Host mine(w);
        mine.run(routineFor(v, w));
        if (mine.doneFlags != reference.doneFlags ||
            std::memcmp(mine.outputs.data(), reference.outputs.data(),
                        w.vertexCount * sizeof(OutputVertex)) != 0) {
            std::fprintf(stderr, "matlight_bench: %s differs from the reference on %s\n", v.name,
                         w.name.c_str());
            return false;
        }
    }
    return true;
}

void timeVariant(benchmark::State& state, const Workload* w, Routine routine) {
    Host host(*w);
    for (auto _ : state) {
        host.reset();
        std::chrono::steady_clock::time_point start, end;
        if (w->setUpOnly) {
            // No floating-point instruction of the program's own between the two clocks.
            testing::CallerStateScope caller(w->callerState);
            start = std::chrono::steady_clock::now();
            host.run(routine);
            end = std::chrono::steady_clock::now();
        } else {
            start = std::chrono::steady_clock::now();
            host.run(routine);
            end = std::chrono::steady_clock::now();
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(host.outputs.data());
    // For readers of the JSON report (scripts/bench-plot): its times are per run of the workload.
    state.counters["listed_indices"] = static_cast<double>(w->listedIndices());
}

// Keeps the median of each benchmark's repetitions (or its single run) as ns per listed index.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIndex;
    std::map<std::string, size_t> indicesOf;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            const std::string name = run.run_name.function_name;
            nsPerIndex[name] = run.GetAdjustedRealTime() / static_cast<double>(indicesOf[name]);
        }
    }
};

// A filter may leave workloads out: their rows are left out of the tables too.
bool wasTimed(const Workload& w, const RatioReporter& reporter) {
    return reporter.nsPerIndex.count(w.name + "|shipped") != 0;
}

// With the x86-64-v3 library loaded too (hasV3), its column and its ratio to the shipped one.
void printRatios(const std::vector<Workload>& workloads, RatioReporter& reporter, bool hasV3) {
    std::printf("\n%-22s %9s %9s %9s %9s   %9s %9s %9s", "workload (ns/index)", "shipped",
                "baseline", "scalar", "floor", "ship/base", "ship/floor", "scal/ship");
    if (hasV3) std::printf("   %9s %9s", "v3", "v3/ship");
    std::printf("\n");
    for (const Workload& w : workloads) {
        if (!wasTimed(w, reporter)) continue;
        double ns[4];
        for (int i = 0; i < 4; ++i) ns[i] = reporter.nsPerIndex[w.name + "|" + variantOrder[i]];
        std::printf("%-22s %9.3f %9.3f %9.3f %9.3f   %9.2f %9.2f %9.1f", w.name.c_str(), ns[0],
                    ns[1], ns[2], ns[3], ns[0] / ns[1], ns[0] / ns[3], ns[2] / ns[0]);
        if (hasV3) {
            const double v3 = reporter.nsPerIndex[w.name + "|v3"];
            std::printf("   %9.3f %9.2f", v3, v3 / ns[0]);
        }
        std::printf("\n");
    }
}

// Where every entry is coloured, a kernel that takes entries one at a time can be no faster than
// the slower of the floor and the best way of shading on its own: that is the bound, and which of
// the two it is shows what binds on this machine. A kernel that moves rows of fresh vertices
// together has the row floor for its bound: the shipped routine and the x86-64-v3 library (when
// loaded) are given against both.
void printShadingBound(const std::vector<Workload>& workloads, RatioReporter& reporter,
                       const std::vector<ShadingAlone>& shadings, bool hasV3) {
    std::printf("\n%-22s", "every entry coloured");
    for (const ShadingAlone& s : shadings) std::printf(" %9s", s.name + 8);
    std::printf(" %9s %9s %9s %9s   %10s %10s %10s", "floor", "bound", "row floor", "shipped",
                "ship/floor", "ship/bound", "ship/rows");
    if (hasV3) std::printf("   %9s %10s", "v3", "v3/rows");
    std::printf("\n");
    for (const Workload& w : workloads) {
        if (!w.everyEntryColoured || !wasTimed(w, reporter)) continue;
        std::printf("%-22s", w.name.c_str());
        double best = 0;
        for (const ShadingAlone& s : shadings) {
            const double ns = reporter.nsPerIndex[w.name + "|" + s.name];
            best = best == 0 || ns < best ? ns : best;
            std::printf(" %9.3f", ns);
        }
        const double floor = reporter.nsPerIndex[w.name + "|floor"];
        const double bound = best > floor ? best : floor;
        const double rowFloor = reporter.nsPerIndex[w.name + "|rowFloor"];
        const double shipped = reporter.nsPerIndex[w.name + "|shipped"];
        std::printf(" %9.3f %9.3f %9.3f %9.3f   %10.2f %10.2f %10.2f", floor, bound, rowFloor,
                    shipped, shipped / floor, shipped / bound, shipped / rowFloor);
        if (hasV3) {
            const double v3 = reporter.nsPerIndex[w.name + "|v3"];
            std::printf("   %9.3f %10.2f", v3, v3 / rowFloor);
        }
        std::printf("\n");
    }
}

// A call of one done vertex, from each floating-point state of the caller: the set-up alone.
void printSetUp(const std::vector<Workload>& workloads, RatioReporter& reporter) {
    std::printf("\n%-22s %9s\n", "set-up (ns per call)", "shipped");
    for (const Workload& w : workloads)
        if (w.setUpOnly && wasTimed(w, reporter))
            std::printf("%-22s %9.1f\n", w.name.c_str(), reporter.nsPerIndex[w.name + "|shipped"]);
}

void printKernels(const std::vector<Workload>& workloads, RatioReporter& reporter,
                  const std::vector<Variant>& variants) {
    std::printf("\n%-22s", "kernel (ns/index)");
    for (const Variant& v : variants)
        if (std::strncmp(v.name, "kernel:", 7) == 0) std::printf(" %13s", v.name + 7);
    std::printf("\n");
    for (const Workload& w : workloads) {
        if (!wasTimed(w, reporter)) continue;
        std::printf("%-22s", w.name.c_str());
        for (const Variant& v : variants)
            if (std::strncmp(v.name, "kernel:", 7) == 0)
                std::printf(" %13.3f", reporter.nsPerIndex[w.name + "|" + v.name]);
        std::printf("\n");
    }
}

}  // namespace
}  // namespace matlight::bench

int main(int argc, char** argv) {
    using namespace matlight::bench;
    const ShippedRoutines shipped = loadShippedLibrary(argv[0]);
    // The baseline is the one-at-a-time kernel of the shipped family, which bears the family's
    // name: the shipped kernel's name up to its traversal's ("sse2" of "sse2Pairs").
    const std::string shippedName = matlight::kShippedKernel.name;
    const std::string family =
        shippedName.substr(0, shippedName.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const matlight::ColourKernel* const baseline = matlight::findKernel(family.c_str());
    if (baseline == nullptr) {
        std::fprintf(stderr, "matlight_bench: no kernel named %s\n", family.c_str());
        return 1;
    }
    std::vector<Variant> variants = {
        {"shipped", viaExport(shipped.applyMaterial), viaExport(shipped.applyMaterialPerVertex),
         true},
        {"baseline", viaKernel(baseline->plain), viaKernel(baseline->skipping), true},
        {"scalar", viaExport(matlight::referenceApplyMaterial),
         viaExport(matlight::referenceApplyMaterialPerVertex), true},
        {"floor", viaExport(trafficFloor), viaExport(trafficFloorPerVertex), false},
        {"rowFloor", viaExport(trafficFloorInRows), viaExport(trafficFloorInRows), false, true},
    };
    // --v3-library=PATH loads the x86-64-v3 build of the library beside the shipped one, and times
    // it in the same run.
    const std::string v3Option = "--v3-library=";
    std::string v3Path;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], v3Option.c_str(), v3Option.size()) == 0)
            v3Path = argv[i] + v3Option.size();
    const bool hasV3 = !v3Path.empty();
    if (hasV3) {
        const ShippedRoutines v3 = loadLibraryAt(v3Path);
        variants.push_back(
            {"v3", viaExport(v3.applyMaterial), viaExport(v3.applyMaterialPerVertex), true});
    }
    const std::vector<ShadingAlone> shadings = shadingAloneVariants();
    for (const ShadingAlone& s : shadings)
        variants.push_back({s.name, viaExport(s.run), viaExport(s.run), false, true});
    // --kernels adds every kernel compiled into this build, to compare the candidates.
    bool compareKernels = false;
    for (int i = 1; i < argc; ++i) compareKernels |= std::strcmp(argv[i], "--kernels") == 0;
    std::vector<std::string> kernelNames;
    if (compareKernels) {
        const std::vector<const matlight::ColourKernel*>& kernels = matlight::compiledKernels();
        // Reserved first: the variants keep pointers to these names.
        kernelNames.reserve(kernels.size());
        for (const matlight::ColourKernel* kernel : kernels)
            kernelNames.push_back(std::string("kernel:") + kernel->name);
        for (size_t k = 0; k < kernels.size(); ++k) {
            const matlight::ColourKernel& kernel = *kernels[k];
            variants.push_back({kernelNames[k].c_str(), viaKernel(kernel.plain),
                                viaKernel(kernel.skipping), true});
        }
    }

    std::vector<Workload> workloads;
    for (size_t n : {256, 4096, 65536}) {
        workloads.push_back(freshSequential(n));
        workloads.push_back(triangleMesh(n));
        workloads.push_back(randomHalfDone(n));
        workloads.push_back(quarterSkipped(n));
    }
    for (uint32_t count : {1u, 3u, 16u}) workloads.push_back(shortLists(count));
    for (const CallerState& state : callerStates()) workloads.push_back(setUpCalls(state));

    for (const Workload& w : workloads)
        if (!sameBytesAsTheReference(w, variants)) return 1;

    RatioReporter reporter;
    for (const Workload& w : workloads) {
        for (const Variant& v : variants) {
            if (v.onlyWhereEveryEntryIsColoured && !w.everyEntryColoured) continue;
            const std::string name = w.name + "|" + v.name;
            reporter.indicesOf[name] = w.listedIndices();
            benchmark::RegisterBenchmark(name.c_str(), timeVariant, &w, routineFor(v, w))
                ->UseManualTime()
                ->Unit(benchmark::kNanosecond);
        }
    }

    // Five interleaved repetitions of short runs unless told otherwise: the machine is shared
    // and noisy, and the medians are what the table compares.
    std::vector<std::string> defaults = {
        "--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.05"};
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--kernels") != 0 &&
            std::strncmp(argv[i], v3Option.c_str(), v3Option.size()) != 0)
            args.push_back(argv[i]);
    for (std::string& option : defaults) {
        const std::string flag = option.substr(0, option.find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given |= std::strncmp(argv[i], flag.c_str(), flag.size()) == 0;
        if (!given) args.insert(args.begin() + 1, option.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(workloads, reporter, hasV3);
    printShadingBound(workloads, reporter, shadings, hasV3);
    printSetUp(workloads, reporter);
    if (compareKernels) printKernels(workloads, reporter, variants);
    benchmark::Shutdown();
    return 0;
}
