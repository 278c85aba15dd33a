#include "io/startup.h"

#include <mutex>

#include "codecs/gif/gif_lzw.h"
#include "codecs/tiff/coders/lzw.h"
#include "io/format_registry.h"

namespace velk {
namespace {

constinit std::mutex startupLock;
constinit int useCount = 0;

void InitIOGlobals() {
    DefaultTIFFLZWDecompress = TIFFLZWDecompress;
    DefaultTIFFLZWCompress = TIFFLZWCompress;
    DefaultGIFLZWDecompress = GIFLZWDecompress;
    DefaultGIFLZWCompress = GIFLZWCompress;
    BuildFormatRegistry();
}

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
