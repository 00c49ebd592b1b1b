// matlight-demo: a small host renderer. It loads the matlight library at run time, colours a
// lit torus with it and writes the picture to a PNG file.
#include "library_loader.h"
#include "output_file.h"
#include "png_output.h"
#include "render.h"
#include "scene.h"

#include <matlight/reference_routines.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <climits>
#endif

namespace {

constexpr int kExitFailure = 1;  // the library could not be loaded or gave wrong results
constexpr int kExitUsage = 2;    // bad option or unwritable output
// These limits, the defaults in `Options` and the vertex range are also written out in the usage
// text and the error messages, so they must be changed together.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 4096;

struct Options {
    std::string out = "matlight-demo.png";
    int width = 640;
    int height = 480;
    uint32_t vertices = 4096;
    bool help = false;
};

const char kUsage[] =
    "Usage: matlight-demo [--out FILE] [--size WxH] [--vertices N] [--help]\n"
    "Draws a torus coloured by the matlight library into a PNG file.\n"
    "  --out FILE     picture to write (default matlight-demo.png)\n"
    "  --size WxH     picture size in pixels, 16 to 4096 each (default 640x480)\n"
    "  --vertices N   mesh size, 16 to 65536 vertices (default 4096)\n"
    "  --help         show this text\n";

// Reads one decimal number and leaves `end` at the first character after it, for the caller to
// check what follows. `end` is set only on success, while `value` may be overwritten even on
// failure.
bool parseNumber(const char* text, long long low, long long high, long long& value,
                 const char** end) {
    // `strtoll` would skip leading blanks and take a sign; asking for a digit first refuses both,
    // and an empty string too.
    if (*text < '0' || *text > '9') return false;
    char* stop = nullptr;
    // `strtoll` reports overflow through `errno` but does not clear it on success, so an old error
    // must be wiped first.
    errno = 0;
    value = std::strtoll(text, &stop, 10);
    if (errno != 0 || value < low || value > high) return false;
    *end = stop;
    return true;
}

// Fills `options` from the command line; on error returns false with a one-line message.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = arg.find('=');
        // Splits at the first equals sign, so "--out=a=b.png" names the file "a=b.png". The value
        // is copied before `arg` is cut down to the bare option name.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            hasValue = true;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // Parsing goes on after a request for help, so a bad option later in the line is still
            // an error.
            continue;
        }
        if (arg != "--out" && arg != "--size" && arg != "--vertices") {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        const char* end = nullptr;
        long long number = 0;
        if (arg == "--out") {
            if (value.empty()) {
                error = "option --out needs a file name";
                return false;
            }
            options.out = value;
        } else if (arg == "--size") {
            long long height = 0;
            // The tests run left to right: for "640x480" the first number stops at the x, and only
            // then is the second read from just after it. The final test refuses trailing text, as
            // in "640x480p".
            if (!parseNumber(value.c_str(), kMinSide, kMaxSide, number, &end) || *end != 'x' ||
                !parseNumber(end + 1, kMinSide, kMaxSide, height, &end) || *end != '\0') {
                error = "bad --size '" + value + "' (want WxH, each 16 to 4096)";
                return false;
            }
            options.width = static_cast<int>(number);
            options.height = static_cast<int>(height);
        } else {
            if (!parseNumber(value.c_str(), demo::kMinVertices, demo::kMaxVertices, number, &end) ||
                *end != '\0') {
                error = "bad --vertices '" + value + "' (want 16 to 65536)";
                return false;
            }
            options.vertices = static_cast<uint32_t>(number);
        }
    }
    return true;
}

// For display only: where the system cannot resolve the path, it is returned as given. `realpath`
// needs the file to exist, so this is called after the picture has been written.
std::string absolutePath(const std::string& path) {
#if defined(_WIN32)
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return (length > 0 && length < MAX_PATH) ? std::string(full, length) : path;
#else
    char full[PATH_MAX];
    return realpath(path.c_str(), full) ? std::string(full) : path;
#endif
}

// Mean time of one frame's calls, in microseconds, over enough frames to be measurable.
double timeFrames(const demo::Scene& scene, const demo::Routines& routines, int frames) {
    // Allocated once for all frames, so that the cost of allocation stays out of the times.
    std::vector<int32_t> done(scene.vertexCount());
    std::vector<OutputVertex> output(scene.vertexCount());
    std::chrono::steady_clock::duration total{};
    for (int f = 0; f < frames; ++f) {
        // Marks every vertex as not done before the clock starts, so that no frame inherits the
        // flags of the one before and the clearing is not timed.
        std::fill(done.begin(), done.end(), 0);
        const auto start = std::chrono::steady_clock::now();
        demo::colourScene(scene, routines, done, output);
        total += std::chrono::steady_clock::now() - start;
    }
    // `frames` must be at least 1.
    return std::chrono::duration<double, std::micro>(total).count() / frames;
}

// Compares the two colours exactly, with no tolerance, and looks at no other field. `b` must be at
// least as long as `a`, whose size sets the loop.
bool sameColours(const std::vector<OutputVertex>& a, const std::vector<OutputVertex>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].litColour != b[i].litColour || a[i].highlightColour != b[i].highlightColour)
            return false;
    }
    return true;
}

}  // namespace

// Runs in a fixed order: options, library, scene, check against the reference, picture, then
// timing and report. A library that differs from the reference ends the run before a picture is
// written, and the timing comes last, so its figures are printed only for a run that has passed
// the check and saved its file.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "matlight-demo: %s (try --help)\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // Holds null pointers until the loader fills it, so nothing may call through it before the
    // load has succeeded.
    demo::Routines library{};
    std::string libraryPath;
    if (!demo::loadMatlight(library, libraryPath, error)) {
        std::fprintf(stderr, "matlight-demo: %s\n", error.c_str());
        return kExitFailure;
    }
    // Put in the same structure as the loaded routines, so that `colourScene` and `timeFrames`
    // drive both through identical code.
    const demo::Routines reference = {&matlight::referenceApplyMaterial,
                                      &matlight::referenceApplyMaterialPerVertex};

    const demo::Scene scene = demo::buildScene(options.vertices);
    std::vector<int32_t> done(scene.vertexCount());
    std::vector<OutputVertex> colours(scene.vertexCount());
    std::vector<OutputVertex> expected(scene.vertexCount());
    demo::colourScene(scene, library, done, colours);
    demo::colourScene(scene, reference, done, expected);
    if (!sameColours(colours, expected)) {
        std::fprintf(stderr,
                     "matlight-demo: %s gives colours that differ from the scalar reference\n",
                     libraryPath.c_str());
        return kExitFailure;
    }

    const demo::Image image = demo::renderScene(scene, colours, options.width, options.height);
    const std::vector<uint8_t> png = demo::encodePng(image);
    // An empty result means that encoding failed; the write is then not attempted, and `error`
    // holds no reason, hence the separate text in the message.
    if (png.empty() || !demo::writeFileWhole(options.out, png, error)) {
        std::fprintf(stderr, "matlight-demo: cannot write '%s': %s\n", options.out.c_str(),
                     png.empty() ? "PNG encoding failed" : error.c_str());
        return kExitUsage;
    }

    size_t listed = 0, skipped = 0;
    // Counts entries, not distinct vertices: an index listed several times adds to the total each
    // time.
    for (const demo::MaterialPass& pass : scene.passes) listed += pass.indices.size();
    // Any non-zero flag counts as one skipped vertex, whatever its value.
    for (int32_t flag : scene.skipFlags) skipped += flag != 0;
    // Enough frames for roughly two million listed indices: a fraction of a second.
    const int frames = static_cast<int>(2000000 / listed) + 1;
    const double libraryTime = timeFrames(scene, library, frames);
    const double referenceTime = timeFrames(scene, reference, frames);

    std::printf("library:   %s\n", libraryPath.c_str());
    std::printf("mesh:      torus, %zu vertices (%d x %d), %zu triangles, %zu listed indices\n",
                scene.vertexCount(), scene.rings, scene.sides, scene.triangleCount(), listed);
    std::printf("materials:");
    for (const demo::MaterialPass& pass : scene.passes) {
        std::printf(" %s (%s)", pass.name, pass.perVertex ? "per vertex" : "plain");
    }
    std::printf("; %zu vertices skipped by the per-vertex call\n", skipped);
    // The factor is reference time over library time, so a figure above 1 means that the library
    // is faster.
    std::printf(
        "timing:    library %.1f us per frame, scalar reference %.1f us (%.2fx), mean of %d "
        "frames\n",
        libraryTime, referenceTime, referenceTime / libraryTime, frames);
    std::printf("picture:   %s (%dx%d)\n", absolutePath(options.out).c_str(), options.width,
                options.height);
    return 0;
}
