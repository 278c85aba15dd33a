#pragma once

#include "modules/raw/raw_contract.h"

// The hooks through which the camera-raw decoder parks a picture of RawPixels while it needs the buffer for other work.
namespace velk {

void RawHookInitTable(TRawHookTable* table, TRawBufferState* state);

// In memory where that is plentiful, else in a private temporary file, and in memory after all when the file fails.
void RawHookStoreBuffer(TRawHookTable* table, RawPixel** buffer, int32_t width, int32_t height, TRawBufferState* state);
void RawHookLoadBuffer(TRawHookTable* table, RawPixel** buffer, int32_t width, int32_t height, TRawBufferState* state);
void RawHookFreeBuffer(TRawHookTable* table, TRawBufferState* state);

}  // namespace velk
