#include "platform/base/errors.h"

namespace velk {

void ThrowBadData(const char* reason) { throw EBadData(reason); }

}  // namespace velk
