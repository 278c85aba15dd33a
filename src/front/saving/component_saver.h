#pragma once

#include "front/ext_code.h"
#include "front/saving/save_request.h"

// The saves that go through TImageIO. They fail by a false result or by an exception.
namespace velk {

// Without chroma subsampling and at 96 DPI, whatever depth and resolution the request names.
bool SaveJpegWithExif(const SaveRequest& request);

// For a name whose extension TImageIO has a writer for.
bool SaveWithImageIO(const SaveRequest& request, TExtCode code);

}  // namespace velk
