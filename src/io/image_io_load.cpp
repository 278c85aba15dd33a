/*
 * Turns a file name, stream or buffer into a format, and the format into a reader. Formats with a
 * reader here go through LoadFile or LoadStream to Load and CompleteLoad, and registry entries
 * that bring their own go through LoadExternal. Both fill Container and Params inside
 * RunOperation. Reading parameters takes a path of its own, which swallows exceptions and ends
 * with the finish event. Deferred loads call the same method again on their thread, where
 * MustDefer is false.
 */
#include "core/streams/wide_file_stream.h"
#include "core/util/strings.h"
#include "io/format_registry.h"
#include "io/image_io.h"
#include "io/roads/road.h"
#include "io/sniffer.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr int kPagesNotYetKnown = -1;

// Opens its file when it is first asked for the stream.
class FileOpener {
public:
    explicit FileOpener(WideView fileName) : fileName_(fileName) {}

    TStream& operator()() { return file_ ? *file_ : file_.emplace(fileName_); }

private:
    // A view and not a copy, so the name must outlive the opener.
    WideView fileName_;
    std::optional<TImageFileStream> file_;
};

auto Opened(TStream& stream) {
    return [&stream]() -> TStream& { return stream; };
}

}  // namespace

void TImageIO::LoadFromFile(WideView fileName) {
    if (Container == nullptr) return;
    // Tested before the extension, since an address may well end in that of a picture.
    if (UrlKindOfWide(fileName) != UrlScheme::None) return LoadFromURL(fileName);
    if (const TFileFormatInfo* entry = FileFormatByExtension(FileExtOf(WideToUtf8(fileName))))
        return LoadFileByEntry(*entry, fileName);
    // An unknown extension is reported by the flag and the finish event, without an exception.
    Aborting = true;
    DoFinishWork();
}

void TImageIO::LoadFromFileAuto(WideView fileName) {
    const FileFormat format = FindFileFormat(fileName);
    // Content that is not recognised leaves the choice to the extension.
    if (format == FileFormat::Unknown) return LoadFromFile(fileName);
    LoadFromFileFormat(fileName, format);
}

void TImageIO::LoadFromFileFormat(WideView fileName, FileFormat fileType) {
    if (const TFileFormatInfo* entry = FileFormatById(fileType)) LoadFileByEntry(*entry, fileName);
}

void TImageIO::LoadFromFileRAW(WideView fileName) {
    if (!fileName.empty()) LoadFile(FileFormat::RawPixels, fileName);
}

void TImageIO::LoadFromStream(TStream& stream) {
    LastFileType = FindStreamFormat(stream);
    if (const TFileFormatInfo* entry = FileFormatById(LastFileType)) LoadStreamByEntry(*entry, stream);
}

void TImageIO::LoadFromStreamFormat(TStream& stream, FileFormat fileType) {
    if (fileType == FileFormat::Unknown) return LoadFromStream(stream);
    if (const TFileFormatInfo* entry = FileFormatById(fileType)) LoadStreamByEntry(*entry, stream);
}

bool TImageIO::ReadsFormat(FileFormat fileType) { return RoadOf(fileType).Read != nullptr; }

void TImageIO::LoadFromBuffer(ByteView buffer, FileFormat fileType) {
    // The caller may free its buffer as soon as this returns, so the thread works on a copy that
    // the closure owns.
    if (MustDefer()) return threads_.Start([=, this, copy = ToBytes(buffer)] { LoadFromBuffer(copy, fileType); });
    TMemoryViewStream stream(buffer);
    LoadFromStreamFormat(stream, fileType);
}

void TImageIO::LoadFileByEntry(const TFileFormatInfo& entry, WideView fileName) {
    if (MustDefer()) return threads_.Start([&, name = WideString(fileName)] { LoadFileByEntry(entry, name); });
    // Metafiles have to be drawn, not decoded, so they are taken out before the entry's
    // InternalFormat is looked at.
    if (entry.FileType == FileFormat::Wmf || entry.FileType == FileFormat::Emf) {
        LoadFromFileMetafile(fileName);
    } else if (entry.InternalFormat) {
        LoadFile(entry.FileType, fileName);
    } else {
        FileOpener open(fileName);
        LoadExternal(entry, std::ref(open), fileName);
    }
}

void TImageIO::LoadStreamByEntry(const TFileFormatInfo& entry, TStream& stream) {
    if (MustDefer()) return threads_.Start([&] { LoadStreamByEntry(entry, stream); });
    if (entry.InternalFormat) {
        LoadStream(entry.FileType, stream);
    } else {
        LoadExternal(entry, Opened(stream), {});
    }
}

int TImageIO::LoadFile(FileFormat format, WideView fileName) {
    if (MustDefer()) {
        threads_.Start([this, format, name = WideString(fileName)] { LoadFile(format, name); });
        return kPagesNotYetKnown;
    }
    const Road road = RoadOf(format);
    if (!road.Read) return 0;
    try {
        FileOpener open(fileName);
        // Opening here means that a missing file throws before Params is cleared and before any
        // event. For roads with kOpensFileLate the file is opened inside Load, where a failure
        // comes after the clearing and still brings the finish event.
        if (!road.Has(kOpensFileLate)) open();
        // Passed by reference so that Load gets the stream opened above; the opener and its file
        // live until Load returns.
        return Load(road, std::ref(open), fileName);
    } catch (const std::exception&) {
        MemoryWatch::NoteFailure();
        Aborting = true;
        // The flag is set either way; a quiet road then gives 0 pages where the others pass the
        // exception on.
        if (!road.Has(kQuietFileLoad)) throw;
        return 0;
    }
}

int TImageIO::LoadStream(FileFormat format, TStream& stream) {
    if (MustDefer()) {
        threads_.Start([this, format, &stream] { LoadStream(format, stream); });
        return kPagesNotYetKnown;
    }
    const Road road = RoadOf(format);
    return road.Read ? Load(road, Opened(stream), {}) : 0;
}

int TImageIO::Load(const Road& road, const std::function<TStream&()>& open, WideView fileName) {
    int pageCount = 0;
    RunOperation([&](TProgressRecord& progress) {
        Params.ClearAll();
        // The stream is opened while the job is built, before the old alpha plane is dropped.
        ReadJob job{.Stream = open(),
                    .Bitmap = *Container,
                    .Params = Params,
                    .Progress = progress,
                    .FromFile = !fileName.empty(),
                    .StreamHeaders = StreamHeaders,
                    .IgnoreAlpha = attachedBitmap_ != nullptr};
        Container->DropAlpha();
        road.Read(job);
        CompleteLoad(road, job, fileName);
        pageCount = job.PageCount;
    });
    return pageCount;
}

// Runs only after the reader has returned without throwing. The order matters: missing resolutions
// are filled in first because AdjustDPI gives up on values below 1, and the mask becomes the alpha
// plane before AdjustDPI so that both are stretched together.
void TImageIO::CompleteLoad(const Road& road, const ReadJob& job, WideView fileName) {
    if (!road.Has(kPixelsOnly)) {
        ApplyDefaultDpi();
        // An attached bitmap cannot carry the plane, so making one would be wasted.
        if (job.Mask && attachedBitmap_ == nullptr && !Container->IsEmpty())
            Container->GetAlphaPlane()->AssignFromMask(job.Mask.get());
        if (AutoAdjustDPI) AdjustDPI();
    }
    // A reader that names no background leaves the earlier one in force.
    Background = job.Background.value_or(Background);
    Params.FileName = fileName;
    Params.FileType = road.Format;
    if (road.Has(job.FromFile ? kAnnouncesFile : kAnnouncesStream)) DoLoaded(Params.DpiX, Params.DpiY);
    Update();
}

void TImageIO::LoadExternal(const TFileFormatInfo& entry, const std::function<TStream&()>& open, WideView fileName) {
    RunOperation([&](TProgressRecord& progress) {
        const bool readable = entry.ReadProc != nullptr;
        Params.ClearAll();
        Params.FileName = readable ? fileName : WideView();
        Params.FileType = readable ? entry.FileType : FileFormat::Unknown;
        // Without a reader the stream is not even opened, and the record keeps an unknown type and
        // no name.
        if (!readable) return progress.Abort();

        TStream& stream = open();
        try {
            entry.ReadProc(stream, *Container, Params, false, progress);
        } catch (const std::exception&) {
            // An exception from the reader ends here as an abort, whereas one from opening the
            // stream passes through RunOperation to the caller.
            progress.Abort();
        }
        if (!progress.Aborted()) {
            if (AutoAdjustDPI) AdjustDPI();
            DoLoaded(Params.DpiX, Params.DpiY);
        }
        // Done after an abort too, because the reader may already have changed pixels of the
        // attached bitmap.
        Update();
    });
}

void TImageIO::ParamsFromFile(WideView fileName) { ParamsFromFileFormat(fileName, FindFileFormat(fileName)); }

void TImageIO::ParamsFromFileFormat(WideView fileName, FileFormat fileType) {
    FileOpener open(fileName);
    ReadParams(fileType, std::ref(open));
    // Set after ReadParams, which clears the record. The name is there even when reading failed,
    // so FileType is what tells success.
    Params.FileName = fileName;
    DoFinishWork();
}

void TImageIO::ParamsFromStream(TStream& stream) { ParamsFromStreamFormat(stream, FindStreamFormat(stream)); }

void TImageIO::ParamsFromStreamFormat(TStream& stream, FileFormat fileType) {
    ReadParams(fileType, Opened(stream));
    DoFinishWork();
}

// Leaves the finish event to its callers. The stream is opened inside the try block, so a file
// that cannot be opened also ends as Aborting with an unknown type.
void TImageIO::ReadParams(FileFormat fileType, const std::function<TStream&()>& open) {
    Params.FileType = fileType;
    Aborting = false;
    try {
        Params.ClearAll();
        TProgressRecord progress(Aborting);
        ReadJob job{.Stream = open(),
                    .Bitmap = Container != nullptr ? *Container : ownContainer_,
                    .Params = Params,
                    .Progress = progress,
                    .Preview = true};
        const TFileFormatInfo* entry = FileFormatById(fileType);
        // Nothing is read of a metafile, a Photoshop file or headerless pixels.
        if (const Road road = RoadOf(fileType); road.Read && !road.Has(kPixelsOnly)) {
            road.Read(job);
        } else if (entry != nullptr && !entry->InternalFormat && entry->ReadProc != nullptr) {
            entry->ReadProc(job.Stream, job.Bitmap, Params, true, progress);
        }
    } catch (const std::exception&) {
        MemoryWatch::NoteFailure();
        Aborting = true;
    }
    // Covers a cancel or abort by the reader as well as an exception.
    if (Aborting) Params.FileType = FileFormat::Unknown;
}

}  // namespace velk
