/*
 * Reads the directory of an X3F file once, on opening, and keeps the camera's properties and the
 * place of the widest JPEG preview. The facts and the preview are later served from these, while a
 * decode is refused. The picture's size comes from the header in older versions and from the
 * chosen preview in newer ones.
 */
#include "modules/raw/foveon_file.h"

#include <charconv>
#include <map>

#include "modules/raw/previews.h"
#include "platform/base/byte_reader.h"
#include "platform/base/text.h"

namespace velk {
namespace {

constexpr size_t kHeaderSize = 40;
// Width, height and angle stand here, four bytes each, and end exactly at the header's 40 bytes.
constexpr size_t kHeaderGeometryOffset = 28;
// From this version on, the header has no geometry in that place.
constexpr uint32_t kQuattroVersion = 0x40000;

constexpr size_t kSectionSignatureSize = 8;
// Room for 84 entries of 12 bytes, after 12 bytes of signature and count.
constexpr size_t kMaxDirectorySize = 1024;
constexpr size_t kMaxPropertiesSize = 65536;
constexpr size_t kMaxTextLength = 256;
constexpr size_t kImageHeaderSize = 28;
constexpr uint32_t kImageTypePreview = 2;
constexpr uint32_t kImageFormatJpeg = 18;

struct Section {
    int64_t Offset = 0;
    uint64_t Length = 0;
};

// The index counts UTF-16 units, so index 5 starts at byte 10. Text without a terminator is cut at
// kMaxTextLength units.
std::string TextAt(const ByteReader& characters, uint64_t index) {
    ByteReader in = characters.At(index * sizeof(char16_t));
    WideString text;
    for (char16_t unit = in.U16LE(); unit != 0 && text.size() < kMaxTextLength; unit = in.U16LE()) text += unit;
    return WideToUtf8(text);
}

class FoveonFile final : public CameraFile {
public:
    FoveonFile(TStream& file, ByteReader header, bool halfSize) : file_(file), halfSize_(halfSize) {
        // Must come before the geometry: ConsiderImage compares widths with size_, and a sensor
        // size set first would shut out every preview that is no wider.
        ReadDirectory();
        if (header.At(sizeof(uint32_t)).U32LE() >= kQuattroVersion) return;
        ByteReader geometry = header.At(kHeaderGeometryOffset);
        // Braces evaluate from left to right, so the width is read before the height. The other
        // braced pairs of reads rely on this too.
        size_ = {geometry.I32LE(), geometry.I32LE()};
        const uint32_t angle = geometry.U32LE();
        // Other angles leave 0. A negative one fails as well, since it reads as a huge unsigned
        // number.
        if (angle < 360 && angle % 90 == 0) angle_ = static_cast<int>(angle);
    }

    CameraFacts Facts() const override {
        Require(!size_.IsEmpty(), "the picture has no size");
        // Halves round down, and a quarter turn then swaps the sides: 2640 x 1761 at 90 degrees
        // gives 1320 x 880, then 880 x 1320.
        const TSize output = halfSize_ ? TSize{size_.Width / 2, size_.Height / 2} : size_;
        return {.Maker = Text("CAMMANUF"),
                .Model = Text("CAMMODEL"),
                .Shot = {.IsoSpeed = Number<int>("ISO"),
                         .ShutterTime = Number<float>("SHUTTER"),
                         .Aperture = Number<float>("APERTURE"),
                         .FocalLength = Number<float>("FLENGTH"),
                         .RotationAngle = angle_},
                .SensorSize = size_,
                .OutputSize = angle_ % 180 == 0 ? output : output.Turned()};
    }

    RawPreviewKind WritePreview(TStream& output) override {
        // If no preview was found the length is 0, and CopyJpegPreview refuses it as missing.
        return CopyJpegPreview(file_, preview_.Offset, preview_.Length, output);
    }

    void Decode(const DecodeRequest& /*request*/) override { ThrowBadData("no decoder for this sensor"); }

private:
    Bytes Read(Section section, uint64_t limit) {
        file_.SetPosition(section.Offset);
        // The length comes from the file, so the limit bounds the read. The result may be shorter
        // than both.
        return file_.ReadAtMost(std::min(section.Length, limit));
    }

    void ReadDirectory() {
        // The last four bytes of the file hold the directory's offset.
        file_.Seek(-int64_t{sizeof(uint32_t)}, SeekOrigin::End);
        const uint32_t offset = ByteReader(file_.ReadToEnd()).U32LE();
        const Bytes directory = Read({offset, kMaxDirectorySize}, kMaxDirectorySize);
        Require(StartsWith(directory, "SECd"), "the directory is missing");
        ByteReader in = ByteReader(directory).At(kSectionSignatureSize);
        for (uint32_t count = in.U32LE(); count > 0; --count) {
            const Section section{in.U32LE(), in.U32LE()};
            const std::string_view kind = AsText(in.Take(4));
            // A later property list is read only if the earlier ones gave no entries.
            if (kind == "PROP" && properties_.empty()) ReadProperties(Read(section, kMaxPropertiesSize));
            if (kind == "IMAG" || kind == "IMA2") ConsiderImage(section);
        }
    }

    void ReadProperties(ByteView section) {
        constexpr size_t kFieldsAfterCount = 12;
        constexpr uint64_t kEntrySize = 8;
        ByteReader in = ByteReader(section).At(kSectionSignatureSize);
        const uint32_t count = in.U32LE();
        in.Skip(kFieldsAfterCount);
        // Taking the entries leaves the reader at the characters that follow: 10 entries fill
        // bytes 24 to 103, and text index 0 is byte 104. The 64-bit entry size keeps the product
        // from wrapping.
        for (ByteReader entries(in.Take(count * kEntrySize)); entries.Left() > 0;) {
            const std::string name = TextAt(in, entries.U32LE());
            properties_[name] = TextAt(in, entries.U32LE());
        }
    }

    void ConsiderImage(Section section) {
        const Bytes header = Read(section, kImageHeaderSize);
        if (header.size() < kImageHeaderSize) return;
        ByteReader in = ByteReader(header).At(kSectionSignatureSize);
        if (in.U32LE() != kImageTypePreview || in.U32LE() != kImageFormatJpeg) return;
        const TSize size{in.I32LE(), in.I32LE()};
        // On equal widths the earlier preview stays.
        if (size.Width <= size_.Width) return;
        size_ = size;
        // The JPEG follows the image header. A full header was read, so the section is at least
        // that long and the subtraction cannot wrap: offset 1000 and length 5028 become 1028 and
        // 5000.
        preview_ = {section.Offset + std::ssize(header), section.Length - header.size()};
    }

    std::string Text(const std::string& name) const {
        const auto found = properties_.find(name);
        return found == properties_.end() ? std::string() : found->second;
    }

    template <class T>
    T Number(const std::string& name) const {
        const std::string text = Text(name);
        T value{};
        // A missing or unreadable text leaves the value at 0, and parsing stops at the first
        // character that does not fit, so "100.5" read as an int gives 100.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    // The caller's, and it must outlive this object. Its position is shared, so each read seeks
    // first.
    TStream& file_;
    bool halfSize_;
    TSize size_;
    int angle_ = 0;
    Section preview_;
    std::map<std::string, std::string> properties_;
};

}  // namespace

std::unique_ptr<CameraFile> OpenFoveonFile(TStream& file, bool halfSize) {
    file.SetPosition(0);
    const Bytes header = file.ReadAtMost(kHeaderSize);
    return StartsWith(header, "FOVb") ? std::make_unique<FoveonFile>(file, ByteReader(header), halfSize) : nullptr;
}

}  // namespace velk
