/*
 * Makes the benchmark's input files from formulas, so that no sample pictures are needed and the
 * pixels come out the same on repeated runs. Draw turns a sample function into an Image; the peers
 * and the host's Save encode most of the files, while the Photoshop, SGI, EXIF and animation data
 * are put together here as byte strings. Names are relative to the current folder, and some files
 * are built from earlier ones, so the order of the writes matters.
 */
#include "bench/inputs.h"

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "bench/host.h"
#include "bench/peers.h"

namespace bench {
namespace {

using namespace std::string_literals;

// Calls sampleAt row by row, pixel by pixel and channel by channel. Photo draws from a random
// generator in that order, so another order would give another picture.
Image Draw(int width, int height, auto sampleAt) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int at = 0; at < 3 * width; ++at) image.Row(y)[at] = static_cast<uint8_t>(sampleAt(at / 3, y, at % 3));
    return image;
}

// Flat tiles, as run-length coders like them.
constexpr int kTileSide = 64;
// The result may exceed a byte, and both Draw and U8 keep its low eight bits, so the hand-built
// posters match the drawn one. At x 64, y 0 and channel 1 it is 37 * 2 = 74.
int TileSample(int x, int y, int channel) { return (x / kTileSide * 37 + y / kTileSide * 91) * (channel + 1); }
Image Poster() { return Draw(kPhotoWidth, kPhotoHeight, TileSample); }

// Lines of marks on an A4 page at 300 dpi.
Image Page() {
    // A text line takes 50 rows, of which the first 28 carry marks. Marks are 5 pixels wide and
    // lean by a pixel every 4 rows. In the first line the factor is 3, so of seven marks in a row
    // numbers 0 and 5 are black (0 % 7 = 0, 15 % 7 = 1).
    return Draw(2480, 3508,
                [](int x, int y, int) { return y % 50 < 28 && (x + y / 4) / 5 * (y / 50 + 3) % 7 < 2 ? 0 : 255; });
}

std::string Read(const std::string& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

void Write(const std::string& file, const std::string& content) {
    // The flush comes before the test, so that a write which fails only when the buffer is emptied
    // is noticed too.
    Check((std::ofstream(file, std::ios::binary) << content).flush().good());
}

// These three give big-endian bytes: U16(274) is 0x01, 0x12. The braces make a string of one
// character even for zero, which a C string would lose.
std::string U8(int value) { return {static_cast<char>(value)}; }
std::string U16(int value) { return U8(value >> 8) + U8(value); }
std::string U32(int value) { return U16(value >> 16) + U16(value); }

// Three directories (the picture's, the shot's and the thumbnail's), and then the thumbnail.
std::string ExifBlock(int orientation, const std::string& thumbnail) {
    constexpr int kText = 2, kShort = 3, kLong = 4;
    // Offsets count from the "MM" mark, after the six bytes of "Exif\0\0". A directory takes 2
    // bytes for its count, 12 for a field and 4 for the link to the next. Three fields make 42, so
    // 8 + 42 = 50; two make 30, hence 80 and 110. Adding a field moves all that follows.
    constexpr int kPictureAt = 8, kShotAt = 50, kThumbnailAt = 80, kDataAt = 110;
    constexpr int kMake = 271, kOrientation = 274, kShot = 34665, kWidth = 40962, kHeight = 40963;
    constexpr int kDataStart = 513, kDataLength = 514;
    const auto field = [](int tag, int type, int count) { return U16(tag) + U16(type) + U32(count); };
    const auto number = [&](int tag, int value) { return field(tag, kLong, 1) + U32(value); };

    std::string block = "Exif\0\0MM\0*"s + U32(kPictureAt);
    // Values of up to four bytes sit in the field itself, at its left end, so the 16-bit
    // orientation comes before its two bytes of padding.
    block += U16(3) + field(kMake, kText, 4) + "Cam\0"s + field(kOrientation, kShort, 1) + U16(orientation) + U16(0) +
             number(kShot, kShotAt) + U32(kThumbnailAt);
    block += U16(2) + number(kWidth, kPhotoWidth) + number(kHeight, kPhotoHeight) + U32(0);
    block += U16(2) + number(kDataStart, kDataAt) + number(kDataLength, thumbnail.size()) + U32(0);
    return block + thumbnail;
}

// One row of one channel of the poster, as a run for each tile.
std::string Runs(int plane, int y, int countCode) {
    std::string runs;
    for (int x = 0; x < kPhotoWidth; x += kTileSide) runs += U8(countCode) + U8(TileSample(x, y, plane));
    return runs;
}

std::string PhotoshopPoster() {
    constexpr int kRgbMode = 3, kPackBits = 1;
    std::string lengths, rows;
    for (int line = 0; line < 3 * kPhotoHeight; ++line) {
        const std::string row = Runs(line / kPhotoHeight, line % kPhotoHeight, 1 - kTileSide);
        lengths += U16(row.size());
        rows += row;
    }
    const std::string header = "8BPS" + U16(1) + std::string(6, 0) + U16(3) + U32(kPhotoHeight) + U32(kPhotoWidth);
    return header + U16(8) + U16(kRgbMode) + U32(0) + U32(0) + U32(0) + U16(kPackBits) + lengths + rows;
}

std::string SgiPoster() {
    constexpr int kMagic = 474, kHeaderSize = 512, kLines = 3 * kPhotoHeight;
    std::string header = U16(kMagic) + U8(1) + U8(1) + U16(3) + U16(kPhotoWidth) + U16(kPhotoHeight) + U16(3);
    header.resize(kHeaderSize);
    std::string starts, lengths, rows;
    for (int line = 0; line < kLines; ++line) {
        const std::string row = Runs(line / kPhotoHeight, line % kPhotoHeight, kTileSide) + U8(0);
        // Offsets count from the start of the file, past the header and two tables of 4-byte
        // entries. The first row is at 512 + 8 * 6144 = 49664.
        starts += U32(kHeaderSize + 8 * kLines + rows.size());
        lengths += U32(row.size());
        rows += row;
    }
    return header + starts + lengths + rows;
}

// Repeats what lies between a still GIF's palette and its trailer.
std::string Animate(const std::string& still) {
    constexpr size_t kFlagsAt = 10, kScreenEnd = 13;
    const int flags = still[kFlagsAt];
    // The low three bits of the flags give the palette's size: 7 means 256 colours, and 6 << 7 =
    // 768 bytes. Without the top bit there is no palette.
    const size_t start = kScreenEnd + ((flags & 0x80) != 0 ? 6 << (flags & 7) : 0);
    std::string animation = still.substr(0, start);
    for (int frame = 0; frame < kAnimationFrames; ++frame) animation.append(still, start, still.size() - start - 1);
    return animation + still.back();
}

void WriteJpegs(const Image& photo) {
    // Comes first, because the EXIF blocks and the small files read it back.
    peer::SaveJpeg(Photo(160, 120), "preview.jpg");
    peer::SaveJpeg(photo, "baseline.jpg", {.Subsampled = true});
    // Has the same content as the baseline file but a name of its own, since the rotation job
    // rewrites its file in place.
    peer::SaveJpeg(photo, "rotated.jpg", {.Subsampled = true});
    peer::SaveJpeg(photo, "progressive.jpg", {.Progressive = true, .Subsampled = true});
    peer::SaveJpeg(photo, "camera.jpg", {.Subsampled = true, .Exif = ExifBlock(1, Read("preview.jpg"))});
    peer::SaveJpeg(photo, "turned.jpg", {.Subsampled = true, .Exif = ExifBlock(6, Read("preview.jpg"))});
    for (int index = 0; index < kSmallFiles; ++index) Write(SmallFileName(index), Read("preview.jpg"));
}

}  // namespace

Image Photo(int width, int height) {
    std::minstd_rand noise;
    return Draw(width, height, [&](int x, int y, int channel) {
        // Stays within 14 to 241, so the cast to a byte never leaves its range.
        return 124 + 70 * std::sin(x / 310.0 + y / 170.0 + channel) + 40 * std::sin(x / 23.0) * std::cos(y / 31.0) +
               noise() % 8;
    });
}

std::string SmallFileName(int index) { return "small-" + std::to_string(index) + ".jpg"; }

// Needs the library started, because host::Save uses its handles.
void WriteInputs() {
    const Image photo = Photo(kPhotoWidth, kPhotoHeight), poster = Poster();
    WriteJpegs(photo);
    peer::SavePng(photo, "photo.png");
    peer::SavePng(poster, "poster.png");
    peer::SaveTiff(photo, "photo.tif");
    host::Save(photo, "photo.bmp");
    host::Save(photo, "photo.ppm");
    host::Save(photo, "photo.gif", host::kPalette);
    host::Save(poster, "poster.tga");
    host::Save(poster, "poster.pcx");
    host::Save(Page(), "page.tif", host::kGroup4);
    host::Save(Photo(480, 270), "frame.gif", host::kPalette);
    Write("animation.gif", Animate(Read("frame.gif")));
    Write("poster.psd", PhotoshopPoster());
    Write("poster.sgi", SgiPoster());
}

}  // namespace bench
