/*
 * Checks how a picture picks a graphic class by file extension. Registrations last as long as
 * their objects, so nested scopes add a class and take it away again. Strip reads a one-byte file,
 * and its template height reveals which registration was used.
 */
#include "platform/graphics/picture.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace velk {
namespace {

// Its file is one byte: the width.
template <int Height>
class Strip : public TGraphic {
public:
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return Height; }
    void Draw(TCanvas& /*canvas*/, TRect /*area*/) const override {}
    void LoadFromStream(TStream& stream) override { stream.ReadBuffer({&width_, 1}); }

private:
    uint8_t width_ = 0;
};

TEST(PictureLoader, TakesTheLatestClassThatIsStillRegistered) {
    const ScratchFolder folder;
    // The extension is what follows the last dot, and its case must not matter.
    const std::string path = folder.Write("a.b.STRIP", Bytes{7});
    TPicture picture;
    {
        const FileFormatRegistration first("strip", "", NewGraphic<Strip<1>>);
        {
            const FileFormatRegistration second("Strip", "", NewGraphic<Strip<2>>);
            picture.LoadFromFile(path);
            EXPECT_EQ(picture.Graphic()->GetHeight(), 2);
        }
        // With the second registration gone, the first one serves the extension again.
        picture.LoadFromFile(path);
        EXPECT_THROW(picture.LoadFromFile(folder.Write("empty.strip", {})), EBadData);
        EXPECT_THROW(picture.LoadFromFile(folder / "missing.strip"), EInOutError);
    }
    EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic);
    // The three failed loads must leave the picture from the last successful one in place: width
    // 7, height 1.
    EXPECT_EQ(picture.Graphic()->GetWidth(), 7);
    EXPECT_EQ(picture.Graphic()->GetHeight(), 1);
}

}  // namespace
}  // namespace velk
