/*
 * Loads WMF and EMF files that the tests write to a scratch folder, through the library's Load and
 * through TImageIO. The content decides the format, whatever the extension says. The tests then
 * follow the result: what undrawn areas look like, how a requested size is applied, and what
 * remains of the old picture after a failure.
 */
#include "io/image_io.h"
#include "io/sniffer.h"
#include "support/containers.h"
#include "support/library.h"
#include "support/metafiles.h"

namespace velk {
namespace {

using MetafileLoad = LibraryTest;

// A white left half and nothing else.
Bytes HalfDrawn(TSize size) {
    // The null pen leaves no outline, and the default brush is white. For a width of 2 the
    // rectangle covers column 0 alone.
    return EmfFile(size, Join({Emf(EmfType::SelectObject, {0x80000008}),
                               Emf(EmfType::Rectangle, {0, 0, size.Width / 2, size.Height})}));
}

TEST_F(MetafileLoad, IsRecognisedByContent) {
    Bytes onDisk = PlainWmfFile({});
    onDisk[0] = 2;
    // In the placeable file -1 and -40 are stored as FF FF D8 FF, which contains the JPEG start FF
    // D8 FF. A plain WMF header has 18 bytes, so a cut to 17 leaves too few.
    const std::pair<Bytes, FileFormat> cases[] = {
        {PlainWmfFile({}), FileFormat::Wmf},
        {PlaceableWmfFile({0, -1, -40, 9}, 96, {}), FileFormat::Wmf},  // Holds the bytes that start a JPEG file.
        {EmfFile({1, 1}, {}), FileFormat::Emf},
        {onDisk, FileFormat::Unknown},
        {CutTo(17, PlainWmfFile({})), FileFormat::Unknown},
    };
    for (const auto& [file, format] : cases) {
        TMemoryViewStream stream(file);
        EXPECT_EQ(FindStreamFormat(stream), format);
    }
}

TEST_F(MetafileLoad, ReachesTheHostOnWhiteOrNotAtAll) {
    EXPECT_EQ(Load(Folder.Write("half.jpg", HalfDrawn({2, 1}))).value().Pixels, Sketch("WW"));
    EXPECT_FALSE(Load(Folder.Write("blank.emf", EmfFile({2, 1}, {}))));
}

TEST_F(MetafileLoad, LeavesWhatIsNotDrawnTransparent) {
    TImageIO io;
    io.Background = ToPlatformColor(MakeRGB(0, 0, 255));
    io.LoadFromFile(Folder.Write("misnamed.wmf", HalfDrawn({2, 1})).u16string());
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.Params.FileType, FileFormat::Emf);
    EXPECT_EQ(PictureOf(*io.Container), Sketch("WB"));
    // Alpha is full where the rectangle was drawn and zero where only the blue background shows.
    EXPECT_EQ(AlphaOf(*io.Container), Sketch("WK"));
}

TEST_F(MetafileLoad, TakesTheRequestedSizeWithinTheLimit) {
    // A side of -1 follows from the other: 200 wide gives 200 * 300 / 400 = 150. With both at -1
    // the file's own size counts, and a height of 16000 is halved to 8000 along with the width.
    const std::tuple<TSize, TSize, TSize> cases[] = {
        {{400, 300}, {200, -1}, {200, 150}}, {{400, 300}, {-1, 30}, {40, 30}},    {{400, 300}, {10, 20}, {10, 20}},
        {{400, 300}, {0, -1}, {}},           {{40, 16000}, {-1, -1}, {20, 8000}},
    };
    for (const auto& [own, asked, expected] : cases) {
        TImageIO io;
        io.LoadFromFileMetafile(Folder.Write("a.emf", HalfDrawn(own)).u16string(), asked.Width, asked.Height, false);
        EXPECT_FALSE(io.Aborting);
        EXPECT_EQ(io.Container->GetSize(), expected);
    }
}

TEST_F(MetafileLoad, ANameThatNoPathCanHoldOpensNoOtherFile) {
    // Files exist under the names that a careless conversion would produce: U+FFFD in place of the
    // lone surrogate, and "a" if the name ended at its NUL.
    WideString lone = Folder.Write("\uFFFD.wmf", HalfDrawn({2, 1})).u16string();
    lone[lone.rfind(u'\uFFFD')] = 0xD800;
    const WideString withNul = Folder.Write("a", HalfDrawn({2, 1})).u16string() + u'\0' + u".wmf";
    for (const WideString& name : {lone, withNul}) {
        TImageIO io;
        EXPECT_THROW(io.LoadFromFile(name), EInOutError);
        EXPECT_TRUE(io.Container->IsEmpty());
    }
}

TEST_F(MetafileLoad, AFailureKeepsThePictureAndStillFinishes) {
    TImageIO io;
    Paint(*io.Container, Sketch("R"));
    int finished = 0;
    io.OnFinishWork = [&](void*) { ++finished; };
    io.LoadFromFile(Folder.Write("blank.wmf", PlainWmfFile({})).u16string());
    EXPECT_TRUE(io.Aborting);
    EXPECT_THROW(io.LoadFromFile(Folder.Write("text.wmf", BytesOf("text")).u16string()), EInvalidGraphic);
    // OnFinishWork runs once for the load that sets Aborting and once for the load that throws.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(PictureOf(*io.Container), Sketch("R"));
}

}  // namespace
}  // namespace velk
