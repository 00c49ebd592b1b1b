/* matlight: per-vertex material lighting in saturating 16-bit fixed point.
 *
 * A host renderer fills four light values per vertex (16 is unit intensity) and calls one of the
 * two routines below for one material and a list of vertex indices. Every listed vertex whose done
 * flag is 0 (and, for mmxApplyMaterialPerVertex_, whose skip flag is 0) gets its lit colour and
 * highlight colour written into bytes 16-23 of its OutputVertex, and its done flag set to 1.
 *
 * Nothing is validated: the host passes valid pointers and arrays that cover every listed index.
 * The routines keep no state, leave the caller's floating-point control settings as they were and
 * leave the MMX state empty.
 *
 * Shared memory: a call writes the done flags of the vertices it colours and bytes 16-23 of their
 * output records, nothing else. Those bytes must be clear of every other array and record of the
 * call, with one exception: the skip flags may be the done flags themselves (the same pointer).
 * Everything else may share memory: the lights, the skip flags, the index list and the call's
 * records may lie on each other, in bytes 0-15 and 24-31 of any output record, in the records
 * and done flags of vertices the list does not name; the done flags may lie in those bytes of the
 * output records too. Where one listed vertex's writes reach what the call reads (a light, a
 * flag, the index list), each target colours the vertices in its own order, and the bytes differ
 * between targets. The routines do not check.
 *
 * Layout: on 32-bit x86 (the library's native target) pointers are 4 bytes, so VertexLightBuffer
 * is 12 bytes and VertexIndexList 8. On x86_64 the same records hold 8-byte pointers
 * (VertexLightBuffer 24 bytes, VertexIndexList 16); every other record is the same on both.
 *
 * The header needs C11 or C++11: it checks those layouts with _Static_assert (static_assert in
 * C++) when it is compiled.
 */
#ifndef MATLIGHT_MATLIGHT_H
#define MATLIGHT_MATLIGHT_H

#include <stdint.h>

/* The version of this header and of the library it comes with. MATLIGHT_VERSION is one number
 * for comparisons in the preprocessor: major * 10000 + minor * 100 + patch (1.0.0 is 10000). */
#define MATLIGHT_VERSION_MAJOR 1
#define MATLIGHT_VERSION_MINOR 0
#define MATLIGHT_VERSION_PATCH 0
#define MATLIGHT_VERSION \
  (MATLIGHT_VERSION_MAJOR * 10000 + MATLIGHT_VERSION_MINOR * 100 + MATLIGHT_VERSION_PATCH)
#define MATLIGHT_VERSION_STRING "1.0.0"

/* On Windows the routines come from matlight.dll; a static build of the library (CMake's
 * BUILD_SHARED_LIBS=OFF) defines MATLIGHT_STATIC for itself and for every target linking it. */
#if defined(_WIN32)
#  if defined(MATLIGHT_STATIC)
#    define MATLIGHT_API
#  elif defined(MATLIGHT_BUILDING_LIBRARY)
#    define MATLIGHT_API __declspec(dllexport)
#  else
#    define MATLIGHT_API __declspec(dllimport)
#  endif
#  define MATLIGHT_CALL __cdecl
#else
#  define MATLIGHT_API __attribute__((visibility("default")))
#  define MATLIGHT_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Colour word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7; little-endian in memory. */
typedef uint32_t PackedColour;

/* Four signed 16-bit lanes; lane i is component i (0 blue, 1 green, 2 red, 3 alpha). */
typedef struct LaneVector {
    int16_t lane[4];
} LaneVector;

/* The host's per-vertex arrays, indexed by vertex index. */
typedef struct VertexLightBuffer {
    const LaneVector* lightValues; /* four light values per vertex, 4 fractional bits */
    int32_t* doneFlags;            /* 0: not coloured yet; set to 1 when coloured */
    const int32_t* skipFlags;      /* non-zero: never coloured by mmxApplyMaterialPerVertex_ */
} VertexLightBuffer;

typedef struct LightFilter {
    float scale[4];  /* multiplies the light (components 0-3) and the ambient level (0-2) */
    float offset[3]; /* added after the scaling */
} LightFilter;

typedef struct AmbientLevel {
    float component[3];
} AmbientLevel;

typedef struct MaterialColour {
    float component[4]; /* 1.0 is full intensity */
} MaterialColour;

typedef struct VertexIndexList {
    const uint16_t* indices;
    uint32_t count;
} VertexIndexList;

/* The host's 32-byte output record; the library writes litColour and highlightColour only. */
typedef struct OutputVertex {
    uint8_t host[16];
    PackedColour litColour;
    PackedColour highlightColour;
    uint8_t hostTail[8];
} OutputVertex;

/* The four lane vectors a call derives from its material, light filter and ambient level. */
typedef struct MaterialCoefficients {
    LaneVector addVector;
    LaneVector mulVector;
    LaneVector materialVector;
    LaneVector thresholdVector;
} MaterialCoefficients;

/* Colours every listed vertex whose done flag is 0. `reserved` is not read. */
MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterial_(const VertexLightBuffer* lightBuffer,
                                                  const LightFilter* filter,
                                                  const AmbientLevel* ambient,
                                                  const MaterialColour* material,
                                                  const VertexIndexList* indexList,
                                                  OutputVertex* outputVertices, int32_t reserved);

/* As mmxApplyMaterial_, but a vertex whose skip flag is non-zero is left alone, done flag too. */
MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterialPerVertex_(
    const VertexLightBuffer* lightBuffer, const LightFilter* filter, const AmbientLevel* ambient,
    const MaterialColour* material, const VertexIndexList* indexList, OutputVertex* outputVertices,
    int32_t reserved);

/* Both routines share this signature; a host that binds them at run time can use it. */
typedef void(MATLIGHT_CALL* MatlightApplyFunction)(const VertexLightBuffer*, const LightFilter*,
                                                   const AmbientLevel*, const MaterialColour*,
                                                   const VertexIndexList*, OutputVertex*, int32_t);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layout the host and the library agree on. <stddef.h> in C++ too: a host built without a C++
 * library (the compiler's own headers only) can include this header as it is. */
#include <stddef.h>
#ifdef __cplusplus
#  define MATLIGHT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#  define MATLIGHT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
MATLIGHT_STATIC_ASSERT(sizeof(LaneVector) == 8, "LaneVector is 8 bytes");
MATLIGHT_STATIC_ASSERT(sizeof(LightFilter) == 28, "LightFilter is seven floats");
MATLIGHT_STATIC_ASSERT(sizeof(AmbientLevel) == 12, "AmbientLevel is three floats");
MATLIGHT_STATIC_ASSERT(sizeof(MaterialColour) == 16, "MaterialColour is four floats");
MATLIGHT_STATIC_ASSERT(sizeof(OutputVertex) == 32, "OutputVertex is 32 bytes");
MATLIGHT_STATIC_ASSERT(offsetof(OutputVertex, litColour) == 16, "litColour at byte 16");
MATLIGHT_STATIC_ASSERT(offsetof(OutputVertex, highlightColour) == 20, "highlightColour at 20");
MATLIGHT_STATIC_ASSERT(offsetof(LightFilter, offset) == 16, "offset follows the four scales");
MATLIGHT_STATIC_ASSERT(sizeof(MaterialCoefficients) == 32, "four lane vectors");
MATLIGHT_STATIC_ASSERT(sizeof(VertexLightBuffer) == 3 * sizeof(void*), "three pointers");
MATLIGHT_STATIC_ASSERT(offsetof(VertexLightBuffer, doneFlags) == sizeof(void*), "doneFlags second");
MATLIGHT_STATIC_ASSERT(offsetof(VertexLightBuffer, skipFlags) == 2 * sizeof(void*),
                       "skipFlags third");
MATLIGHT_STATIC_ASSERT(offsetof(VertexIndexList, count) == sizeof(void*), "count follows indices");
#if defined(__i386__) || defined(_M_IX86)
MATLIGHT_STATIC_ASSERT(sizeof(VertexLightBuffer) == 12, "three 4-byte pointers on i386");
MATLIGHT_STATIC_ASSERT(sizeof(VertexIndexList) == 8, "pointer and count on i386");
#endif
#undef MATLIGHT_STATIC_ASSERT

#endif /* MATLIGHT_MATLIGHT_H */
