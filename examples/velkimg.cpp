// The example host: one sub-command for each job of the exports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <velk/image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

template <class T, auto Free>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;
using WideText = Owned<char16_t, VelkWideStringFree>;
using Utf8Text = Owned<char, VelkAnsiStringFree>;
using Bitmap = Owned<VelkBitmap, VelkBitmapDestroy>;

WideText Wide(const std::string& text) { return WideText(VelkWideStringFromUtf8(text.c_str())); }

std::string Take(VelkAnsiString text) { return text != nullptr ? Utf8Text(text).get() : ""; }
std::string Take(VelkWideString text) { return Take(VelkWideStringToUtf8(WideText(text).get())); }

void DrawProgress(int64_t percent) {
    constexpr int kWidth = 40;
    const size_t filled = std::clamp<int64_t>(percent, 0, 100) * kWidth / 100;
    std::cerr << "\r\033[K";
    if (percent < 100) std::cerr << '[' << std::string(filled, '#') << std::string(kWidth - filled, ' ') << ']';
}

class Library {
public:
    Library() {
        VelkInit();
        if (isatty(STDERR_FILENO) == 0) return;
        SetViewProgressFunc(
            [](int32_t position, int32_t total) {
                DrawProgress(int64_t{position} * 100 / std::max(total, 1));
                return false;
            },
            [](void*, void*, int32_t percent, bool*) { DrawProgress(percent); }, nullptr);
    }
    ~Library() { VelkFree(); }
};

struct Options {
    std::string Input, Output, ExifSource;
    std::optional<int> Quality;
    int Page = 0, Width = 160, Height = 160, ColorDepth = 5, Dpi = 0, Operation = 0;
    bool Pad = false;
};

struct Picture {
    Bitmap Pixels{VelkBitmapCreate()};
    int32_t PageCount = 1, Width = 0, Height = 0;
};

// The library answers only whether it could; the reason, where the system has one, is the system's to tell.
std::string SystemReason(int error) { return std::generic_category().message(error); }

std::optional<std::string> WhyUnreadable(const std::string& name) {
    // Without O_NONBLOCK a named pipe would hold the opening until something writes to it.
    const int file = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return SystemReason(errno);
    struct stat status {};
    // A folder opens for reading as well as a file does.
    const bool folder = fstat(file, &status) == 0 && S_ISDIR(status.st_mode);
    close(file);
    return folder ? std::optional(SystemReason(EISDIR)) : std::nullopt;
}

// A save or a rotation writes a new file beside the old one and renames it into its place, so the folder must take a
// new file; an old file must be one that the user may write or, as its owner, make writable.
std::optional<std::string> WhyUnwritable(const std::string& name) {
    struct stat status {};
    const bool exists = stat(name.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return SystemReason(EISDIR);
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return SystemReason(errno);
    if (exists && status.st_uid != geteuid() && faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemReason(errno);
    return std::nullopt;
}

// In the form of the system's own tools: what could not be done, to which file, and why.
std::runtime_error Failure(const std::string& job, const std::string& name, const std::optional<std::string>& why) {
    return std::runtime_error(job + ' ' + name + (why ? ": " + *why : ""));
}

std::runtime_error CannotLoad(const std::string& name) {
    return Failure("cannot load", name, WhyUnreadable(name).value_or("not a picture that velkimg can read"));
}

std::optional<Picture> TryLoad(const std::string& name, int32_t page) {
    Picture picture;
    const bool loaded = MyLoadImgFile(picture.Pixels.get(), Wide(name).get(), &page, &picture.PageCount, &picture.Width,
                                      &picture.Height, 1);
    if (isatty(STDERR_FILENO) != 0) DrawProgress(100);
    return loaded ? std::optional(std::move(picture)) : std::nullopt;
}

Picture Load(const std::string& name, int32_t page) {
    if (std::optional<Picture> picture = TryLoad(name, page)) return std::move(*picture);
    // An icon or a cursor refuses a page past its last, where other formats give one that they have. A page that it
    // has may still be damaged.
    const std::optional<Picture> first = page != 0 ? TryLoad(name, 0) : std::nullopt;
    if (!first || page < first->PageCount) throw CannotLoad(name);
    const int32_t last = first->PageCount - 1;
    throw Failure("cannot load", name,
                  "it has no page " + std::to_string(page) + ", only " +
                      (last > 0 ? "0 to " + std::to_string(last) : std::string("0")));
}

// The user asked for the source's data, so a save without it would not be the one that they asked for.
void CheckExifSource(const Options& options) {
    if (options.ExifSource.empty()) return;
    if (const std::optional<std::string> why = WhyUnreadable(options.ExifSource))
        throw Failure("cannot read EXIF data from", options.ExifSource, why);
}

void Save(VelkBitmapHandle handle, const Options& options) {
    if (!MySaveImgFile(handle, Wide(options.Output).get(), options.Quality.value_or(0), Wide(options.ExifSource).get(),
                       options.ColorDepth, options.Dpi, options.Dpi))
        throw Failure("cannot save", options.Output, WhyUnwritable(options.Output));
}

// A thumbnail's handle stays the library's, while a save takes its handle over.
VelkBitmapHandle CopyOf(VelkBitmapHandle original) {
    VelkPixels from{}, to{};
    VelkHandleGetPixels(original, &from);
    const VelkBitmapHandle copy = VelkHandleCreate(from.Width, from.Height);
    VelkHandleGetPixels(copy, &to);
    for (int y = 0; y < to.Height; ++y)
        std::memcpy(to.TopRow + y * to.Stride, from.TopRow + y * from.Stride, 3L * to.Width);
    return copy;
}

// The answers of MyFindFileFormat, named as in image.h.
std::string FormatOf(VelkWideString name) {
    static const std::map<int32_t, std::string> kNames = {
        {0, "not recognised by its content"},
        {1, "TIFF"},
        {2, "GIF"},
        {3, "JPEG"},
        {4, "PCX"},
        {5, "BMP"},
        {6, "ICO"},
        {7, "CUR"},
        {9, "WMF"},
        {10, "EMF"},
        {11, "Targa"},
        {12, "PBM/PGM/PPM"},
        {13, "JPEG 2000 file"},
        {14, "JPEG 2000 code stream"},
        {19, "DCX"},
    };
    const int32_t id = MyFindFileFormat(name);
    const auto known = kNames.find(id);
    return std::to_string(id) + (known != kNames.end() ? " (" + known->second + ")" : "");
}

void Info(const Options& options) {
    const Picture picture = Load(options.Input, 0);
    const WideText name = Wide(options.Input);
    std::cout << "size: " << picture.Width << " x " << picture.Height << "\npages: " << picture.PageCount
              << "\nformat id: " << FormatOf(name.get()) << '\n';

    VelkWideString report = nullptr;
    TExifGPS gps{};
    MyReadParametersOfEXIF(&report, name.get(), &gps);
    if (report == nullptr) MyGetRawExifInfo(&report, name.get());
    const std::string text = Take(report), latitude = Take(gps.Latitude), longitude = Take(gps.Longitude);
    if (gps.HasGPS) std::cout << "position: " << latitude << ' ' << longitude << '\n';
    if (!text.empty()) std::cout << text << (text.ends_with('\n') ? "" : "\n");
}

constexpr int kNoLimit = std::numeric_limits<int>::max();

std::string NumberError(const std::string& text, int least, int most) {
    return text + " is not a number " +
           (most == kNoLimit ? "of " + std::to_string(least) + " or more"
                             : "from " + std::to_string(least) + " to " + std::to_string(most));
}

// Takes a whole number from least to most.
CLI::Validator Within(int least, int most = kNoLimit) {
    return {[=](std::string& text) {
                int value = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                const bool taken = error == std::errc() && end == text.data() + text.size();
                return taken && value >= least && value <= most ? std::string() : NumberError(text, least, most);
            },
            ""};
}

// The formats whose saves take a quality, by the extensions that MySaveImgFile knows them by. A quality of 0 would ask
// for the default of JPEG and PNG, as leaving the option out does.
struct QualityRange {
    std::set<std::string> Extensions;
    int Least, Most;
};
const QualityRange kQualityRanges[] = {
    {{".jpg", ".jpeg", ".jpe", ".jif", ".jfif", ".thm", ".tbi"}, 1, 100},
    {{".png"}, 1, 9},
    {{".tif", ".tiff", ".fax", ".g3f", ".g3n"}, -1, 6},
};

// Any other format ignores the quality, so giving one is a usage error, as is one outside its format's range. Both are
// found before the input is read.
void CheckQuality(const Options& options) {
    if (!options.Quality) return;
    std::string extension = std::filesystem::path(options.Output).extension();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto* range =
        std::ranges::find_if(kQualityRanges, [&](const auto& r) { return r.Extensions.contains(extension); });
    if (range == std::end(kQualityRanges))
        throw CLI::ValidationError("--quality", options.Output + " is not a JPEG, PNG or TIFF file");
    if (*options.Quality < range->Least || *options.Quality > range->Most)
        throw CLI::ValidationError("--quality",
                                   NumberError(std::to_string(*options.Quality), range->Least, range->Most));
}

void Thumb(const Options& options) {
    CheckQuality(options);
    const VelkBitmapHandle thumbnail =
        ReadImageThumb(Wide(options.Input).get(), options.Width, options.Height, options.Pad ? 2 : 1);
    if (thumbnail == 0) throw CannotLoad(options.Input);
    const VelkBitmapHandle copy = CopyOf(thumbnail);
    FreeBmp(thumbnail);
    Save(copy, options);
}

void Convert(const Options& options) {
    CheckQuality(options);
    CheckExifSource(options);
    Save(VelkBitmapReleaseHandle(Load(options.Input, options.Page).Pixels.get()), options);
}

void Rotate(const Options& options) {
    if (MyJpegLosslessRotate(Wide(options.Input).get(), options.Operation)) return;
    std::optional<std::string> why = WhyUnreadable(options.Input);
    if (!why) why = WhyUnwritable(options.Input);
    throw Failure("cannot rotate", options.Input, why.value_or("not a JPEG file that velkimg can turn without loss"));
}

// Takes one of the given words, and stores the number that stands for it.
CLI::Validator OneOf(const std::map<std::string, int>& choices) {
    std::string words;
    for (const auto& [word, number] : choices) words += (words.empty() ? "" : "|") + word;
    return {[=](std::string& word) {
                if (!choices.contains(word)) return word + " is not one of " + words;
                word = std::to_string(choices.at(word));
                return std::string();
            },
            words};
}

void Describe(CLI::App& app, Options& options) {
    const auto command = [&](const char* name, const char* purpose, void (*run)(const Options&)) {
        CLI::App* sub = app.add_subcommand(name, purpose)->callback([run, &options] { run(options); });
        sub->add_option("input", options.Input, "The picture file")->required();
        return sub;
    };
    const auto writing = [&](CLI::App* sub) {
        sub->add_option("output", options.Output, "The file to write; its extension picks the format")->required();
        sub->add_option("-q,--quality", options.Quality,
                        "JPEG quality 1 to 100, PNG level 1 to 9, or TIFF compression -1 to 6");
        return sub;
    };

    command("info", "Print a picture's size, pages and shooting data", Info);

    CLI::App* thumb = writing(command("thumb", "Write a thumbnail", Thumb));
    thumb->add_option("-W,--width", options.Width, "Width of the box")->capture_default_str()->check(Within(1));
    thumb->add_option("-H,--height", options.Height, "Height of the box")->capture_default_str()->check(Within(1));
    thumb->add_flag("--pad", options.Pad, "Centre it on a white picture of the box's size");

    CLI::App* convert = writing(command("convert", "Write a picture in another format", Convert));
    convert->add_option("-p,--page", options.Page, "The page or frame, from 0")->check(Within(0));
    convert->add_option("-b,--bits", options.ColorDepth, "Bits a pixel, where the format has a choice")
        ->transform(OneOf({{"1", 0}, {"2", 1}, {"4", 2}, {"8", 3}, {"16", 4}, {"24", 5}}));
    // The narrowest field that a format keeps it in is PCX's, of 16 bits.
    convert->add_option("--dpi", options.Dpi, "The resolution to record, up to 65535")->check(Within(1, 65535));
    convert->add_option("--exif-from", options.ExifSource,
                        "A readable file whose metadata, if it has any, to carry over into a JPEG or TIFF");

    command("rotate", "Turn or mirror a JPEG file in place, without loss", Rotate)
        ->add_option("how", options.Operation, "Degrees clockwise, left to right (mirror) or top to bottom (flip)")
        ->required()
        ->transform(OneOf({{"90", 3}, {"180", 2}, {"270", 1}, {"mirror", 4}, {"flip", 5}}));
}

}  // namespace

int main(int argc, char** argv) try {
    const Library library;
    Options options;
    CLI::App app("Opens, converts and rotates pictures with VelkImage.", "velkimg");
    app.set_version_flag("--version", VELKIMG_VERSION);
    app.require_subcommand(1);
    app.footer(
        "Ends with 0 when done, with 2 when the command line is wrong, and with 1 when a file cannot be read or\n"
        "written. Then it says why: in the system's words where it has them (No such file or directory, Permission\n"
        "denied, Is a directory), else in its own, such as that the file is not a picture that velkimg can read.");
    Describe(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version are parse errors too, and end with 0. Every usage error ends with the usual 2.
        return app.exit(error) == 0 ? 0 : 2;
    }
    return 0;
} catch (const std::exception& error) {
    std::cerr << "velkimg: " << error.what() << '\n';
    return 1;
}
