#include "modules/raw/libraw_file.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <numbers>

#include "modules/raw/camera_stream.h"
#include "modules/raw/dng_tiles.h"
#include "modules/raw/previews.h"
#include "modules/raw/rendering.h"
#include "modules/raw/sensor_jpeg.h"
#include "modules/raw/tiff_screen.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr DecodeStage kUnpacking{2, "Reading Sensor Data", 0, 60};
constexpr DecodeStage kDeveloping{3, "Developing", 60, 90};
constexpr int kLastDevelopingStep = std::countr_zero(unsigned{LIBRAW_PROGRESS_STRETCH});

constexpr int kPatternedPixelGrouping = 2;
constexpr short kIntelOrder = 0x4949;

// No real file packs more samples into a byte, and a small file of this many still decodes in a second or two.
constexpr uint64_t kSamplesPerByte = 64;
constexpr int64_t kSmallFileSize = 1 << 20;
constexpr double kMaxPixelAspect = 4;
// LibRaw keeps sizes in 16 bits.
constexpr int kMaxSide = UINT16_MAX;
// Sound files of some cameras have a few samples that LibRaw calls corrupt.
constexpr uint64_t kSamplesPerHarmlessError = 100;

// Pictures store their samples in whole bytes, or in 1, 2 or 4 bits. Sensors that store whole bytes say so by their
// mosaic, and no sensor stores fewer than 8 bits.
constexpr bool IsPictureDepth(int bitsPerSample) {
    return bitsPerSample % 8 == 0 || bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4;
}

// By flip code. The others are mirror images, which no angle describes.
constexpr int kMirrored = -1;
constexpr int kAngleOfFlip[] = {0, kMirrored, kMirrored, 180, kMirrored, 270, 90, kMirrored};

// LibRaw does not check that it got the table in which it lists its blocks, and without one it cannot even be
// destroyed.
class SpareBlockTable {
public:
    SpareBlockTable() : table_(std::calloc(LIBRAW_MSIZE, sizeof(void*)), std::free) {
        if (!table_) throw std::bad_alloc();
    }

    void LendIfMissing(libraw_memmgr& blocks) {
        static_assert(std::is_standard_layout_v<libraw_memmgr>, "the table is reached as the first member");
        if (void*& table = reinterpret_cast<void*&>(blocks); table == nullptr) table = table_.release();
    }

private:
    std::unique_ptr<void, void (*)(void*)> table_;
};

// LibRaw is a base because it shows the layout of a file to its heirs only.
class LibRawFile final : public CameraFile, private LibRaw {
public:
    LibRawFile(TStream& file, bool halfSize, SpareBlockTable spare = {})
        : LibRaw(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK), file_(file), stream_(file) {
        spare.LendIfMissing(memmgr);
        libraw_output_params_t& settings = imgdata.params;
        settings.half_size = halfSize;
        settings.use_camera_wb = 1;
        settings.user_qual = kPatternedPixelGrouping;
        settings.raw_processing_options |= LIBRAW_PROCESSING_NO_ROTATE_FOR_KODAK_THUMBNAILS;
    }

    bool Open() { return open_datastream(&stream_) == LIBRAW_SUCCESS; }

    // LibRaw takes the pixels of any gray, palette or four-channel TIFF that names a maker for those of a sensor.
    bool MistakesPictureForSensor() const {
        const size_t count = std::min<size_t>(libraw_internal_data.identify_data.tiff_nifds, LIBRAW_IFD_MAXCOUNT);
        return Layout().data_offset == 0 || std::any_of(tiff_ifd, tiff_ifd + count, [&](const tiff_ifd_t& page) {
                   return page.offset == Layout().data_offset && page.phint != kPhotometricCfa &&
                          IsPictureDepth(page.bps);
               });
    }

    CameraFacts Facts() const override {
        const libraw_imgother_t& shot = imgdata.other;
        const TSize output = OutputSize();
        return {.Maker = imgdata.idata.make,
                .Model = imgdata.idata.model,
                .Shot = {.IsoSpeed = Round(shot.iso_speed),
                         .ShutterTime = shot.shutter,
                         .Aperture = shot.aperture,
                         .FocalLength = shot.focal_len,
                         .RotationAngle = std::max(kAngleOfFlip[Flip()], 0)},
                .SensorSize = DevelopedSize(0),
                .OutputSize = Flip() & kFlipTranspose ? output.Turned() : output};
    }

    RawPreviewKind WritePreview(TStream& output) override {
        libraw_thumbnail_t& preview = imgdata.thumbnail;
        const int64_t offset = libraw_internal_data.internal_data.toffset;
        // The library can turn a preview but not mirror it, so for such a file only a decode is upright.
        if (offset == 0 || kAngleOfFlip[Flip()] == kMirrored) return RawPreviewKind::None;
        // Not through LibRaw, which would let libjpeg print its warnings about the header.
        if (is_jpeg_thumb()) return CopyJpegPreview(file_, offset, preview.tlength, output);

        const uint32_t pixels = uint32_t{preview.twidth} * preview.theight;
        RequireBelievable(pixels);
        // LibRaw makes room for the pixels of each layer, and then reads this length for each, whatever it is.
        if (write_thumb == &LibRawFile::layer_thumb) preview.tlength = pixels;
        stream_.BeginSensorData([](uint64_t) { return true; });
        Require(unpack_thumb() == LIBRAW_SUCCESS && preview.tformat == LIBRAW_THUMBNAIL_BITMAP,
                "unknown preview coding");
        return WriteBitmapPreview({preview.twidth, preview.theight}, preview.tcolors,
                                  AsBytes({preview.thumb, preview.tlength}), output);
    }

    void Decode(const DecodeRequest& request) override {
        DecodeProgress progress(request.Hooks);
        const OpenMpThreads noThreads(1);
        const bool needsHalving = imgdata.params.half_size && !HasMosaic();
        Unpack(progress);
        LinearPicture picture = Develop(progress);
        if (needsHalving) Halve(picture, request);
        Render(picture, request, progress);
    }

private:
    const unpacker_data_t& Layout() const { return libraw_internal_data.unpacker_data; }
    bool HasMosaic() const { return imgdata.idata.filters != 0; }
    int Flip() const { return imgdata.sizes.flip & (kFlipColumns | kFlipRows | kFlipTranspose); }

    // What becomes of the sensor's size when a diagonal grid is set straight and oblong pixels are made square.
    TSize DevelopedSize(int shrink) const {
        double width = (imgdata.sizes.width + shrink) >> shrink;
        double height = (imgdata.sizes.height + shrink) >> shrink;
        if (const int diagonal = libraw_internal_data.internal_output_params.fuji_width) {
            const int edge = (diagonal - 1 + shrink) >> shrink;
            width = std::trunc(edge * std::numbers::sqrt2);
            height = std::trunc((height - edge) * std::numbers::sqrt2);
        }
        const double aspect = imgdata.sizes.pixel_aspect;
        Require(aspect >= 1 / kMaxPixelAspect && aspect <= kMaxPixelAspect, "impossible pixel shape");
        const TSize size{Trunc(std::max(width, width * aspect + 0.5)), Trunc(std::max(height, height / aspect + 0.5))};
        Require(std::min(size.Width, size.Height) > 1 && std::max(size.Width, size.Height) <= kMaxSide,
                "impossible size");
        return size;
    }

    TSize OutputSize() const {
        if (imgdata.params.half_size && HasMosaic()) return DevelopedSize(1);
        const TSize full = DevelopedSize(0);
        return imgdata.params.half_size ? TSize{full.Width / 2, full.Height / 2} : full;
    }

    uint64_t SensorSamples() const {
        const uint64_t perPixel = std::max<uint64_t>(HasMosaic() ? 1 : imgdata.idata.colors, 1);
        return uint64_t{imgdata.sizes.raw_width} * imgdata.sizes.raw_height * perPixel;
    }

    void RequireBelievable(uint64_t samples) {
        Require(samples <= kSamplesPerByte * std::max(file_.GetSize(), kSmallFileSize),
                "more samples than a file can hold");
    }

    DngTiles Tiles() const {
        Require(Layout().tile_width > 0 && Layout().tile_length > 0, "empty tiles");
        return {.Offset = Layout().data_offset,
                .HasTable = Layout().tile_length < INT32_MAX,
                .Count = DivideRoundingUp<uint64_t>(imgdata.sizes.raw_width, Layout().tile_width) *
                         DivideRoundingUp<uint64_t>(imgdata.sizes.raw_height, Layout().tile_length),
                .Order = Layout().order == kIntelOrder ? ByteOrder::Little : ByteOrder::Big};
    }

    Bytes ReadKodakJpeg() {
        file_.SetPosition(Layout().data_offset);
        Bytes data = file_.ReadAtMost(Layout().data_size);
        Require(data.size() == Layout().data_size, "sensor data ends early");
        for (uint16_t& pair : ViewAs<uint16_t>(ByteSpan(data))) pair = SwapBytes(pair);
        return data;
    }

    // Some of LibRaw's decoders can be made to run for minutes, to print, or to end the process.
    void PrepareForDecoder(std::string_view name) {
        Require(name != "crxLoadRaw()", "no safe decoder for this sensor");
        if (name == "lossless_dng_load_raw()" || name == "lossy_dng_load_raw()") {
            RequireBelievable(CountTileSamples(file_, Tiles()));
        }
        // Without the list LibRaw maps every colour through the curve of sRGB, which is what the tiles were coded in.
        if (INT64& opcodes = libraw_internal_data.unpacker_data.meta_offset;
            name == "lossy_dng_load_raw()" && opcodes != 0 && !MapsEveryColour(file_, opcodes)) {
            opcodes = 0;
        }
        if (name == "kodak_jpeg_load_raw()") Require(IsFlawlessJpeg(ReadKodakJpeg()), "damaged sensor data");
        if (name == "fuji_compressed_load_raw()") stream_.BeginEndlessData();
    }

    // LibRaw's own loop is an OpenMP section, which a failed allocation could not leave.
    void fuji_decode_loop(const fuji_compressed_params* common, int count, INT64* offsets, unsigned* sizes) override {
        for (int strip = 0; strip < count; ++strip) fuji_decode_strip(common, strip, offsets[strip], sizes[strip]);
    }

    void Unpack(DecodeProgress& progress) {
        const TSize developed = DevelopedSize(0);
        const uint64_t samples = SensorSamples();
        RequireBelievable(std::max(samples, static_cast<uint64_t>(developed.Width) * developed.Height));
        PrepareForDecoder(unpack_function_name());

        const int64_t fileSize = file_.GetSize();
        stream_.BeginSensorData([&](uint64_t done) { return progress.Report(kUnpacking, done, fileSize); },
                                [this] { ClearSensorBuffer(); });
        const bool unpacked = progress.Report(kUnpacking, 0, fileSize) && unpack() == LIBRAW_SUCCESS;
        progress.RethrowCancel();
        Require(unpacked && !stream_.WasCutShort(), "the sensor data cannot be read");
        Require(Layout().data_error <= samples / kSamplesPerHarmlessError, "damaged sensor data");
        Require(HoldsDecodedSamples(), "no decoder wrote the sensor data");
    }

    // The buffer that a decoder unpacks into: for a mosaic or a single channel LibRaw's own, else, until the decoder is
    // done, its picture of four samples a pixel.
    void* SensorBuffer() const {
        return imgdata.rawdata.raw_alloc != nullptr ? imgdata.rawdata.raw_alloc : static_cast<void*>(imgdata.image);
    }

    // LibRaw does not clear the buffer that it unpacks into, and some of its decoders give up without a word when the
    // data is not what they expect, which would show whatever that memory held before. Decoders that make their own
    // buffer have not made it yet.
    void ClearSensorBuffer() {
        if (void* buffer = SensorBuffer()) std::memset(buffer, 0, malloc_usable_size(buffer));
    }

    // A decoder that gave up before its first sample leaves the cleared buffer as it was, and LibRaw calls that a
    // success. No sensor sees nothing but zeros, which even a black frame lifts by its noise.
    bool HoldsDecodedSamples() const {
        void* buffer = SensorBuffer();
        if (buffer == nullptr) return true;
        const ByteView samples(static_cast<const uint8_t*>(buffer), malloc_usable_size(buffer));
        const auto words = ViewAs<uint64_t>(samples);
        const auto isSet = [](auto value) { return value != 0; };
        return std::ranges::any_of(words, isSet) || std::ranges::any_of(samples.subspan(words.size_bytes()), isSet);
    }

    LinearPicture Develop(DecodeProgress& progress) {
        const progress_callback report = [](void* target, LibRaw_progress step, int /*done*/, int /*total*/) -> int {
            const int number = std::countr_zero(static_cast<unsigned>(step));
            return !static_cast<DecodeProgress*>(target)->Report(kDeveloping, number, kLastDevelopingStep);
        };
        set_progress_handler(report, &progress);
        const int result = dcraw_process();
        progress.RethrowCancel();
        const LinearPicture picture{
            .Pixels = reinterpret_cast<RawPixel*>(imgdata.image),
            .Size = {imgdata.sizes.width, imgdata.sizes.height},
            .Channels = imgdata.idata.colors < 3 ? 1 : 3,
            .Flip = Flip(),
            .Histogram = reinterpret_cast<const uint32_t*>(libraw_internal_data.output_data.histogram)};
        Require(result == LIBRAW_SUCCESS && !picture.Size.IsEmpty(), "the picture cannot be developed");
        return picture;
    }

    TStream& file_;
    CameraStream stream_;
};

}  // namespace

std::unique_ptr<CameraFile> OpenLibRawFile(TStream& file, bool halfSize) {
    const TiffVerdict verdict = ScreenTiff(file);
    if (verdict == TiffVerdict::Ordinary) return nullptr;
    auto camera = std::make_unique<LibRawFile>(file, halfSize);
    if (!camera->Open() || (verdict == TiffVerdict::NamesMaker && camera->MistakesPictureForSensor())) return nullptr;
    return camera;
}

}  // namespace velk
