// Nanoseconds per listed index on fresh lists (every vertex listed once, in order, none done),
// for the shipped routine and the plain form of every compiled kernel, without Google Benchmark:
// for the builds that have none (wasm32, under Node) and the native build they are compared with
// (scripts/bench-wasm). Each call is timed on its own after its done flags are cleared; a figure
// is the median over five interleaved rounds of the mean per call. Prints one line per figure:
//   fresh <entries> <routine> <ns per index>
// Arguments, where given, name the workloads instead of fresh4096 fresh65536: freshN (N vertices
// listed once, in order) or meshN (the two triangles of every square of the grid of N vertices,
// as web/bench/time_modules.mjs lists them); the lines then start with fresh or mesh and N.
#include <matlight/matlight.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel_table.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Routine {
    std::string name;
    MatlightApplyFunction exported;  // or
    matlight::ColourVerticesFunction kernel;
};

// The benchmark's material (bench/matlight_bench.cpp).
const LightFilter kFilter{{1.0f, 0.9f, 1.1f, 1.0f}, {0.05f, 0.0f, 0.02f}};
const AmbientLevel kAmbient{{0.2f, 0.2f, 0.25f}};
const MaterialColour kColour{{0.8f, 0.6f, 0.4f, 1.0f}};

struct Host {
    explicit Host(size_t vertexCount, bool mesh = false)
        : lights(vertexCount),
          doneFlags(vertexCount),
          skipFlags(vertexCount),
          outputs(vertexCount),
          indices(vertexCount) {
        for (size_t i = 0; i < vertexCount; ++i) {
            const auto v = static_cast<int16_t>(i * 37 % 48);
            lights[i] = {{v, static_cast<int16_t>(48 - v), static_cast<int16_t>(v / 2), 16}};
            indices[i] = static_cast<uint16_t>(i);
        }
        if (mesh) {
            const auto side = static_cast<size_t>(std::lround(std::sqrt(double(vertexCount))));
            indices.clear();
            for (size_t y = 0; y + 1 < side; ++y) {
                for (size_t x = 0; x + 1 < side; ++x) {
                    const auto a = static_cast<uint16_t>(y * side + x);
                    const auto b = static_cast<uint16_t>(a + 1);
                    const auto c = static_cast<uint16_t>(a + side);
                    const auto d = static_cast<uint16_t>(c + 1);
                    indices.insert(indices.end(), {a, c, b, b, c, d});
                }
            }
        }
        buffer = {lights.data(), doneFlags.data(), skipFlags.data()};
        list = {indices.data(), static_cast<uint32_t>(indices.size())};
    }
    void run(const Routine& r) {
        std::fill(doneFlags.begin(), doneFlags.end(), 0);
        if (r.exported)
            r.exported(&buffer, &kFilter, &kAmbient, &kColour, &list, outputs.data(), 0);
        else
            matlight::applyKernel(r.kernel, &buffer, &kFilter, &kAmbient, &kColour, &list,
                                  outputs.data());
    }
    std::vector<LaneVector> lights;
    std::vector<int32_t> doneFlags, skipFlags;
    std::vector<OutputVertex> outputs;
    std::vector<uint16_t> indices;
    VertexLightBuffer buffer;
    VertexIndexList list;
};

// Mean nanoseconds per call over `calls` calls, each timed on its own.
double meanCallNanoseconds(Host& host, const Routine& r, int calls) {
    Clock::duration total{};
    for (int c = 0; c < calls; ++c) {
        std::fill(host.doneFlags.begin(), host.doneFlags.end(), 0);
        const Clock::time_point start = Clock::now();
        host.run(r);
        total += Clock::now() - start;
    }
    return std::chrono::duration<double, std::nano>(total).count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Routine> routines = {{"shipped", mmxApplyMaterial_, nullptr}};
    for (const matlight::ColourKernel* k : matlight::compiledKernels())
        routines.push_back({k->name, nullptr, k->plain});

    std::vector<std::string> workloads(argv + 1, argv + argc);
    if (workloads.empty()) workloads = {"fresh4096", "fresh65536"};
    for (const std::string& workload : workloads) {
        const bool mesh = workload.rfind("mesh", 0) == 0;
        const std::string kind = mesh ? "mesh" : "fresh";
        const size_t vertexCount = std::strtoul(workload.c_str() + kind.size(), nullptr, 10);
        if (workload.rfind(kind, 0) != 0 || vertexCount < 4 || vertexCount > 65536) {
            std::fprintf(stderr, "fresh_list_timing: want freshN or meshN, N 4 to 65536\n");
            return 2;
        }
        Host host(vertexCount, mesh);
        const size_t entries = host.indices.size();
        // Every routine gives the scalar kernel's bytes before any is timed.
        host.run(routines[1]);
        const std::vector<OutputVertex> expected = host.outputs;
        for (const Routine& r : routines) {
            host.run(r);
            if (std::memcmp(host.outputs.data(), expected.data(),
                            vertexCount * sizeof(OutputVertex)) != 0) {
                std::fprintf(stderr, "fresh_list_timing: %s differs from scalar\n", r.name.c_str());
                return 1;
            }
        }
        // About 20 million listed indices per routine in all.
        const int calls = static_cast<int>(4000000 / entries) + 1;
        std::vector<std::vector<double>> rounds(routines.size());
        for (int round = 0; round < 5; ++round)
            for (size_t i = 0; i < routines.size(); ++i)
                rounds[i].push_back(meanCallNanoseconds(host, routines[i], calls) / entries);
        for (size_t i = 0; i < routines.size(); ++i) {
            std::sort(rounds[i].begin(), rounds[i].end());
            std::printf("%s %zu %s %.3f\n", kind.c_str(), vertexCount, routines[i].name.c_str(),
                        rounds[i][2]);
        }
    }
    return 0;
}
