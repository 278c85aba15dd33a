/*
 * Tells the memory watch of the failure, then throws EBadData.
 */
#include "platform/base/errors.h"

namespace velk {

void ThrowBadData(const char* reason) {
    MemoryWatch::NoteFailure();
    throw EBadData(reason);
}

}  // namespace velk
