#pragma once

#include <list>
#include <string>

#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

struct TFileFormatInfo {
    FileFormat FileType = FileFormat::Unknown;
    std::string FullName;
    // In upper case, without dots, separated by semicolons.
    std::string Extensions;
    // TImageIO deals with the format itself, if at all, and never calls the procedures below.
    bool InternalFormat = false;
    void (*ReadProc)(TStream&, TImageContainer&, TImageParams&, bool preview, TProgressRecord&) = nullptr;
    void (*WriteProc)(TStream&, TImageContainer&, TImageParams&, TProgressRecord&) = nullptr;
    // Offered the content that the sniffer's own tests do not know.
    bool (*TryProc)(TStream&, FileFormat) = nullptr;
};

// Built at start-up and not changed afterwards, so it is read without a lock.
const std::list<TFileFormatInfo>& FormatRegistry();
void BuildFormatRegistry();
void FreeFormatRegistry();
void AddFileFormat(TFileFormatInfo entry);

// Null when there is no such entry. The extension may be in any case, and have one leading dot.
const TFileFormatInfo* FileFormatById(FileFormat fileType);
const TFileFormatInfo* FileFormatByExtension(std::string_view extension);

// The format that TImageIO saves a file of this extension in, itself: Unknown when it leaves the name to the
// registry's other entries.
FileFormat SavedFormatByExtension(std::string_view extension);
bool IsSavedInternally(FileFormat fileType);

int ExtensionCount(FileFormat fileType);
std::string_view ExtensionAt(FileFormat fileType, int index);
// The list is separated by semicolons, and case does not matter.
bool ListsExtension(std::string_view list, std::string_view extension);
// Takes the first extension off a list.
std::string_view SplitExtension(std::string_view& list);

}  // namespace velk
