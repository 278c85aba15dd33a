/*
 * Keeps the list of file formats that loading and saving look up by type or by extension.
 * BuildFormatRegistry copies the constant table of built-in formats into the list, and
 * AddFileFormat appends further entries. Lookups by type or loading extension search the list,
 * while questions about saving go to the constant table. Searches run front to back, so the
 * earlier of two matching entries wins.
 */
#include "io/format_registry.h"

#include "core/util/strings.h"

namespace velk {
namespace {

struct BuiltInFormat {
    FileFormat FileType;
    std::string_view FullName, Extensions;
    // The names that TImageIO saves the format under, which are not quite those that loading goes by. A format
    // without any is never saved.
    std::string_view SavedExtensions;
};

constexpr BuiltInFormat kBuiltInFormats[] = {
    {FileFormat::Tiff, "TIFF Bitmap", "TIF;TIFF;FAX;G3N;G3F;XIF", "TIF;TIFF;FAX;G3F;G3N"},
    {FileFormat::Gif, "CompuServe Bitmap", "GIF", "GIF"},
    {FileFormat::Jpeg, "JPEG Bitmap", "JPG;JPEG;JPE;JIF", "JPG;JPEG;JPE;JIF"},
    {FileFormat::Pcx, "PaintBrush", "PCX", "PCX"},
    {FileFormat::Bmp, "Windows Bitmap", "BMP;DIB;RLE", "BMP;DIB;RLE"},
    {FileFormat::Icon, "Windows Icon", "ICO", "ICO"},
    {FileFormat::Cursor, "Windows Cursor", "CUR"},
    {FileFormat::Wmf, "Windows Metafile", "WMF"},
    {FileFormat::Emf, "Enhanced Windows Metafile", "EMF"},
    {FileFormat::Targa, "Targa Bitmap", "TGA;TARGA;VDA;ICB;VST;PIX", "TGA;TARGA;VDA;ICB;VST;WIN"},
    {FileFormat::PortableMap, "Portable Pixmap, GrayMap, BitMap", "PXM;PPM;PGM;PBM", "PXM;PBM;PGM;PPM"},
    {FileFormat::Dcx, "Multipage PCX", "DCX", "DCX"},
    {FileFormat::Photoshop, "Photoshop PSD", "PSD", "PSD"},
};

// An internal format's procedures only say what it can do, for TImageIO never calls them.
void ReadNothing(TStream&, TImageContainer&, TImageParams&, bool, TProgressRecord&) {}
void WriteNothing(TStream&, TImageContainer&, TImageParams&, TProgressRecord&) {}
// The sniffer offers every entry the content that its own tests do not know, and these decline it.
bool RecogniseNothing(TStream&, FileFormat) { return false; }

// Made on first use, since start-up runs from another file's static initialisation.
std::list<TFileFormatInfo>& Entries() {
    static std::list<TFileFormatInfo> entries;
    return entries;
}

// The view points into the entry's own string and ends with it when the registry is freed.
std::string_view ExtensionsOf(FileFormat fileType) {
    const TFileFormatInfo* entry = FileFormatById(fileType);
    return entry != nullptr ? entry->Extensions : std::string_view();
}

}  // namespace

const std::list<TFileFormatInfo>& FormatRegistry() { return Entries(); }

// Appends without looking for duplicates, so a second call without FreeFormatRegistry between
// would list each format twice. Cursor, Wmf and Emf name no saved extensions and thus get a null
// WriteProc.
void BuildFormatRegistry() {
    for (const BuiltInFormat& format : kBuiltInFormats)
        AddFileFormat({.FileType = format.FileType,
                       .FullName = std::string(format.FullName),
                       .Extensions = std::string(format.Extensions),
                       .InternalFormat = true,
                       .ReadProc = ReadNothing,
                       .WriteProc = format.SavedExtensions.empty() ? nullptr : WriteNothing,
                       .TryProc = RecogniseNothing});
}

// Goes by the saved names: PIX loads as Targa but gives Unknown here, while WIN is the other way
// round.
FileFormat SavedFormatByExtension(std::string_view extension) {
    for (const BuiltInFormat& format : kBuiltInFormats)
        if (ListsExtension(format.SavedExtensions, extension)) return format.FileType;
    return FileFormat::Unknown;
}

bool IsSavedInternally(FileFormat fileType) {
    const auto* format = std::ranges::find(kBuiltInFormats, fileType, &BuiltInFormat::FileType);
    return format != std::end(kBuiltInFormats) && !format->SavedExtensions.empty();
}

void FreeFormatRegistry() { Entries().clear(); }

void AddFileFormat(TFileFormatInfo entry) { Entries().push_back(std::move(entry)); }

// The pointer stays good while entries are added, because a std::list does not move its elements,
// but not after FreeFormatRegistry.
const TFileFormatInfo* FileFormatById(FileFormat fileType) {
    const auto entry = std::ranges::find(Entries(), fileType, &TFileFormatInfo::FileType);
    return entry != Entries().end() ? &*entry : nullptr;
}

const TFileFormatInfo* FileFormatByExtension(std::string_view extension) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    for (const TFileFormatInfo& entry : Entries())
        if (ListsExtension(entry.Extensions, extension)) return &entry;
    return nullptr;
}

int ExtensionCount(FileFormat fileType) {
    const std::string_view list = ExtensionsOf(fileType);
    // One more than the separators: BMP;DIB;RLE has two semicolons and three extensions.
    return list.empty() ? 0 : 1 + static_cast<int>(std::ranges::count(list, ';'));
}

std::string_view ExtensionAt(FileFormat fileType, int index) {
    std::string_view list = index >= 0 ? ExtensionsOf(fileType) : "";
    // Drops one extension per step, so index 1 of BMP;DIB;RLE removes BMP and returns DIB. A
    // negative index starts with an empty list and one that is too large runs out, and both return
    // an empty text.
    for (; index > 0 && !list.empty(); --index) SplitExtension(list);
    return SplitExtension(list);
}

// Compares whole items, so JP does not match JPG. The list is a copy of the view, and the caller's
// stays as it was.
bool ListsExtension(std::string_view list, std::string_view extension) {
    while (!list.empty())
        if (SameText(SplitExtension(list), extension)) return true;
    return false;
}

std::string_view SplitExtension(std::string_view& list) {
    const std::string_view first = list.substr(0, list.find(';'));
    // Removes the semicolon too. The last item has none: for RLE, 3 + 1 would go past the end, and
    // the minimum holds it at 3, leaving the list empty.
    list.remove_prefix(std::min(first.size() + 1, list.size()));
    return first;
}

}  // namespace velk
