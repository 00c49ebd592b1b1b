// The shader of the kernel the library ships (nativeKernel), for code that looks at the shading
// on its own.
#ifndef MATLIGHT_NATIVE_SHADER_H
#define MATLIGHT_NATIVE_SHADER_H

#include "colour_kernels.h"

#if defined(MATLIGHT_HAVE_SSE2_KERNEL)
#  include "shader_sse2.h"
namespace matlight {
using NativeShader = Sse2Shader;
}
#else
#  include "shader_mmx.h"
namespace matlight {
using NativeShader = MmxShader;
}
#endif

#endif
