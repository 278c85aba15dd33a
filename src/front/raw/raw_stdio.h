#pragma once

#include "modules/raw/raw_contract.h"

// The C file functions that the camera-raw decoder is given. Unless said otherwise they answer as their models do,
// and with -1 for a FILE that is not valid.
namespace velk {

// With both FILE slots empty.
TRawStdioTable InitStdioTable();

int32_t RawFileNo(TRawFile* file);
// The line feed is consumed but not stored. A FILE that is not valid gives an empty string.
char* RawFGets(char* buffer, int32_t size, TRawFile* file);
// Opens as TFastFile does, whatever the mode.
TRawFile* RawFOpen(const char* name, const char* mode);
int32_t RawFClose(TRawFile* file);
int32_t RawFTell(TRawFile* file);
// Writes nothing.
int32_t RawFFlush(TRawFile* file);
int32_t RawFRead(void* buffer, int32_t size, int32_t count, TRawFile* file);
int32_t RawFGetC(TRawFile* file);
int32_t RawFWrite(const void* buffer, int32_t size, int32_t count, TRawFile* file);
// A null FILE stands for standard output. That is the host's, so the character is accepted and dropped.
int32_t RawFPutC(int32_t character, TRawFile* file);
int32_t RawFPuts(const char* text, TRawFile* file);
// -1 as soon as the last byte has been read.
int32_t RawFEof(TRawFile* file);
int32_t RawFSeek(TRawFile* file, int32_t offset, int32_t origin);
int32_t RawStdioZero();

}  // namespace velk
