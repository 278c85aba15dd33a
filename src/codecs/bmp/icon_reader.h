#pragma once

#include "codecs/reading.h"

// Icons and cursors: a directory of small bitmaps, each with a second one that says what is transparent.
namespace velk {

// These three leave the position as it is.
bool IsICOStream(TStream& stream);
bool IsCURStream(TStream& stream);
int ICOImageCount(TStream& stream);

// How many pictures in a row, from index 1 on, a load would give, up to `most`: from one read, decoding none.
int LoadableImageRun(TStream& stream, int most);

// An index that the directory lacks reads nothing, and is no failure.
void ReadICOStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options = {});
void ReadCURStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options = {});

}  // namespace velk
