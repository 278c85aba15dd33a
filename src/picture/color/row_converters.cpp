/*
 * Guards the raw pointers that row converters loop over: each getter compares a view's length with
 * the bytes asked for before giving out its data.
 */
#include "picture/color/row_converters.h"

#include "platform/base/errors.h"

namespace velk {

const uint8_t* TConversionRow::CheckedSource(size_t index, uint64_t bytes) const {
    if (index >= Sources.size() || Sources[index].size() < bytes) throw ERangeError("Source row too short");
    return Sources[index].data();
}

uint8_t* TConversionRow::CheckedTarget(uint64_t bytes) const {
    if (Target.size() < bytes) throw ERangeError("Target row too short");
    return Target.data();
}

}  // namespace velk
