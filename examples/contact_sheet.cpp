// Draws a test card, saves it in every writable format, loads each file back and lays out the thumbnails on one sheet.
#include <velk/image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The values of MySaveImgFile's colorDepth, and of its quality for a TIFF file.
constexpr int kEightBits = 3, kTrueColor = 5;
constexpr int kLzw = 5;

// Only the extension is needed where the defaults will do.
struct Format {
    std::string Extension;
    int ColorDepth = kTrueColor;
    int Quality = 0;
};
const Format kFormats[] = {
    {"jpg"}, {"png"}, {"gif", kEightBits}, {"tif", kTrueColor, kLzw}, {"bmp"}, {"tga"}, {"pcx"}, {"dcx"}, {"wmf"},
    {"emf"}, {"ppm"}, {"pgm", kEightBits}};

constexpr int kCardWidth = 600, kCardHeight = 400;
constexpr int kThumbWidth = 210, kThumbHeight = 140;
constexpr int kColumns = 4, kMargin = 20, kLabelHeight = 24;

struct Color {
    double Red, Green, Blue;
};
constexpr Color kPaper{24, 26, 33}, kInk{240, 240, 245}, kFaintInk{140, 148, 168};

// Clamping lets callers pass a plain distance in pixels as the share: 0 or less gives from, 1 or
// more gives to, and what lies between becomes a soft edge one pixel wide.
Color Mix(Color from, Color to, double share) {
    share = std::clamp(share, 0.0, 1.0);
    return {std::lerp(from.Red, to.Red, share), std::lerp(from.Green, to.Green, share),
            std::lerp(from.Blue, to.Blue, share)};
}

VelkPixels PixelsOf(VelkBitmapHandle handle) {
    VelkPixels pixels{};
    if (!VelkHandleGetPixels(handle, &pixels)) throw std::bad_alloc();
    return pixels;
}

// Pixels are three bytes, in the order blue, green, red. Nothing checks the position, so callers
// must stay within the picture.
uint8_t* At(const VelkPixels& pixels, int x, int y) { return pixels.TopRow + y * pixels.Stride + 3 * x; }

// Blends with what is already there. An opacity of 1 or more replaces it, and one of 0 or less
// leaves it as it was.
void Paint(uint8_t* bgr, Color color, double opacity = 1) {
    color = Mix({1.0 * bgr[2], 1.0 * bgr[1], 1.0 * bgr[0]}, color, opacity);
    bgr[0] = std::lround(color.Blue);
    bgr[1] = std::lround(color.Green);
    bgr[2] = std::lround(color.Red);
}

// The caller gets the handle and passes it on to Save. Painting at full opacity makes the handle's
// earlier content irrelevant.
VelkBitmapHandle Draw(int width, int height, Color (*colorAt)(int x, int y)) {
    const VelkBitmapHandle handle = VelkHandleCreate(width, height);
    const VelkPixels pixels = PixelsOf(handle);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Paint(At(pixels, x, y), colorAt(x, y));
    return handle;
}

// A sunset over hills, above colour bars: smooth shades strain a palette, and hard edges a lossy coder.
Color TestCard(int x, int y) {
    constexpr int kBarsTop = 360, kHills = 4;
    constexpr Color kBars[] = {{245, 245, 245}, {250, 210, 50}, {50, 200, 220}, {70, 190, 100},
                               {210, 70, 190},  {230, 60, 60},  {50, 90, 220},  {60, 60, 68}};
    // Eight bars share 600 pixels, so each is 75 wide: x 75 gives 600 / 600 = 1, and x 599 gives
    // 4792 / 600 = 7, the last index.
    if (y >= kBarsTop) return kBars[x * std::size(kBars) / kCardWidth];

    // The sky goes from blue to pink over the first 150 rows, and from there to orange between
    // rows 110 and 230.
    Color color = Mix(Mix({44, 50, 130}, {236, 96, 128}, y / 150.0), {255, 200, 110}, (y - 110) / 120.0);
    // The sun is a disc around (390, 165): solid up to 61 pixels from the centre, and gone at 62.
    color = Mix(color, {255, 244, 200}, 62 - std::hypot(x - 390, y - 165));
    for (int hill = 0; hill < kHills; ++hill) {
        // Later hills start 34 rows lower and are painted over the earlier ones, so they seem
        // nearer. The waves add at most 27 rows, so the last ridge reaches 215 + 102 + 27 = 344 at
        // its lowest and stays above the bars.
        const double ridge = 215 + 34 * hill + 20 * std::sin(x / 75.0 + 2.2 * hill) + 7 * std::sin(x / 29.0 + hill);
        color = Mix(color, Mix({178, 84, 132}, {30, 28, 74}, hill / (kHills - 1.0)), y - ridge);
    }
    return color;
}

// Each letter is one stroke of the pen, as pairs of digits: x from 0 to 4, y from 0 down to 6.
const std::map<char, std::string_view> kLetters = {
    {'A', "062046341434"},
    {'B', "060030414233033344453606"},
    {'C', "4130100105163645"},
    {'D', "00304145360600"},
    {'E', "40000333030646"},
    {'F', "400003330306"},
    {'G', "41301001051636454323"},
    {'I', "103020261636"},
    {'J', "4045361605"},
    {'K', "000604401346"},
    {'M', "0600234046"},
    {'N', "06004640"},
    {'P', "06003041423303"},
    {'T', "00402026"},
    {'W', "0016223640"},
    {'X', "0046230640"},
    {'0', "103041453616050110"},
    {'1', "1120261636"},
    {'2', "01103041420646"},
    {'3', "01103041423323334445361605"},
    {'4', "36300444"},
    {'5', "400002324345361605"},
    {'6', "30100105163645443303"},
    {'7', "004016"},
    {'8', "13020110304142331304051636454433"},
    {'9', "16364541301001021343"},
};
// In pixels: a letter is 8 wide and 12 high, and the pitch leaves 5 between letters.
constexpr int kLetterUnit = 2, kLetterPitch = 13;

// Gives the distance from a point to the nearest part of the stroke, in the units of the letter's
// grid. Dropping one point a round makes the end of a segment the start of the next. Two equal
// points in a row would make the divisor below zero, so the table must not hold any.
double DistanceToStroke(std::string_view stroke, double x, double y) {
    double nearest = HUGE_VAL;
    for (; stroke.size() >= 4; stroke.remove_prefix(2)) {
        const double fromX = x - (stroke[0] - '0'), fromY = y - (stroke[1] - '0');
        const double dx = stroke[2] - stroke[0], dy = stroke[3] - stroke[1];
        // Projects the point onto the segment, clamped to its ends. For "0040" and the point (2,
        // 1) this is 8 / 16 = 0.5, and the distance is 1.
        const double along = std::clamp((fromX * dx + fromY * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(fromX - along * dx, fromY - along * dy));
    }
    return nearest;
}

void Write(const VelkPixels& sheet, int left, int top, std::string_view text, Color color) {
    for (const char letter : text) {
        // A character without a stroke, such as the space, paints nothing but still moves the pen
        // on.
        if (const auto found = kLetters.find(std::toupper(letter)); found != kLetters.end())
            for (int y = -1; y <= 6 * kLetterUnit + 1; ++y)
                for (int x = -1; x <= 4 * kLetterUnit + 1; ++x) {
                    const double away = DistanceToStroke(found->second, 1.0 * x / kLetterUnit, 1.0 * y / kLetterUnit);
                    // The distance is turned into pixels here. Ink is solid up to 0.3 pixels from
                    // the stroke and gone at 1.3, which is why the loops go one pixel beyond the
                    // letter on each side.
                    Paint(At(sheet, left + x, top + y), color, 1.3 - away * kLetterUnit);
                }
        left += kLetterPitch;
    }
}

// As a temporary in a call's arguments, the text lives until that whole statement ends.
auto Wide(const fs::path& path) {
    return std::unique_ptr<char16_t, void (*)(char16_t*)>(VelkWideStringFromUtf8(path.c_str()), VelkWideStringFree);
}

// The library takes the handle over.
void Save(VelkBitmapHandle picture, const fs::path& file, const Format& format = {}) {
    if (!MySaveImgFile(picture, Wide(file).get(), format.Quality, nullptr, format.ColorDepth, 0, 0))
        throw std::runtime_error("cannot save " + file.string());
}

void PasteThumbnail(const VelkPixels& sheet, int left, int top, const fs::path& file) {
    const VelkBitmapHandle handle = ReadImageThumb(Wide(file).get(), kThumbWidth, kThumbHeight, 1);
    if (handle == 0) throw std::runtime_error("cannot load " + file.string());
    const VelkPixels thumbnail = PixelsOf(handle);
    // Centres the picture in its cell. This relies on a thumbnail no larger than the box that was
    // asked for. The card's 600 x 400 shrinks to exactly 210 x 140, so both offsets are 0 for it.
    left += (kThumbWidth - thumbnail.Width) / 2;
    top += (kThumbHeight - thumbnail.Height) / 2;
    // Copies row by row, since the two pictures have different strides.
    for (int y = 0; y < thumbnail.Height; ++y)
        std::memcpy(At(sheet, left, top + y), At(thumbnail, 0, y), 3L * thumbnail.Width);
    FreeBmp(handle);
}

void MakeContactSheet(const fs::path& folder) {
    constexpr int kCellWidth = kThumbWidth + kMargin, kCellHeight = kThumbHeight + kLabelHeight + kMargin;
    // Rounds up, so that a last row that is only partly filled gets its space: 12 formats in 4
    // columns give 15 / 4 = 3 rows.
    constexpr int kRows = (std::size(kFormats) + kColumns - 1) / kColumns;
    const VelkBitmapHandle handle =
        Draw(kMargin + kColumns * kCellWidth, kMargin + kRows * kCellHeight, [](int, int) { return kPaper; });
    const VelkPixels sheet = PixelsOf(handle);

    for (int cell = 0; const Format& format : kFormats) {
        const fs::path file = folder / ("card." + format.Extension);
        // Draws the card anew for each format, as the handle is gone after a save.
        Save(Draw(kCardWidth, kCardHeight, TestCard), file, format);

        // Cell 5 is in column 1 of row 1, so its left is 20 + 230 = 250 and its top 20 + 184 =
        // 204.
        const int left = kMargin + cell % kColumns * kCellWidth, top = kMargin + cell / kColumns * kCellHeight;
        const int labelTop = top + kThumbHeight + kLabelHeight / 2 - 2;
        // Rounds up, so that 1025 bytes count as 2 KB.
        const std::string size = std::to_string((fs::file_size(file) + 1023) / 1024) + " KB";
        PasteThumbnail(sheet, left, top, file);
        Write(sheet, left + 1, labelTop, format.Extension, kInk);
        // Aligns the size to the right. Five characters take 65 pixels, so the text starts at 148,
        // and its last letter ends at 208 of the thumbnail's 210.
        Write(sheet, left + kThumbWidth + 3 - kLetterPitch * std::ssize(size), labelTop, size, kFaintInk);
        std::cout << file.string() << ": " << size << '\n';
        ++cell;
    }
    const fs::path file = folder / "contact-sheet.png";
    // Comes after the last use of sheet, whose pixels belong to the handle given away here.
    Save(handle, file);
    std::cout << "The contact sheet is " << file.string() << '\n';
}

struct Library {
    Library() { VelkInit(); }
    ~Library() { VelkFree(); }
};

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 2) throw std::runtime_error("name the folder to write to");
    // Lives inside the try block, so the library is also shut down when an exception leaves it,
    // before the handler runs.
    const Library library;
    fs::create_directories(argv[1]);
    MakeContactSheet(argv[1]);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "contact_sheet: " << error.what() << '\n';
    return 1;
}
