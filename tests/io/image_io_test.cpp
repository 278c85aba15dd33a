/*
 * Tests TImageIO as a whole: how it picks a format by name or content, what it records in Params,
 * and how it reports trouble. Files go to a scratch folder and results are compared with pictures
 * held in memory. Failures show in three ways, as IO.Aborting, as an exception or as a call
 * without effect, and the tests pin down which one applies. The format registry is shared by the
 * whole process, so a test that extends it must put it back.
 */
#include "io/image_io.h"

#include <gmock/gmock.h>

#include "io/format_registry.h"
#include "support/containers.h"
#include "support/files.h"
#include "support/jpeg_files.h"
#include "support/metafiles.h"

namespace velk {
namespace {

const Picture kPicture = Gradient({40, 20});

class ImageIO : public testing::Test {
protected:
    ImageIO() {
        // Counts the finish events, so that tests can tell whether a call raised one even when it
        // failed or threw.
        IO.OnFinishWork = [this](void*) { ++Finished; };
    }

    TImageIO IO;
    ScratchFolder Folder;
    int Finished = 0;
};

TEST_F(ImageIO, LoadsIntoTheAttachedBitmapByNameOrContent) {
    // Density unit 0 means the file gives only a pixel ratio and no resolution, so the 300
    // expected below is not read from it.
    const Bytes file = MakeJpeg(kPicture, {.DensityUnit = 0, .Density = 1});
    TBitmap bitmap;
    IO.SetAttachedBitmap(&bitmap);
    const WideString misnamed = Folder.Write("photo.dat", file).u16string();
    IO.LoadFromFile(misnamed);
    EXPECT_TRUE(IO.Aborting && bitmap.IsEmpty());

    IO.LoadFromFileAuto(misnamed);
    EXPECT_FALSE(IO.Aborting);
    EXPECT_EQ(PictureOf(bitmap), DecodeWithLibjpeg(file));
    EXPECT_TRUE(bitmap.Modified);
    EXPECT_EQ(IO.Params.FileName, misnamed);
    EXPECT_EQ(IO.Params.DpiX, 300);

    // Neither unrecognised content nor a web address may set Aborting or disturb the bitmap loaded
    // before. Of the four calls up to here, two raise the finish event.
    IO.LoadFromBuffer(AsBytes("not a picture"), FileFormat::Unknown);
    IO.LoadFromFile(u"http://example.org/photo.jpg");
    EXPECT_FALSE(IO.Aborting || bitmap.IsEmpty());
    EXPECT_EQ(Finished, 2);

    // The upper-case extension is known, so the load gets as far as opening the file and throws;
    // the finish event is still raised on the way out.
    EXPECT_THROW(IO.LoadFromFile(u"missing.JPG"), ERangeError);
    EXPECT_EQ(Finished, 3);
}

TEST_F(ImageIO, ReadsParametersWithoutThrowing) {
    // The cut file begins like a JPEG but ends as Unknown, because its header could not be read to
    // the end. A format that is recognised but gives no parameters is not a failure, whereas a
    // missing file sets Aborting here instead of throwing.
    const std::tuple<WideString, FileFormat, bool> cases[] = {
        {Folder.Write("whole", MakeJpeg(kPicture)).u16string(), FileFormat::Jpeg, false},
        {Folder.Write("cut", CutTo(50, MakeJpeg(kPicture))).u16string(), FileFormat::Unknown, true},
        {Folder.Write("no reader", AsBytes("\xFF\x4F\xFF\x51")).u16string(), FileFormat::Jpeg2000CodeStream, false},
        {Folder.Write("no header read", EmfFile({4, 4}, {})).u16string(), FileFormat::Emf, false},
        {u"missing", FileFormat::Unknown, true},
    };
    for (const auto& [name, fileType, aborting] : cases) {
        IO.ParamsFromFile(name);
        EXPECT_EQ(IO.Params.FileType, fileType);
        EXPECT_EQ(IO.Params.FileName, name);
        EXPECT_EQ(IO.Aborting, aborting);
    }
    // Only parameters were read, so no pixels may have arrived, and each of the five calls has
    // raised its finish event once.
    EXPECT_TRUE(IO.Container->IsEmpty());
    EXPECT_EQ(Finished, 5);
}

TEST_F(ImageIO, BlockHeadersLetPicturesFollowEachOther) {
    Paint(*IO.Container, kPicture);
    IO.StreamHeaders = true;
    TMemoryStream block;
    IO.SaveToStreamFormat(block, FileFormat::Jpeg);
    TMemoryStream stream(Join({ToBytes(block.Memory()), ToBytes(block.Memory())}));

    TImageIO reader;
    // The first load must stop exactly at the end of its block, since the second starts wherever
    // the stream was left. The block header takes 12 bytes, and the JPEG compared here begins
    // right after it.
    for (const int64_t end : {block.GetSize(), stream.GetSize()}) {
        reader.LoadFromStream(stream);
        EXPECT_EQ(PictureOf(*reader.Container), DecodeWithLibjpeg(block.Memory().subspan(12)));
        EXPECT_EQ(stream.GetPosition(), end);
    }
}

TEST_F(ImageIO, ACancelledSaveLeavesNoFileAndNoPcxBlock) {
    Paint(*IO.Container, kPicture);
    IO.OnProgress = [](void*, int, bool& cancel) { cancel = true; };
    // A Targa save never names its file in the record.
    for (const auto& [name, recorded] : {std::pair{"a.tif", true}, {"a.tga", false}}) {
        // Cleared each time, or the name recorded for the TIFF would still be there when the Targa
        // save is checked.
        IO.Params.FileName.clear();
        IO.SaveToFile((Folder / name).u16string());
        EXPECT_TRUE(IO.Aborting);
        EXPECT_EQ(IO.Params.FileName, recorded ? (Folder / name).u16string() : u"") << name;
    }
    EXPECT_TRUE(Folder.Names().empty());

    IO.StreamHeaders = true;
    // Even a cancelled save leaves the 12 header bytes in the stream. For JPEG they begin with the
    // tag, while for PCX the tag stays blank.
    for (const auto& [format, tag] : {std::pair{FileFormat::Pcx, ""}, {FileFormat::Jpeg, "JFIF"}}) {
        TMemoryStream stream;
        IO.SaveToStreamFormat(stream, format);
        EXPECT_TRUE(IO.Aborting);
        ASSERT_GE(stream.GetSize(), 12);
        EXPECT_EQ(BeforeNul(stream.Memory().first(5)), tag);
    }
}

TEST_F(ImageIO, CreatesNoFileThatNothingWrites) {
    Paint(*IO.Container, kPicture);
    for (const auto& [name, aborting] :
         {std::pair{"a.ico", false}, {"a.psd", false}, {"a.cur", true}, {"a.xif", true}}) {
        // Reset by hand, so that the abort caused by a.cur cannot make the check for a.xif pass.
        IO.Aborting = false;
        IO.SaveToFile((Folder / name).u16string());
        EXPECT_EQ(IO.Aborting, aborting) << name;
    }
    IO.SaveToFile((Folder / "a.JPE").u16string());
    EXPECT_THAT(Folder.Names(), testing::ElementsAre("a.JPE"));
}

TEST_F(ImageIO, EvensOutTheResolutionOfWhatItAcquires) {
    // The axis with the lower resolution is stretched: 50 rows at 150 dpi become 50 * 300 / 150 =
    // 100, and 49 become 98. The absurd ratio of the last case would need an enormous height, so
    // the size stays as it is.
    const std::tuple<TSize, TSize, TSize> cases[] = {{{100, 50}, {300, 150}, {100, 100}},
                                                     {{50, 100}, {150, 300}, {100, 100}},
                                                     {{100, 49}, {300, 150}, {100, 98}},
                                                     {{100, 50}, {INT32_MAX, 2}, {100, 50}}};
    IO.AutoAdjustDPI = true;
    for (const auto& [size, dpi, expected] : cases) {
        TImageContainer scan(size.Width, size.Height, px8Gray);
        // Asking for the plane gives the scan an alpha channel, which must be stretched along with
        // the pixels.
        scan.GetAlphaPlane();
        // Flipped each round, so that both settings of the filter are tried.
        IO.FilteredAdjustDPI = !IO.FilteredAdjustDPI;
        std::tie(IO.Params.Width, IO.Params.Height) = std::pair(size.Width, size.Height);
        std::tie(IO.Params.DpiX, IO.Params.DpiY) = std::pair(dpi.Width, dpi.Height);
        ASSERT_TRUE(IO.AcquireBitmap(scan));
        EXPECT_EQ(PictureOf(*IO.Container), Solid(expected, kBlack));
        EXPECT_EQ(AlphaOf(*IO.Container), Solid(expected, kWhite));
    }
    IO.Params.MakeEXIFThumbnail();
    // The last case left 100 by 50, and the thumbnail keeps that 2 to 1 shape at 160 by 80.
    EXPECT_EQ(IO.Params.ExifThumbnail->GetSize(), (TSize{160, 80}));
}

TEST_F(ImageIO, ReachesAnAddedFormatThroughItsProcedures) {
    // Set up before the format is added, so the registry is rebuilt without it even if the test
    // ends early.
    const ScopeExit restore([] {
        FreeFormatRegistry();
        BuildFormatRegistry();
    });
    AddFileFormat({.FileType = FileFormat{99},
                   .Extensions = "TXT",
                   .ReadProc = [](TStream& in, TImageContainer& bitmap, TImageParams&, bool,
                                  TProgressRecord&) { Paint(bitmap, Sketch(AsText(in.ReadToEnd()))); },
                   .WriteProc = [](TStream& out, TImageContainer&, TImageParams&,
                                   TProgressRecord&) { out.WriteBuffer(AsBytes("RGB")); },
                   .TryProc = [](TStream& in, FileFormat) { return StartsWith(in.ReadToEnd(), "R"); }});
    // The container is still empty, and the write procedure ignores it anyway: the file holds the
    // text RGB, which the read procedure paints as a sketch. The lower-case name also has to match
    // the extension TXT.
    IO.SaveToFile((Folder / "a.txt").u16string());
    IO.LoadFromFile((Folder / "a.txt").u16string());
    EXPECT_EQ(PictureOf(*IO.Container), Sketch("RGB"));
    // With no name to go by, the format is found by its TryProc. That reads the stream to its end,
    // so the stream must be wound back before ReadProc can see RY.
    IO.LoadFromBuffer(AsBytes("RY"), FileFormat::Unknown);
    EXPECT_EQ(PictureOf(*IO.Container), Sketch("RY"));
    EXPECT_EQ(IO.Params.FileType, FileFormat{99});
}

}  // namespace
}  // namespace velk
