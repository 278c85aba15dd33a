/*
 * Builds small raw files in memory, writes them to the test's folder and checks what the loader,
 * the preview reader and the shooting data exports make of them. The sensor picture and the
 * preview have different colours in their quarters, so the quarters of a result tell which of the
 * two was shown and which way it was turned. Loads go mostly through the library's exports, and
 * some tests call the raw functions directly to ask for the full size or to look at a preview's
 * bytes. Files that are cut or contradict themselves must fail without a picture, and must not
 * disturb the next load.
 */
#include "front/raw/raw_loader.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <libraw/libraw.h>

#include "front/raw/raw_object.h"
#include "front/raw/raw_report.h"
#include "platform/base/byte_writer.h"
#include "platform/base/host_strings.h"
#include "support/dng.h"
#include "support/exif_blocks.h"
#include "support/jpeg_files.h"
#include "support/library.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

// Unlike the sensor's quarters, so that a test can tell which of the two it was given.
Picture PreviewScene(TSize size) {
    const Picture quarters = Sketch("CM/YK");
    Picture scene{size};
    for (int i = 0; i < size.Width * size.Height; ++i) {
        // The integer division maps each half of a side to 0 or 1: at a width of 96, x = 47 gives
        // 94 / 96 = 0 and x = 48 gives 1.
        scene.Pixels.push_back(quarters.At(2 * (i % size.Width) / size.Width, 2 * (i / size.Width) / size.Height));
    }
    return scene;
}

DngOptions WithJpegPreview(TSize size, int orientation = 1) {
    return {.Orientation = orientation, .Preview = PreviewScene(size), .JpegPreview = MakeJpeg(PreviewScene(size))};
}

Bytes WithoutEnd(const Bytes& file, size_t count) { return CutTo(file.size() - count, file); }

constexpr TSize kLossySize{600, 400};

// A lossy DNG file of a bright picture in two tiles, the last one reaching past the picture's right edge.
Bytes MakeLossyDng(Bytes opcodes = {}) {
    constexpr TSize kTile{304, 400};
    DngOptions options{
        .Size = kLossySize, .Sensor = DngSensor::Linear, .TileSize = kTile, .SensorOpcodes = std::move(opcodes)};
    // The tiles start at 0 and 304, so the second covers columns 304 to 607 and has 8 columns more
    // than the picture.
    for (int left = 0; left < kLossySize.Width; left += kTile.Width) {
        Picture tile{kTile};
        for (int y = 0; y < kTile.Height; ++y) {
            for (int x = left; x < left + kTile.Width; ++x) {
                // Columns past the edge repeat column 599, so that the JPEG has no sharp step
                // there that could spill into the visible part.
                const int column = std::min(x, kLossySize.Width - 1);
                // Squares of 50 pixels change the red, while green rises from 80 to 254 across the
                // picture and blue does so down it. This keeps the picture bright and makes a
                // shifted or swapped tile easy to measure.
                const bool light = (column / 50 + y / 50) % 2 != 0;
                tile.Pixels.push_back(
                    MakeRGB(light ? 240 : 90, 80 + column * 175 / kLossySize.Width, 80 + y * 175 / kLossySize.Height));
            }
        }
        options.JpegSensorTiles.push_back(MakeJpeg(tile));
    }
    return MakeDng(options);
}

// An opcode list of a gain map, which does not map the 8-bit samples, and a polynomial for each of these colours.
Bytes OpcodeList(std::initializer_list<int> mappedColours) {
    ByteWriter list;
    // The list begins with its number of entries, so the gain map counts as one beside the
    // polynomials.
    list.U32BE(1 + mappedColours.size());
    constexpr uint32_t kGainMap = 9, kMapPolynomial = 8, kVersion = 0x01030000;
    list.U32BE(kGainMap).U32BE(kVersion).U32BE(0).U32BE(8).Zeros(8);
    for (const int colour : mappedColours) {
        list.U32BE(kMapPolynomial).U32BE(kVersion).U32BE(0).U32BE(52);
        list.U32BE(0).U32BE(0).U32BE(kLossySize.Height).U32BE(kLossySize.Width);
        list.U32BE(colour).U32BE(1).U32BE(1).U32BE(1).U32BE(2);
        // The polynomial 0.4x + 0.6x² keeps black and white in place and darkens what lies
        // between: 0.5 becomes 0.2 + 0.15 = 0.35. A mapping that is left out therefore changes the
        // picture visibly.
        for (const double coefficient : {0.0, 0.4, 0.6})
            list.Write<uint64_t>(std::bit_cast<uint64_t>(coefficient), ByteOrder::Big);
    }
    return list.Finish();
}

// What the camera library's own file reader makes of a file, at the size of a half-size load.
Picture DecodeWithLibRaw(const std::filesystem::path& path, TSize size) {
    LibRaw reader;
    reader.imgdata.params.half_size = 1;
    reader.imgdata.params.use_camera_wb = 1;
    // The order is fixed by the camera library: a file is opened, unpacked and processed before an
    // image can be made of it. The image is allocated by the library and has to go back through
    // its own function.
    EXPECT_EQ(reader.open_file(path.c_str()), LIBRAW_SUCCESS);
    EXPECT_EQ(reader.unpack(), LIBRAW_SUCCESS);
    EXPECT_EQ(reader.dcraw_process(), LIBRAW_SUCCESS);
    int error = 0;
    const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> image(
        reader.dcraw_make_mem_image(&error), LibRaw::dcraw_clear_mem);
    // A failure gives an empty picture, on which the comparison then throws instead of passing.
    if (!image) return {};
    const TSize full{image->width, image->height};
    Picture reduced{size};
    // Takes the nearest sample without any averaging, so single pixels may differ from the
    // loader's, and callers compare a mean.
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            const uint8_t* rgb =
                image->data + 3 * ((y * full.Height / size.Height) * full.Width + x * full.Width / size.Width);
            reduced.Pixels.push_back(MakeRGB(rgb[0], rgb[1], rgb[2]));
        }
    }
    return reduced;
}

// The mean difference of all samples.
double MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        // The second picture needs at least as many pixels as the first, or at() throws. The first
        // must not be empty, as the sum is divided by its samples: a difference of 6 in one sample
        // of two pixels gives 6 / (3 * 2) = 1.
        const Bgr p = a.Pixels[i], q = b.Pixels.at(i);
        sum += std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B);
    }
    return sum / (3.0 * static_cast<double>(a.Pixels.size()));
}

class RawFiles : public LibraryTest {
protected:
    // Every shot gets this one name, so a test that needs two files at once has to write the other
    // itself. The name is not ASCII, which takes each load through the conversion of file names.
    std::filesystem::path Shot(const DngOptions& options = {}) { return Folder.Write("照片.dng", MakeDng(options)); }
};

TEST_F(RawFiles, DecodeUprightAndWhiteBalancedAtBothSizes) {
    // Size is the upright size, after the turn. Orientation 6 turns the picture clockwise, so the
    // lower left quarter comes to the upper left and "RG/BW" becomes "BR/WG". Pixels of double
    // height stretch 40 rows to 80.
    const struct {
        DngOptions Options;
        TSize Size;
        const char* Quarters;
    } cases[] = {
        {{}, {96, 64}, "RG/BW"},
        {{.Orientation = 2}, {96, 64}, "GR/WB"},
        {{.Orientation = 3}, {96, 64}, "WB/GR"},
        {{.Orientation = 6}, {64, 96}, "BR/WG"},
        {{.Orientation = 8}, {64, 96}, "GW/RB"},
        {{.Size = {96, 40}, .PixelHeight = 2}, {96, 80}, "RG/BW"},
        {{.Size = {97, 65}, .Sensor = DngSensor::Linear}, {97, 65}, "RG/BW"},
        {{.Sensor = DngSensor::Monochrome}, {96, 64}, "KW/KW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const std::optional<Loaded> half = Load(Shot(c.Options));
        ASSERT_TRUE(half);
        EXPECT_EQ(half->ReportedSize, c.Size);
        // Odd sides round down: 97 by 65 gives 48 by 32, while the reported size stays the full
        // one.
        EXPECT_EQ(half->Pixels.Size, (TSize{c.Size.Width / 2, c.Size.Height / 2}));
        EXPECT_EQ(QuartersOf(half->Pixels), Sketch(c.Quarters));

        TBitmap full;
        ASSERT_EQ(LoadRawImage(full, Shot(c.Options).u16string(), RawMode::FullSize), c.Size);
        EXPECT_EQ(full.GetSize(), c.Size);
        EXPECT_EQ(QuartersOf(PictureOf(full)), Sketch(c.Quarters));
    }
    // The point lies well inside the white quarter of the 48 by 32 picture. Without the camera's
    // white balance at least one of the three samples would stay clearly below the others.
    const Bgr white = Load(Shot())->Pixels.At(40, 28);
    EXPECT_GT(std::min({white.R, white.G, white.B}), 250);
}

TEST_F(RawFiles, ALossyTiledSensorPictureDecodesAsTheCameraLibrarysOwnReaderDecodesIt) {
    // The second file maps all three colours, so both decoders have to apply the polynomials to
    // agree.
    const Bytes files[] = {MakeLossyDng(), MakeLossyDng(OpcodeList({0, 1, 2}))};
    for (const Bytes& file : files) {
        SCOPED_TRACE(&file - files);
        const auto path = Folder.Write("lossy.dng", file);
        const std::optional<Loaded> loaded = Load(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->ReportedSize, kLossySize);
        ASSERT_EQ(loaded->Pixels.Size, (TSize{300, 200}));
        EXPECT_LT(MeanDifference(loaded->Pixels, DecodeWithLibRaw(path, loaded->Pixels.Size)), 4);
    }
}

TEST_F(RawFiles, ALossyPictureWhoseOpcodesLeaveAColourUnmappedIsMappedAsIfItHadNone) {
    // The camera library's own reader maps such a colour through whatever its stack held.
    const std::optional<Loaded> plain = Load(Folder.Write("plain.dng", MakeLossyDng()));
    ASSERT_TRUE(plain);
    // One list maps no colour and the other leaves out green, which is colour 1. Both must give
    // exactly the plain picture, so red and blue are not mapped on their own either.
    for (const Bytes& opcodes : {OpcodeList({}), OpcodeList({0, 2})}) {
        const std::optional<Loaded> loaded = Load(Folder.Write("opcodes.dng", MakeLossyDng(opcodes)));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Pixels, plain->Pixels);
    }
}

TEST_F(RawFiles, APreviewStandsInWhenItIsNearlyAsLargeAsADecode) {
    // From a width of 500 on, a preview of any size is considered.
    const auto large = [](DngOptions options) { return options.Size = {600, 500}, options; };
    // A half-size decode is 300 by 250. A preview 240 wide is 80 percent of that and does not
    // stand in, while one 246 wide, 82 percent, does and the full size is still reported. One 486
    // wide is 81 percent of the full width, and its own size is reported. The last preview is
    // upright already, as its shape matches the turned picture, so it must not be turned again.
    const struct {
        DngOptions Options;
        TSize Size, Reported;
        const char* Quarters;
    } cases[] = {
        {large(WithJpegPreview({240, 200})), {300, 250}, {600, 500}, "RG/BW"},
        {large(WithJpegPreview({246, 205})), {246, 205}, {600, 500}, "CM/YK"},
        {large(WithJpegPreview({486, 405})), {486, 405}, {486, 405}, "CM/YK"},
        {WithJpegPreview({96, 64}, 3), {96, 64}, {96, 64}, "KY/MC"},
        {WithJpegPreview({96, 64}, 6), {64, 96}, {64, 96}, "YC/KM"},
        {WithJpegPreview({96, 64}, 8), {64, 96}, {64, 96}, "MK/CY"},
        {WithJpegPreview({64, 96}, 6), {64, 96}, {64, 96}, "CM/YK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const std::optional<Loaded> loaded = Load(Shot(c.Options));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Pixels.Size, c.Size);
        EXPECT_EQ(loaded->ReportedSize, c.Reported);
        EXPECT_EQ(QuartersOf(loaded->Pixels), Sketch(c.Quarters));
    }
}

TEST_F(RawFiles, AThumbnailNeedsTheSensorOnlyWhenThePreviewIsTooSmall) {
    const Bytes file = MakeDng(WithJpegPreview({64, 48}));
    // The cut takes sensor data away, so this view can come from nothing but the preview.
    const std::optional<Loaded> small = LoadScaled(Folder.Write("cut.dng", WithoutEnd(file, 12000)), {16, 12});
    ASSERT_TRUE(small);
    EXPECT_EQ(QuartersOf(small->Pixels), Sketch("CM/YK"));
    // A width below 64 shows that the preview was reduced for the small view.
    EXPECT_LT(small->Pixels.Size.Width, 64);
    EXPECT_EQ(small->ReportedSize, (TSize{96, 64}));

    // The view is larger than the preview of 64 by 48, so this time the sensor is decoded.
    const std::optional<Loaded> large = LoadScaled(Folder.Write("whole.dng", file), {80, 80});
    ASSERT_TRUE(large);
    EXPECT_EQ(QuartersOf(large->Pixels), Sketch("RG/BW"));
    EXPECT_EQ(large->ReportedSize, (TSize{96, 64}));
}

TEST_F(RawFiles, AViewFromThePreviewGivesThePicturesOwnSizeTheSameWayUp) {
    // Whether a preview is turned depends on its shape: for orientation 6, one of 48 by 32 still
    // lies on its side, while one of 32 by 48 was turned by the camera and keeps its quarters. The
    // reported size is the upright size of the raw picture, not that of the preview.
    const struct {
        const char* Name;
        DngOptions Options;
        TSize Reported;
        const char* Quarters;
    } cases[] = {
        {"a JPEG preview", WithJpegPreview({48, 32}), {96, 64}, "CM/YK"},
        {"one that is turned for the view", WithJpegPreview({48, 32}, 6), {64, 96}, "YC/KM"},
        {"one that the camera turned", WithJpegPreview({32, 48}, 6), {64, 96}, "CM/YK"},
        {"one turned the other way", WithJpegPreview({48, 32}, 8), {64, 96}, "MK/CY"},
        {"a bitmap preview", {.Preview = PreviewScene({48, 32})}, {96, 64}, "CM/YK"},
    };
    for (const auto& c : cases) {
        const std::optional<Loaded> view = LoadScaled(Shot(c.Options), {16, 12});
        ASSERT_TRUE(view) << c.Name;
        EXPECT_EQ(QuartersOf(view->Pixels), Sketch(c.Quarters)) << c.Name;
        EXPECT_EQ(view->ReportedSize, c.Reported) << c.Name;
    }
}

TEST_F(RawFiles, ABitmapPreviewIsHandedOverAsAPixmap) {
    TFastFile output(u"");
    TRawObject job(Shot({.Preview = Solid({12, 8}, MakeRGB('r', 'g', 'b'))}).u16string());
    ASSERT_EQ(job.ExtractPreview(output), RawPreviewKind::Pixmap);
    std::string expected = "P6\n12 8\n255\n";
    // The samples are letters, so red, green and blue in the wrong order would show as other text.
    for (int i = 0; i < 12 * 8; ++i) expected += "rgb";
    EXPECT_EQ(AsText(output.Stream().ReadToEnd()), expected);
}

TEST_F(RawFiles, ALayeredPreviewStaysInsideItsBuffer) {
    TFastFile output(u"");
    TRawObject job(Shot({.Preview = Solid({48, 32}, kWhite), .LayeredPreview = true}).u16string());
    ASSERT_EQ(job.ExtractPreview(output), RawPreviewKind::Pixmap);
    // Comparing the whole text also fixes the length, 48 * 32 * 3 = 4608 bytes after the header.
    EXPECT_EQ(AsText(output.Stream().ReadToEnd()), "P6\n48 32\n255\n" + std::string(48 * 32 * 3, '\xFF'));
}

TEST_F(RawFiles, APreviewThatDoesNotLoadIsNone) {
    TBitmap bitmap = BitmapOf(Sketch("R"));
    const auto path = Shot({.Preview = PreviewScene({96, 64}), .JpegPreview = Bytes(200, 0x55)});
    EXPECT_FALSE(LoadRawPreview(bitmap, path.u16string(), {500, 500}));
}

TEST_F(RawFiles, BadFilesFailInSilenceAndTheNextOneLoads) {
    const auto lossy = [](Bytes jpeg) {
        return MakeDng({.Sensor = DngSensor::Linear, .JpegSensorData = std::move(jpeg)});
    };
    const Bytes jpeg = MakeJpeg(Gradient({96, 64}));
    ByteWriter endless;
    // The frame claims 65535 by 65535 samples, more than four billion. Its table has one code, a
    // single 0 bit for no difference, so the zero bytes after the scan would go on yielding
    // samples.
    endless.U16BE(0xFFD8).U16BE(0xFFC3).U16BE(11).U8(16).U16BE(65535).U16BE(65535).U8(1).U8(0).U8(0x11).U8(0);
    endless.U16BE(0xFFC4).U16BE(20).U8(0).U8(1).Zeros(16);
    endless.U16BE(0xFFDA).U16BE(8).U8(1).U16BE(0).U8(1).U16BE(0).U16BE(0xFFD9).Zeros(16);
    ByteWriter sliver;
    // The picture is 1 wide and 64 high, and half of 1 is 0 columns. The last four bytes give the
    // place of the directory, 4 + 24 + 12 = 40.
    sliver.Text("FOVb").Zeros(24).U32LE(1).U32LE(64).U32LE(0).Text("SECd").Zeros(8).U32LE(40);
    const std::pair<const char*, Bytes> cases[] = {
        {"half of one column", sliver.Finish()},
        {"sensor data cut short", WithoutEnd(MakeDng(), 1000)},
        {"directory cut short", CutTo(300, MakeDng())},
        {"lossy data cut short", lossy(WithoutEnd(jpeg, 200))},
        // Each of its tiles takes far more than this.
        {"lossy tiles cut inside the last", WithoutEnd(MakeLossyDng(), 1000)},
        {"progressive lossy data", lossy(MakeJpeg(Gradient({96, 64}), {.Progressive = true}))},
        {"four billion samples in no bytes", MakeDng({.JpegSensorData = endless.Finish()})},
        {"a scan that names its maker", MakeDng({.PlainTiff = true})},
        {"text", Bytes(5000, 'x')},
    };
    // The capture runs through the failures and the good load after them, since a decoder that
    // prints its complaints would write them to the host's error stream.
    testing::internal::CaptureStderr();
    for (const auto& [name, file] : cases) {
        TBitmap bitmap;
        EXPECT_FALSE(LoadRawImage(bitmap, Folder.Write("bad.dng", file).u16string(), RawMode::HalfSize)) << name;
        EXPECT_TRUE(bitmap.IsEmpty()) << name;
    }
    EXPECT_TRUE(Load(Folder.Write("good.dng", lossy(jpeg))));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RawFiles, ADecoderThatGivesUpBeforeItsFirstSampleFailsTheLoadWhateverTheLastFileHeld) {
    // Without a Huffman table the lossless decoder stops before its first row, and says nothing.
    ByteWriter tableless;
    // The frame has the sensor's own 96 by 64 samples, so nothing but the absent table can stop
    // the decoder.
    tableless.U16BE(0xFFD8).U16BE(0xFFC3).U16BE(11).U8(16).U16BE(64).U16BE(96).U8(1).U8(0).U8(0x11).U8(0);
    tableless.U16BE(0xFFDA).U16BE(8).U8(1).U16BE(0).U8(1).U16BE(0).U16BE(0xFFD9);
    // Leaves its samples in freed memory of the size that the broken file's will need.
    ASSERT_TRUE(Load(Shot()));
    TBitmap bitmap;
    const auto broken = Folder.Write("broken.dng", MakeDng({.JpegSensorData = tableless.Finish()}));
    // The direct call and the export must both fail, and neither may show samples that an earlier
    // load left behind.
    EXPECT_FALSE(LoadRawImage(bitmap, broken.u16string(), RawMode::HalfSize));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(Load(broken));
}

TEST_F(RawFiles, ProgressCountsUpAndACancelAtAnyPointEndsTheLoad) {
    // The callback is a plain function pointer and cannot capture, so what it shares with the test
    // is static. While cancelAt is 0 it never cancels, as the list has at least one entry when the
    // two are compared.
    static std::vector<int> positions;
    static size_t cancelAt;
    const VelkRawProgress progress = [](int32_t position, int32_t total) {
        positions.push_back(position * 100 / total);
        return positions.size() == cancelAt;
    };
    SetViewProgressFunc(progress, nullptr, nullptr);
    const auto path = Shot(WithJpegPreview({24, 16}));
    ASSERT_TRUE(Load(path));
    EXPECT_TRUE(std::ranges::is_sorted(positions));
    EXPECT_EQ(positions.back(), 100);

    // The loop takes the number of reports from the full load before the list is cleared, then
    // cancels at each report from the last to the first. The size afterwards shows that no report
    // follows a cancel.
    for (cancelAt = positions.size(); cancelAt > 0; --cancelAt) {
        positions.clear();
        EXPECT_FALSE(Load(path));
        EXPECT_EQ(positions.size(), cancelAt);
    }
}

TEST_F(RawFiles, ADecodeStartsNoThreadAndLeavesOpenMpAsItWas) {
    // Linux lists one entry here for each thread of the process.
    const auto threads = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}); };
    void* openMp = dlopen("libgomp.so.1", RTLD_NOW);
    ASSERT_TRUE(openMp);
    // Three is set as a mark: a decode that limits the threads for itself has to put this number
    // back.
    reinterpret_cast<void (*)(int)>(dlsym(openMp, "omp_set_num_threads"))(3);
    const auto before = threads();
    EXPECT_TRUE(Load(Shot()));
    EXPECT_EQ(threads(), before);
    EXPECT_EQ(reinterpret_cast<int (*)()>(dlsym(openMp, "omp_get_max_threads"))(), 3);
}

TEST_F(RawFiles, AFoveonFileShowsItsPreview) {
    const Bytes jpeg = MakeJpeg(PreviewScene({96, 64}));
    ByteWriter file;
    file.Text("FOVb").U32LE(0x20002).Zeros(20).U32LE(96).U32LE(64).U32LE(90);
    // The two numbers at the end count characters into the text that follows: the name starts at 0
    // and the value at 4, after "ISO" and its terminator. The section takes 32 bytes and 8
    // characters of two bytes, which makes the 48 in the directory.
    file.Text("SECp").Zeros(4).U32LE(1).Zeros(12).U32LE(0).U32LE(4);
    for (const char character : std::string_view("ISO\0"
                                                 "400\0",
                                                 8))
        file.U16LE(character);
    // Any closer to the start, and the sniffer would take the whole file for its preview.
    constexpr size_t kImage = 256;
    file.AlignTo(kImage).Text("SECi").Zeros(4).U32LE(2).U32LE(18).U32LE(96).U32LE(64).Zeros(4).Append(jpeg);
    // The directory follows the image directly, so its position also gives the length of the
    // image's section, and the file ends with that position.
    const size_t directory = file.Size();
    file.Text("SECd")
        .Zeros(4)
        .U32LE(2)
        .U32LE(40)
        .U32LE(48)
        .Text("PROP")
        .U32LE(kImage)
        .U32LE(directory - kImage)
        .Text("IMA2");
    const auto path = Folder.Write("shot.x3f", file.U32LE(directory).View());

    const std::optional<Loaded> loaded = Load(path);
    ASSERT_TRUE(loaded);
    // The 90 in the header turns "CM/YK" clockwise.
    EXPECT_EQ(QuartersOf(loaded->Pixels), Sketch("YC/KM"));
    EXPECT_EQ(GetRawExifInfo(path.u16string()).value().Iso, 400);
}

TEST_F(RawFiles, ReportTheirShootingData) {
    const HostString name(Shot({.Orientation = 6})), other(Folder.Write("scan.tif", MakeDng({.PlainTiff = true})));
    VelkWideString text = nullptr;
    MyGetRawExifInfo(&text, name);
    EXPECT_EQ(WideToUtf8(ViewOf(text)),
              "厂商/机型=Velk/Test One\r\n方向=90 度\r\n快门速度=1/250秒\r\n光圈=F2.8\r\n焦距=35.00 mm\r\nISO=200\r\n"
              "原照尺寸=64*96");
    MyGetRawExifInfo(&text, other);
    EXPECT_EQ(text, nullptr);

    VelkAnsiString maker = nullptr, model = nullptr;
    double time = 0, fNumber = 0, focalLength = 0;
    int32_t iso = 0;
    EXPECT_TRUE(MyGetRawExifInfo2(name, &maker, &model, &time, &fNumber, &focalLength, &iso));
    EXPECT_FALSE(MyGetRawExifInfo2(other, &maker, &model, &time, &fNumber, &focalLength, &iso));
    EXPECT_FALSE(MyGetRawExifInfo2(name, &maker, &model, &time, &fNumber, &focalLength, nullptr));
    // The first call filled these, and the two that were refused after it must have left them
    // alone.
    EXPECT_STREQ(maker, "Velk");
    EXPECT_STREQ(model, "Test One");
    // The time and the aperture pass through a float, so they equal the widened floats and not the
    // doubles 0.004 and 2.8.
    EXPECT_EQ(std::tuple(time, fNumber, focalLength, iso), std::tuple(double{0.004F}, double{2.8F}, 35.0, 200));
    VelkAnsiStringFree(maker);
    VelkAnsiStringFree(model);
}

bool NamesACamera(const std::filesystem::path& path) {
    VelkAnsiString maker = nullptr, model = nullptr;
    double time = 0, fNumber = 0, focalLength = 0;
    int32_t iso = 0;
    const bool named = MyGetRawExifInfo2(HostString(path), &maker, &model, &time, &fNumber, &focalLength, &iso);
    // The strings belong to the caller, so they are freed whatever the answer was.
    VelkAnsiStringFree(maker);
    VelkAnsiStringFree(model);
    return named;
}

// No sensor stores fewer than 8 bits a sample, whatever maker a page names.
TEST_F(RawFiles, APageOfOneTwoOrFourBitsThatNamesACameraIsAPicture) {
    constexpr TSize kSize{40, 24};
    // The saved file takes its shooting data from this photo, so it names a camera just as the
    // handmade page does.
    const auto photo = Folder.Write(
        "photo.jpg", MakePhoto(Gradient({16, 8}), {{TextTag(271, "Canon"), TextTag(272, "Canon EOS 40D")}}));
    const auto namesCanon = [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_MAKE, "Canon"); };
    // Gray pages of every level that the depth has, changing across and down.
    const auto ramp = [&](int bits) {
        const int levels = 1 << bits;
        Picture picture{kSize};
        Bytes samples;
        for (int y = 0; y < kSize.Height; ++y) {
            for (int x = 0; x < kSize.Width; ++x) {
                const int level = (x + y / 2) % levels;
                picture.Pixels.push_back(MakeGray(level * 255 / (levels - 1)));
                if (x * bits % 8 == 0) samples.push_back(0);
                // Samples fill a byte from its high bits down: with 2 bits, x = 5 starts at bit
                // 10, which is bit 2 of the second byte, and shifts by 8 - 2 - 2 = 4. Rows of 40
                // samples end on a whole byte at all three depths, so no padding is needed.
                samples.back() |= level << (8 - bits - x * bits % 8);
            }
        }
        const TiffPage page{kSize, PHOTOMETRIC_MINISBLACK, bits, 1, {samples}, {}, {}, false, namesCanon};
        return std::pair(Folder.Write("scan.tif", MakeTiff({page})), picture);
    };
    // Black and white, which every depth keeps as they are.
    const Picture blocks = [&] {
        // Each of the 10 by 3 cells becomes a block of 4 by 8 pixels, which fills 40 by 24.
        const Picture sketch = Sketch("KWKWKWKWKW/WKWKWKWKWK/KWKWKWKWKW");
        Picture picture{kSize};
        for (int i = 0; i < kSize.Width * kSize.Height; ++i)
            picture.Pixels.push_back(sketch.At(i % kSize.Width / 4, i / kSize.Width / 8));
        return picture;
    }();

    for (const auto& [bits, colorDepth] : {std::pair{1, 0}, {2, 1}, {4, 2}}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        const auto saved = Folder / "saved.tif";
        ASSERT_TRUE(MySaveImgFile(BitmapOf(blocks).ReleaseHandle(), HostString(saved), -1, HostString(photo),
                                  colorDepth, 300, 0));
        for (const auto& [path, picture] : {ramp(bits), std::pair(saved, blocks)}) {
            SCOPED_TRACE(path.filename());
            const std::optional<Loaded> loaded = Load(path);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->ReportedSize, kSize);
            EXPECT_EQ(loaded->Pixels, picture);
            EXPECT_FALSE(NamesACamera(path));
        }
    }
    // A real raw file still names its camera, so the refusals above are not the answer to
    // everything.
    EXPECT_TRUE(NamesACamera(Shot()));
}

TEST(ShutterText, IsAFractionUpToAQuarterOfASecond) {
    // Above a quarter the decimal number stays, and zero is not divided by. 1 / 0.08 is 12.5,
    // shown as 12.
    for (const auto& [seconds, text] : {std::pair{0.0, "0"}, {0.3, "0.3"}, {0.25, "1/4"}, {0.08, "1/12"}}) {
        EXPECT_EQ(ShutterText(seconds), text);
    }
}

}  // namespace
}  // namespace velk
