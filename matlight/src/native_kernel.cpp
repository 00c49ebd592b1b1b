#include "kernel_table.h"

#include "compiled_kernel_records.h"

namespace matlight {

// The build names the record as MATLIGHT_NATIVE_KERNEL.
const ColourKernel& nativeKernel = MATLIGHT_NATIVE_KERNEL;

}  // namespace matlight
