#pragma once

#include <optional>

#include "core/params/image_params.h"
#include "core/params/progress.h"
#include "io/io_threads.h"

namespace velk {

class TMetafile;
struct ReadJob;
struct Road;
struct TFileFormatInfo;

enum class TMeasureUnit : uint8_t { muInches, muCm, muSelectableDefInches, muSelectableDefCm };

enum class TTextFormat : uint8_t { ConstantArray, HexList, Base64, CharacterArt };

struct TFont {
    std::string Name;
    int Size = 8;
    TColor Color = 0;
};

using TNotifyEvent = std::function<void(void* sender)>;
using TAcquireBitmapEvent = std::function<void(void* sender, TImageContainer& bitmap, bool& handled)>;

// Every load, parameter read and save of the image core runs through one of these. It picks a codec by extension,
// format id or content, and reports failure through Aborting. A load throws when its file cannot be opened, but for
// the load of a Targa file, which stays quiet.
class TImageIO : public ImageOwner {
public:
    TImageIO() = default;
    TImageIO(const TImageIO&) = delete;
    TImageIO& operator=(const TImageIO&) = delete;
    virtual ~TImageIO() { WaitThreads(false); }

    // Readers then decode straight into this bitmap, which stays the caller's and must outlive the work.
    void SetAttachedBitmap(TBitmap* bitmap);
    TBitmap* GetTBitmap() override;
    TImageContainer* GetContainer() override { return Container; }
    bool OwnsContainer() const { return Container == &ownContainer_; }

    // By extension, by content and then extension, and by id; an unknown id stands for "by content" in a stream.
    virtual void LoadFromFile(WideView fileName);
    virtual void LoadFromFileAuto(WideView fileName);
    virtual void LoadFromFileFormat(WideView fileName, FileFormat fileType);
    virtual void LoadFromStream(TStream& stream);
    virtual void LoadFromStreamFormat(TStream& stream, FileFormat fileType);
    virtual void LoadFromBuffer(ByteView buffer, FileFormat fileType);
    // Only a format with a codec of its own here, and not one that a registry entry brings.
    static bool ReadsFormat(FileFormat fileType);

    // These read headers only. Failure leaves the record's FileType unknown.
    virtual void ParamsFromFile(WideView fileName);
    virtual void ParamsFromFileFormat(WideView fileName, FileFormat fileType);
    virtual void ParamsFromStream(TStream& stream);
    virtual void ParamsFromStreamFormat(TStream& stream, FileFormat fileType);

    // A file is replaced whole or not at all.
    virtual void SaveToFile(WideView fileName);
    virtual void SaveToStreamFormat(TStream& stream, FileFormat fileType);
    // The bytes of an image file as text, or the pixels of a 24-bit picture as characters. Throws EInOutError.
    virtual void SaveToText(WideView fileName, FileFormat imageFormat, TTextFormat textFormat);

    // Give a JPEG file or stream an EXIF block built from the record, without decoding it.
    bool RewriteJpegEXIF(WideView fileName);
    bool ReplaceJpegEXIF(TStream& source, TStream& destination) const;

    // One format each. The loads of TIFF and GIF give the number of pages.
    int LoadFromFileTIFF(WideView fileName) { return LoadFile(FileFormat::Tiff, fileName); }
    int LoadFromFileGIF(WideView fileName) { return LoadFile(FileFormat::Gif, fileName); }
    void LoadFromFileJpeg(WideView fileName) { LoadFile(FileFormat::Jpeg, fileName); }
    void LoadFromFilePCX(WideView fileName) { LoadFile(FileFormat::Pcx, fileName); }
    void LoadFromFileBMP(WideView fileName) { LoadFile(FileFormat::Bmp, fileName); }
    void LoadFromFileICO(WideView fileName) { LoadFile(FileFormat::Icon, fileName); }
    void LoadFromFileCUR(WideView fileName) { LoadFile(FileFormat::Cursor, fileName); }
    void LoadFromFileTGA(WideView fileName) { LoadFile(FileFormat::Targa, fileName); }
    void LoadFromFilePXM(WideView fileName) { LoadFile(FileFormat::PortableMap, fileName); }
    void LoadFromFileDCX(WideView fileName) { LoadFile(FileFormat::Dcx, fileName); }
    void LoadFromFileRAW(WideView fileName);

    // A negative side follows the other in proportion, and a side of 0 loads nothing. The metafile gets the size at
    // which it is drawn. With alpha, what the drawing leaves untouched is transparent.
    void LoadFromFileMetafile(WideView fileName, int width = -1, int height = -1, bool withAlpha = true);
    void LoadMetafile(TMetafile& metafile, int width, int height, bool withAlpha);

    int LoadFromStreamTIFF(TStream& stream) { return LoadStream(FileFormat::Tiff, stream); }
    int LoadFromStreamGIF(TStream& stream) { return LoadGIFFrames(stream); }
    int LoadGIFFrames(TStream& stream) { return LoadStream(FileFormat::Gif, stream); }
    void LoadFromStreamJpeg(TStream& stream) { LoadStream(FileFormat::Jpeg, stream); }
    void LoadFromStreamPCX(TStream& stream) { LoadStream(FileFormat::Pcx, stream); }
    void LoadFromStreamBMP(TStream& stream) { LoadStream(FileFormat::Bmp, stream); }
    void LoadFromStreamICO(TStream& stream) { LoadStream(FileFormat::Icon, stream); }
    void LoadFromStreamCUR(TStream& stream) { LoadStream(FileFormat::Cursor, stream); }
    void LoadFromStreamTGA(TStream& stream) { LoadStream(FileFormat::Targa, stream); }
    void LoadFromStreamPXM(TStream& stream) { LoadStream(FileFormat::PortableMap, stream); }
    void LoadFromStreamDCX(TStream& stream) { LoadStream(FileFormat::Dcx, stream); }
    void LoadFromStreamRAW(TStream& stream) { LoadStream(FileFormat::RawPixels, stream); }

    void SaveToFileTIFF(WideView fileName) { SaveFile(FileFormat::Tiff, fileName); }
    void SaveToFileGIF(WideView fileName) { SaveFile(FileFormat::Gif, fileName); }
    void SaveToFileJpeg(WideView fileName) { SaveFile(FileFormat::Jpeg, fileName); }
    void SaveToFilePCX(WideView fileName) { SaveFile(FileFormat::Pcx, fileName); }
    void SaveToFileBMP(WideView fileName) { SaveFile(FileFormat::Bmp, fileName); }
    void SaveToFileTGA(WideView fileName) { SaveFile(FileFormat::Targa, fileName); }
    void SaveToFilePXM(WideView fileName) { SaveFile(FileFormat::PortableMap, fileName); }
    void SaveToFileDCX(WideView fileName) { SaveFile(FileFormat::Dcx, fileName); }

    void SaveToStreamTIFF(TStream& stream) { SaveStream(FileFormat::Tiff, stream); }
    void SaveToStreamGIF(TStream& stream) { SaveStream(FileFormat::Gif, stream); }
    void SaveToStreamJpeg(TStream& stream) { SaveStream(FileFormat::Jpeg, stream); }
    void SaveToStreamPCX(TStream& stream) { SaveStream(FileFormat::Pcx, stream); }
    void SaveToStreamBMP(TStream& stream) { SaveStream(FileFormat::Bmp, stream); }
    void SaveToStreamTGA(TStream& stream) { SaveStream(FileFormat::Targa, stream); }
    void SaveToStreamPXM(TStream& stream) { SaveStream(FileFormat::PortableMap, stream); }
    void SaveToStreamDCX(TStream& stream) { SaveStream(FileFormat::Dcx, stream); }

    // Known to the component but without a codec in it: these do nothing, and leave Aborting as it is.
    void LoadFromURL(WideView /*url*/) {}
    void LoadFromFilePSD(WideView /*fileName*/) {}
    void LoadFromStreamPSD(TStream& /*stream*/) {}
    void SaveToFilePSD(WideView /*fileName*/) {}
    void SaveToStreamPSD(TStream& /*stream*/) {}
    void SaveToFileICO(WideView /*fileName*/) {}
    void SaveToStreamICO(TStream& /*stream*/) {}

    // Offers a picture from elsewhere to OnAcquireBitmap, and takes it unless that has handled it. Gives the record
    // that then describes it, or null.
    virtual TImageParams* AcquireBitmap(TImageContainer& bitmap);
    virtual void ResetAcquire() { acquired_ = false; }

    // Makes the container follow the attached bitmap, and tells whether it has one of the formats (or any, for none).
    bool MakeConsistentBitmap(std::initializer_list<TPixelFormatKind> allowed = {});
    void ApplyDefaultDpi();
    // Stretches the shorter side so that the two resolutions agree.
    void AdjustDPI();
    void Update();

    // For AsyncMode. Whatever a deferred call was given by reference must live until it has been waited for.
    void WaitThreads(bool setAborting) { threads_.Wait(setAborting); }
    bool IsInsideAsyncThreads() const { return threads_.HoldsCurrentThread(); }

private:
    TImageContainer ownContainer_;
    TBitmap* attachedBitmap_ = nullptr;

public:
    // What loads fill and saves read. It may be pointed at a container of the caller's, or at none.
    TImageContainer* Container = &ownContainer_;
    TImageParams Params{this};
    // Set by a cancel and by any failure; every operation that has a progress record starts by clearing it.
    TAbortFlag Aborting = false;
    // What the last LoadFromStream found.
    FileFormat LastFileType = FileFormat::Unknown;

    // Loads and saves of a caller's container return at once, with a page count of -1, and run on a thread of their
    // own. The component must then be left alone until WaitThreads has returned.
    bool AsyncMode = false;
    // The canvas colour of metafiles; a GIF load sets it.
    TColor Background = 0;
    // PCX, TIFF and JPEG data in a stream comes after a block header.
    bool StreamHeaders = false;
    bool AutoAdjustDPI = false;
    bool FilteredAdjustDPI = false;
    bool& NativePixelFormat = Params.NativePixelFormat;
    TFont PreviewFont;
    TMeasureUnit DialogsMeasureUnit = TMeasureUnit::muInches;

    TImageProgressEvent OnProgress;
    TNotifyEvent OnFinishWork;
    TAcquireBitmapEvent OnAcquireBitmap;

protected:
    virtual void DoProgress(void* sender, int percent, bool& cancel);
    virtual void DoFinishWork();
    virtual void DoLoaded(int /*dpiX*/, int /*dpiY*/) {}
    virtual void DoAcquireBitmap(TImageContainer& bitmap, bool& handled);

private:
    bool MustDefer() const { return AsyncMode && !OwnsContainer() && !IsInsideAsyncThreads(); }
    // None when there is no container to work on.
    std::optional<TProgressRecord> PrepareProgress();
    // Runs the work between PrepareProgress and DoFinishWork, which follows whatever happens.
    void RunOperation(const std::function<void(TProgressRecord&)>& work);
    void FinishAfter(const std::function<void()>& work);

    int LoadFile(FileFormat format, WideView fileName);
    int LoadStream(FileFormat format, TStream& stream);
    int Load(const Road& road, const std::function<TStream&()>& open, WideView fileName);
    void CompleteLoad(const Road& road, const ReadJob& job, WideView fileName);
    void LoadFileByEntry(const TFileFormatInfo& entry, WideView fileName);
    void LoadStreamByEntry(const TFileFormatInfo& entry, TStream& stream);
    void LoadExternal(const TFileFormatInfo& entry, const std::function<TStream&()>& open, WideView fileName);
    void ReadParams(FileFormat fileType, const std::function<TStream&()>& open);

    void SaveFile(FileFormat format, WideView fileName);
    void SaveFile(const Road& road, WideView fileName);
    void SaveStream(FileFormat format, TStream& stream);
    void SaveStream(const Road& road, TStream& stream);
    void Save(const Road& road, TStream& stream, TProgressRecord& progress, bool toFile);

    bool acquired_ = false;
    ThreadList threads_{Aborting};
};

}  // namespace velk
