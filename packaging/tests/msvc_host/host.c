/* A Windows host built with a Microsoft-style toolchain (clang for i686-pc-windows-msvc, lld-link)
 * against matlight.lib, without any C runtime: it calls the two routines on a four-vertex list,
 * prints the bytes they wrote and the done flags, and exits 0 when they are the expected ones.
 * It also checks that the routines the import library bound are those of ordinals 1 and 2. */
#include <matlight/matlight.h>

/* The few kernel32 entries used, declared here: there is no Windows SDK. */
typedef void* Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) Handle __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(Handle module, const char* name);

/* Referenced by every object that uses floating point, and defined by the C runtime. */
int _fltused = 0;

enum { kVertexCount = 4 };

static void print(const char* text) {
    unsigned long length = 0;
    unsigned long written = 0;
    while (text[length] != 0) ++length;
    WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

static void append(char* line, int* length, const char* text) {
    while (*text != 0) line[(*length)++] = *text++;
}

/* One line: the label, bytes 16-23 of each vertex record in hexadecimal, the done flags. */
static void printResult(const char* label, const OutputVertex* vertices, const int32_t* done) {
    static const char kHex[] = "0123456789ABCDEF";
    char line[160];
    int n = 0;
    append(line, &n, label);
    append(line, &n, ":");
    for (int v = 0; v < kVertexCount; ++v) {
        const char number[] = {' ', (char)('0' + v), '=', 0};
        append(line, &n, number);
        const unsigned char* bytes = (const unsigned char*)&vertices[v] + 16;
        for (int b = 0; b < 8; ++b) {
            line[n++] = kHex[bytes[b] >> 4];
            line[n++] = kHex[bytes[b] & 15];
        }
    }
    append(line, &n, " done");
    for (int v = 0; v < kVertexCount; ++v) {
        const char flag[] = {' ', (char)('0' + done[v]), 0};
        append(line, &n, flag);
    }
    append(line, &n, "\n");
    line[n] = 0;
    print(line);
}

static int sameBytes(const void* a, const void* b, int size) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    for (int i = 0; i < size; ++i)
        if (x[i] != y[i]) return 0;
    return 1;
}

static void fill(void* records, int size) {
    unsigned char* bytes = (unsigned char*)records;
    for (int i = 0; i < size; ++i) bytes[i] = 0xAA;
}

static void setColours(OutputVertex* vertex, const unsigned char* colours) {
    unsigned char* bytes = (unsigned char*)vertex + 16;
    for (int i = 0; i < 8; ++i) bytes[i] = colours[i];
}

/* Bytes 16-23 in memory order of a vertex lit at 16 and at 8 by the neutral inputs. */
static const unsigned char kLitAtSixteen[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFE};
static const unsigned char kLitAtEight[8] = {0x80, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x7F};

/* Runs one routine on the neutral inputs with the list 3, 1, 3, 2: vertex 2 already done, vertex
 * 1 skipped, light 16 on vertex 3 and 8 on vertex 1. Every record starts as 0xAA bytes; only
 * bytes 16-23 of the coloured vertices may change. */
static int check(const char* label, MatlightApplyFunction routine, int coloursVertexOne,
                 const int32_t* wantDone) {
    const LaneVector light[kVertexCount] = {
        {{0, 0, 0, 0}}, {{8, 8, 8, 8}}, {{0, 0, 0, 0}}, {{16, 16, 16, 16}}};
    int32_t done[kVertexCount] = {0, 0, 1, 0};
    const int32_t skip[kVertexCount] = {0, 1, 0, 0};
    const VertexLightBuffer buffer = {light, done, skip};
    const LightFilter filter = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const AmbientLevel ambient = {{0.0f, 0.0f, 0.0f}};
    const MaterialColour material = {{1.0f, 1.0f, 1.0f, 1.0f}};
    const uint16_t indices[4] = {3, 1, 3, 2};
    const VertexIndexList list = {indices, 4};
    OutputVertex out[kVertexCount];
    OutputVertex want[kVertexCount];
    fill(out, sizeof out);
    fill(want, sizeof want);
    setColours(&want[3], kLitAtSixteen);
    if (coloursVertexOne) setColours(&want[1], kLitAtEight);

    routine(&buffer, &filter, &ambient, &material, &list, out, 0);

    printResult(label, out, done);
    return sameBytes(out, want, sizeof out) && sameBytes(done, wantDone, sizeof done);
}

int hostMain(void) {
    static const int32_t kApplyDone[kVertexCount] = {0, 1, 1, 1};
    static const int32_t kPerVertexDone[kVertexCount] = {0, 0, 1, 1};
    int ok = check("mmxApplyMaterial_", mmxApplyMaterial_, 1, kApplyDone);
    ok = check("mmxApplyMaterialPerVertex_", mmxApplyMaterialPerVertex_, 0, kPerVertexDone) && ok;

    Handle dll = GetModuleHandleA("matlight.dll");
    const int boundAsOrdinals =
        dll != 0 && GetProcAddress(dll, (const char*)1) == (void*)mmxApplyMaterial_ &&
        GetProcAddress(dll, (const char*)2) == (void*)mmxApplyMaterialPerVertex_;
    print(boundAsOrdinals ? "imports are ordinals 1 and 2\n"
                          : "imports are not the routines of ordinals 1 and 2\n");
    ok = ok && boundAsOrdinals;

    print(ok ? "ok\n" : "FAILED\n");
    ExitProcess(ok ? 0 : 1);
}
