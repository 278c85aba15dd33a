/*
 * Gives graphics their file operations by opening a stream and passing it to the virtual stream
 * methods, which throw here unless a class overrides them.
 */
#include "platform/graphics/graphic.h"

#include "platform/system/file_replacement.h"

namespace velk {

void TGraphic::LoadFromStream(TStream& /*stream*/) { throw EInvalidGraphic("This kind of graphic cannot be loaded"); }

void TGraphic::SaveToStream(TStream& /*stream*/) { throw EInvalidGraphic("This kind of graphic cannot be saved"); }

void TGraphic::LoadFromFile(const std::string& path) {
    THandleStream stream(File::Open(path, FileAccess::Read));
    if (!stream.Handle()) throw EInOutError("Cannot open file " + path);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& path) {
    FileReplacement file(path);
    SaveToStream(file.Stream());
    // Reached only if SaveToStream returned, so an exception leaves the replacement uncommitted.
    file.Commit();
}

}  // namespace velk
