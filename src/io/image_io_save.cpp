/*
 * Saves a picture by finding a road for the wanted format and running that road's writer. The
 * built-in formats are tried first and the registry's external writers second; when neither offers
 * a writer, the abort flag is set. A file save writes through a FileReplacement and commits it
 * unless the write was aborted, while a stream save writes straight to the caller's stream. Either
 * may first hand itself to the thread list, which makes the same call again, and both end in Save.
 */
#include "core/streams/wide_file_stream.h"
#include "core/util/strings.h"
#include "io/format_registry.h"
#include "io/image_io.h"
#include "io/roads/road.h"
#include "platform/system/file_replacement.h"

namespace velk {
namespace {

// Wraps a registered writer as a Road, so that it takes the same path as a built-in one. The road
// keeps the entry's pointer, so the entry has to outlive it, on a deferred thread too.
std::optional<Road> ExternalRoadOf(const TFileFormatInfo* entry) {
    if (entry == nullptr || entry->InternalFormat || entry->WriteProc == nullptr) return std::nullopt;
    return Road{.Format = entry->FileType, .Traits = kWrites24Bit, .Write = [entry](WriteJob& job) {
                    // WriteProc gets no format argument, so the record has to name the type before
                    // the call.
                    job.Params.FileType = entry->FileType;
                    entry->WriteProc(job.Stream, job.Bitmap, job.Params, job.Progress);
                }};
}

}  // namespace

void TImageIO::SaveToFile(WideView fileName) {
    if (fileName.empty()) return;
    const std::string extension = FileExtOf(WideToUtf8(fileName), false);
    if (const FileFormat format = SavedFormatByExtension(extension); format != FileFormat::Unknown)
        return SaveFile(format, fileName);
    if (const std::optional<Road> road = ExternalRoadOf(FileFormatByExtension(extension)))
        return SaveFile(*road, fileName);
    Aborting = true;
}

void TImageIO::SaveToStreamFormat(TStream& stream, FileFormat fileType) {
    if (IsSavedInternally(fileType)) return SaveStream(fileType, stream);
    if (const std::optional<Road> road = ExternalRoadOf(FileFormatById(fileType))) return SaveStream(*road, stream);
    Aborting = true;
}

void TImageIO::SaveFile(FileFormat format, WideView fileName) { SaveFile(RoadOf(format), fileName); }

void TImageIO::SaveFile(const Road& road, WideView fileName) {
    if (!road.Write) return;
    // The thread gets its own copies of the road and the name, because the caller's may be gone
    // when it runs.
    if (MustDefer()) return threads_.Start([this, road, name = WideString(fileName)] { SaveFile(road, name); });
    try {
        RunOperation([&](TProgressRecord& progress) {
            // Writers change the record's FileName, which may be the very text that the caller passed.
            WideString name(fileName);
            FileReplacement file(WideToAnsiPath(name));
            Save(road, file.Stream(), progress, true);
            if (!progress.Aborted()) file.Commit();
            if (road.Has(kAnonymousFileSave)) return;
            // Set after the save, because a road such as the TIFF one clears the name while it
            // writes.
            Params.FileName = std::move(name);
            Params.FileType = road.Format;
        });
    } catch (const std::exception&) {
        MemoryWatch::NoteFailure();
        // JPEG has this trait, while an external road never does, so its exceptions end here.
        if (road.Has(kLoudFileSave)) throw;
    }
}

void TImageIO::SaveStream(FileFormat format, TStream& stream) {
    const Road road = RoadOf(format);
    if (!road.Write) return;
    stream.SetPosition(0);
    SaveStream(road, stream);
}

void TImageIO::SaveStream(const Road& road, TStream& stream) {
    // The stream is held by reference, so the caller has to keep it alive until the deferred call
    // is done.
    if (MustDefer()) return threads_.Start([this, road, &stream] { SaveStream(road, stream); });
    RunOperation([&](TProgressRecord& progress) { Save(road, stream, progress, false); });
}

void TImageIO::Save(const Road& road, TStream& stream, TProgressRecord& progress, bool toFile) {
    // Converts the container itself and not a copy: an 8-bit picture is a 24-bit one afterwards,
    // while a 1-bit one stays as it is.
    if (road.Has(kWrites24Bit) && Container->GetPixelFormat() != px1Bit) Container->SetPixelFormat(pxRGB24);
    WriteJob job{.Stream = stream,
                 .Bitmap = *Container,
                 .Params = Params,
                 .Progress = progress,
                 .ToFile = toFile,
                 .StreamHeaders = StreamHeaders};
    road.Write(job);
}

}  // namespace velk
