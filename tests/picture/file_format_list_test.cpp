/*
 * Registers picture classes under file extensions and looks them up again, in the library's own
 * list and in local ones. Lookups go through TPicture, so they show that a local list also
 * registers its classes there. What a test adds must therefore be gone again when its list is
 * destroyed.
 */
#include "picture/graphic_support.h"
#include "picture/picture_formats.h"
#include "picture/psd_graphic.h"

namespace velk {
namespace {

// Two distinct types give NewGraphic two distinct creators, by which the list tells classes apart.
struct First : TBitmap {};
struct Second : TBitmap {};

std::string DescriptionOf(std::string_view extension) {
    return TPicture::FindFileFormat(extension).value_or(TFileFormat{.Description = "none"}).Description;
}

TEST(FileFormatList, HoldsTheLibrarysClassesFromTheStart) {
    EXPECT_EQ(FileFormatList().FindClassEntry(NewGraphic<TPSDGraphic>)->Count, 2);
    EXPECT_EQ(DescriptionOf("PDD"), "Photoshop图片");
    EXPECT_EQ(DescriptionOf("bw"), "SGI黑白图片");
    EXPECT_EQ(ErrorOf([] { FileFormatList().AddFormat({"PSD", NewGraphic<First>}); }), "试图两次注册PSD.");
}

TEST(FileFormatList, UnregistersAClassWithItsLastExtension) {
    TFileFormatList list;
    list.AddFormat({"one", NewGraphic<First>, "first"});
    // Without a description of its own the entry is found under that of its class, "first".
    list.AddFormat({"two", NewGraphic<First>});
    list.RemoveClass("other", NewGraphic<First>);
    // Case is ignored, and the extension goes even though it belongs to First. The class stays
    // registered through "two".
    list.RemoveClass("ONE", NewGraphic<Second>);
    EXPECT_EQ(list.FindExtension("one"), nullptr);
    EXPECT_EQ(DescriptionOf("two"), "first");
    list.RemoveClass("two", NewGraphic<First>);
    EXPECT_EQ(DescriptionOf("one"), "none");

    list.AddFormat({"one", NewGraphic<First>});
    list.AddFormat({"two", NewGraphic<First>});
    // An empty extension removes the class with all its extensions.
    list.RemoveClass("", NewGraphic<First>);
    EXPECT_EQ(list.FindClassEntry(NewGraphic<First>), nullptr);
    EXPECT_EQ(DescriptionOf("two"), "none");
}

TEST(FileFormatList, LeavesNothingRegisteredEvenAfterAReplacement) {
    {
        TFileFormatList list;
        list.AddFormat({"one", NewGraphic<First>, "first"});
        // The last argument allows the replacement; without it a second registration of an
        // extension is an error.
        list.AddFormat({"one", NewGraphic<Second>, "second", "", 0, true});
        EXPECT_EQ(DescriptionOf("one"), "second");
    }
    EXPECT_EQ(DescriptionOf("one"), "none");
}

}  // namespace
}  // namespace velk
