/* Loads libmatlight.so.1 by its run-time name, as a host does, and prints which file the dynamic
 * loader took and a digest of everything the library wrote for a fixed workload: a fresh list in
 * order with a few vertices done, a list with repeats, and the skipping routine over a list with
 * skipped vertices, under two materials. Every build of the library gives the same digest. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <matlight/matlight.h>

enum { kVertices = 8192, kListed = 6144 };

static LaneVector lights[kVertices];
static int32_t done[kVertices];
static int32_t skip[kVertices];
static OutputVertex out[kVertices];
static uint16_t indices[kListed];

static uint32_t state = 0x2545F491u;
static uint32_t next(void) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

static uint64_t digest(uint64_t hash, const void* bytes, size_t size) {
    const unsigned char* p = bytes;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001B3u;
    return hash;
}

int main(void) {
    void* library = dlopen("libmatlight.so.1", RTLD_NOW);
    if (library == NULL) {
        fprintf(stderr, "cannot load libmatlight.so.1: %s\n", dlerror());
        return 1;
    }
    struct link_map* map = NULL;
    MatlightApplyFunction apply = (MatlightApplyFunction)dlsym(library, "mmxApplyMaterial_");
    MatlightApplyFunction applyPerVertex =
        (MatlightApplyFunction)dlsym(library, "mmxApplyMaterialPerVertex_");
    if (apply == NULL || applyPerVertex == NULL || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) {
        fprintf(stderr, "libmatlight.so.1 lacks the two routines\n");
        return 1;
    }

    /* Light values of every size: small ones as a renderer makes them, and any 16 bits. */
    for (int v = 0; v < kVertices; ++v)
        for (int lane = 0; lane < 4; ++lane)
            lights[v].lane[lane] = (int16_t)(v % 3 == 0 ? next() : next() % 48);
    for (int v = 0; v < kVertices; v += 97) done[v] = 2;
    for (int v = 0; v < kVertices; v += 5) skip[v] = 1;
    memset(out, 0xA5, sizeof out);
    const VertexLightBuffer buffer = {lights, done, skip};
    const LightFilter filters[2] = {{{1.0f, 0.9f, 1.1f, 1.0f}, {0.05f, 0.0f, 0.02f}},
                                    {{0.5f, 2.0f, 1.0f, 0.75f}, {-0.01f, 0.1f, 0.0f}}};
    const AmbientLevel ambients[2] = {{{0.2f, 0.2f, 0.25f}}, {{0.0f, 0.3f, 0.1f}}};
    const MaterialColour materials[2] = {{{0.8f, 0.6f, 0.4f, 1.0f}}, {{1.0f, 1.5f, 0.7f, 0.5f}}};

    /* Vertices 0-6143 in order; then 6144 entries over 0-8191 with repeats; then the skipping
     * routine over every vertex from 2048 on, in order. */
    for (int k = 0; k < kListed; ++k) indices[k] = (uint16_t)k;
    const VertexIndexList fresh = {indices, kListed};
    apply(&buffer, &filters[0], &ambients[0], &materials[0], &fresh, out, 0);
    for (int k = 0; k < kListed; ++k) indices[k] = (uint16_t)(next() % kVertices);
    const VertexIndexList repeats = {indices, kListed};
    apply(&buffer, &filters[1], &ambients[1], &materials[1], &repeats, out, 0);
    for (int k = 0; k < kListed; ++k) indices[k] = (uint16_t)(2048 + k);
    for (int v = 0; v < kVertices; ++v) done[v] = done[v] == 2 ? 2 : 0;
    const VertexIndexList skipping = {indices, kListed};
    applyPerVertex(&buffer, &filters[1], &ambients[0], &materials[1], &skipping, out, 0);

    uint64_t hash = digest(0xCBF29CE484222325u, out, sizeof out);
    hash = digest(hash, done, sizeof done);
    printf("loaded: %s\ndigest: %016llx\n", map->l_name, (unsigned long long)hash);
    return 0;
}
