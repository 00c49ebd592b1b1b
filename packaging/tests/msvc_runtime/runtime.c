/* A stand-in for the parts of Microsoft's C runtime (libcmt.lib) that a console program built by
 * clang or clang-cl for the msvc target reaches: the entry point that calls main and exits with
 * its result, puts, memset, memcpy, _fltused and the stack cookie that clang-cl's /GS checks. The
 * check of the Windows zips puts it where LIB points, so that README.txt's clang lines run as
 * written on a machine without Visual Studio. */
#include <stdio.h>

#pragma comment(lib, "kernel32.lib")

typedef void* Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);

int main(void);

/* Referenced by every object that uses floating point. */
int _fltused = 0;

/* clang-cl checks a cookie on the stack of functions with arrays (/GS, its default). */
__SIZE_TYPE__ __security_cookie = (__SIZE_TYPE__)0x2B992DDFA232ull;

void __fastcall __security_check_cookie(__SIZE_TYPE__ cookie);
void __fastcall __security_check_cookie(__SIZE_TYPE__ cookie) {
    if (cookie != __security_cookie) ExitProcess(3);
}

/* The compiler's calls for initialising and copying records. Written through volatile pointers so
 * that the loops are not turned into calls of themselves. */
void* __cdecl memset(void* target, int value, __SIZE_TYPE__ size);
void* __cdecl memcpy(void* target, const void* source, __SIZE_TYPE__ size);

void* __cdecl memset(void* target, int value, __SIZE_TYPE__ size) {
    volatile unsigned char* bytes = (volatile unsigned char*)target;
    for (__SIZE_TYPE__ i = 0; i < size; ++i) bytes[i] = (unsigned char)value;
    return target;
}

void* __cdecl memcpy(void* target, const void* source, __SIZE_TYPE__ size) {
    volatile unsigned char* to = (volatile unsigned char*)target;
    const unsigned char* from = (const unsigned char*)source;
    for (__SIZE_TYPE__ i = 0; i < size; ++i) to[i] = from[i];
    return target;
}

static void write(const char* text, unsigned long length) {
    unsigned long written = 0;
    WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

int __cdecl puts(const char* text) {
    unsigned long length = 0;
    while (text[length] != 0) ++length;
    write(text, length);
    write("\n", 1);
    return 0;
}

void mainCRTStartup(void) { ExitProcess((unsigned int)main()); }
