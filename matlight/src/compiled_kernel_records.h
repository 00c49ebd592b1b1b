// The declarations of every kernel record this build compiles, by the families that the build
// names (MATLIGHT_KERNELS_<FAMILY>, defined for kernel_table.cpp and native_kernel.cpp alone).
#ifndef MATLIGHT_COMPILED_KERNEL_RECORDS_H
#define MATLIGHT_COMPILED_KERNEL_RECORDS_H

#include "arch/generic/generic_kernels.h"
#if defined(MATLIGHT_KERNELS_MMX) || defined(MATLIGHT_KERNELS_SSE2)
#  include "arch/x86/x86_kernels.h"
#endif
#if defined(MATLIGHT_KERNELS_NEON)
#  include "arch/arm/arm_kernels.h"
#endif

#endif
