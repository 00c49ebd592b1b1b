/* What the check's stand-in for Microsoft's C runtime offers of <stdio.h>: puts, enough for the
 * zip host. It lies in the folder that INCLUDE names, where the real runtime's headers would. */
#ifndef MATLIGHT_STAND_IN_STDIO_H
#define MATLIGHT_STAND_IN_STDIO_H

int __cdecl puts(const char* text);

#endif
