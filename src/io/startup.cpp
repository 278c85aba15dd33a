/*
 * Counts uses under a mutex, so that the format registry is built when the count leaves zero and
 * freed when it comes back; a surplus finalize changes nothing.
 */
#include "io/startup.h"

#include <mutex>

#include "io/format_registry.h"

namespace velk {
namespace {

constinit std::mutex startupLock;
constinit int useCount = 0;

void InitIOGlobals() { BuildFormatRegistry(); }

void FreeIOGlobals() { FreeFormatRegistry(); }

}  // namespace

void StaticInitialize() {
    const std::scoped_lock hold(startupLock);
    if (useCount == 0) InitIOGlobals();
    ++useCount;
}

void StaticFinalize() {
    const std::scoped_lock hold(startupLock);
    if (useCount > 0 && --useCount == 0) FreeIOGlobals();
}

}  // namespace velk
