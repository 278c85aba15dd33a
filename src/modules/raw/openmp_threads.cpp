#include "modules/raw/openmp_threads.h"

#include "platform/system/shared_library.h"

// Declared here because <omp.h> comes with the compiler, and this must be the run time that LibRaw was built with.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" int omp_get_max_threads();
extern "C" void omp_set_num_threads(int count);
// NOLINTEND(readability-identifier-naming)

namespace velk {
namespace {

// The run time allocates when it is loaded and for each thread that uses it, and frees nothing when it is unloaded.
[[maybe_unused]] const bool kRunTimeKept = KeepLibraryLoaded(reinterpret_cast<const void*>(&omp_set_num_threads));

}  // namespace

OpenMpThreads::OpenMpThreads(int count) { omp_set_num_threads(count); }

OpenMpThreads::~OpenMpThreads() { omp_set_num_threads(before_); }

int OpenMpThreads::Current() { return omp_get_max_threads(); }

}  // namespace velk
