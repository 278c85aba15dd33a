/*
 * Runs the BMP, PCX, DCX, Targa and portable map codecs through the same trials: saving and
 * loading again, loading every shorter cut of a file, and saving to a stream that runs full.
 */
#include "support/codec_test.h"

namespace velk {
namespace {

using RasterRoads = CodecTest<FileFormat::Unknown>;

constexpr FileFormat kFormats[] = {FileFormat::Bmp, FileFormat::Pcx, FileFormat::Dcx, FileFormat::Targa,
                                   FileFormat::PortableMap};

TEST_F(RasterRoads, FindTheirFilesAgainAndOutliveEveryCut) {
    // Larger than the readers' first window, so that rows and runs straddle its edge.
    const Picture large = Gradient({301, 40});
    for (const FileFormat format : kFormats) {
        EXPECT_EQ(Load(Save(large, 8, 3, format)), large);
        EXPECT_EQ(IO.LastFileType, format);
        const Bytes file = Save(Sketch("RRRGB/YBBBW"), 8, 3, format);
        for (size_t size = 0; size < file.size(); ++size) {
            // An emptied image tells a failed load from a picture left by the previous size. Each
            // cut must give either a picture or Aborting, never both or neither.
            Image.Clear();
            Load(CutTo(size, file), format);
            EXPECT_EQ(Image.IsEmpty(), IO.Aborting) << static_cast<int>(format) << " cut to " << size;
        }
    }
}

TEST_F(RasterRoads, ReportAFullDisk) {
    Paint(Image, Sketch("RGB"));
    for (const FileFormat format : kFormats) {
        IO.StreamHeaders = true;
        // No room fails at the first write, and one byte too few fails only at the end.
        for (const size_t room : {size_t{0}, Save(8, 3, format).size() - 1}) {
            FullDiskStream stream(static_cast<int64_t>(room));
            IO.SaveToStreamFormat(stream, format);
            EXPECT_TRUE(IO.Aborting) << static_cast<int>(format);
        }
    }
}

}  // namespace
}  // namespace velk
