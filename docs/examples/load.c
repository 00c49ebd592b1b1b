/* The same call with the library loaded at run time, by its run-time name or by a path. */
#include <dlfcn.h>
#include <matlight/matlight.h>
#include <stdio.h>

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "libmatlight.so.1"; /* the SONAME, or a path */
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "load: %s\n", dlerror());
        return 1;
    }
    MatlightApplyFunction apply = (MatlightApplyFunction)dlsym(library, "mmxApplyMaterial_");
    if (!apply) {
        fprintf(stderr, "load: %s\n", dlerror());
        return 1;
    }
    LaneVector light = {{32, 8, 0, 16}};
    int32_t done = 0;
    uint16_t index = 0;
    OutputVertex out = {0};
    VertexLightBuffer buffer = {&light, &done, NULL};
    LightFilter filter = {{1, 1, 1, 1}, {0, 0, 0}};
    AmbientLevel ambient = {{0.1f, 0.1f, 0.1f}};
    MaterialColour material = {{0.2f, 0.6f, 0.9f, 1.0f}};
    VertexIndexList list = {&index, 1};
    apply(&buffer, &filter, &ambient, &material, &list, &out, 0);
    printf("lit %08X, highlight %08X\n", (unsigned)out.litColour, (unsigned)out.highlightColour);
    dlclose(library);
    return 0;
}
