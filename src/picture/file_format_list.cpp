/*
 * Keeps picture classes and file extensions in two linked lists and passes changes on to TPicture.
 * Each extension entry points to its class entry, which counts the extensions that lead to it;
 * LinkClass and UnlinkClass keep that count. The pointers rely on std::list, whose elements stay
 * in place while others come and go.
 */
#include "picture/file_format_list.h"

#include <utility>

#include "picture/picture_graphic.h"
#include "platform/base/text.h"

namespace velk {
namespace {

constexpr char kRegisteredTwice[] = "试图两次注册%s.";

template <class Entry>
Entry* FindIn(std::list<Entry>& entries, auto matches) {
    const auto found = std::ranges::find_if(entries, matches);
    return found != entries.end() ? &*found : nullptr;
}

}  // namespace

void TFileFormatList::AddFormat(const FormatRegistration& format) {
    if (format.Extension.empty()) return;
    TExtensionEntry* entry = FindExtension(format.Extension);
    if (!entry) {
        entry =
            &extensionEntries_.emplace_back(TExtensionEntry{.Extension = std::string(format.Extension),
                                                            .Description = std::string(format.IndividualDescription),
                                                            .FileTypes = format.FileTypes,
                                                            .ClassEntry = &LinkClass(format)});
    } else if (!format.Replace) {
        // Nothing has been changed yet, so a refused extension leaves both lists as they were.
        RaiseGraphicError(kRegisteredTwice, format.Extension);
    } else if (entry->ClassEntry->GraphicClass != format.GraphicClass) {
        // The new class is linked before the old one is let go. With the same class on both sides
        // this branch is skipped, so the count does not grow.
        UnlinkClass(*std::exchange(entry->ClassEntry, &LinkClass(format)));
    }
    // All branches that get here have set ClassEntry. The fallback goes to the platform only; the
    // extension entry keeps its empty description.
    const std::string_view description =
        format.IndividualDescription.empty() ? entry->ClassEntry->Description : format.IndividualDescription;
    TPicture::RegisterFileFormat(format.Extension, description, format.GraphicClass);
}

void TFileFormatList::RemoveClass(std::string_view extension, TGraphicClass graphicClass) {
    std::erase_if(extensionEntries_, [&](const TExtensionEntry& entry) {
        const bool goes =
            extension.empty() ? entry.ClassEntry->GraphicClass == graphicClass : SameText(entry.Extension, extension);
        // Must follow the test above, since dropping the last extension frees the class entry that
        // the test reads.
        if (goes) UnlinkClass(*entry.ClassEntry);
        return goes;
    });
}

void TFileFormatList::Clear() {
    for (const TClassEntry& entry : classEntries_) TPicture::UnregisterGraphicClass(entry.GraphicClass);
    extensionEntries_.clear();
    classEntries_.clear();
}

TExtensionEntry* TFileFormatList::FindExtension(std::string_view extension) {
    return FindIn(extensionEntries_,
                  [&](const TExtensionEntry& entry) { return SameText(entry.Extension, extension); });
}

TClassEntry* TFileFormatList::FindClassEntry(TGraphicClass graphicClass) {
    return FindIn(classEntries_, [&](const TClassEntry& entry) { return entry.GraphicClass == graphicClass; });
}

TClassEntry& TFileFormatList::LinkClass(const FormatRegistration& format) {
    TClassEntry* entry = FindClassEntry(format.GraphicClass);
    if (!entry) entry = &classEntries_.emplace_back(TClassEntry{.GraphicClass = format.GraphicClass});
    if (!format.CommonDescription.empty()) entry->Description = format.CommonDescription;
    ++entry->Count;
    return *entry;
}

// With two extensions on one class, removing the first lowers Count to 1 and changes nothing else.
// Removing the second unregisters the class and destroys its entry, so the reference must not be
// used afterwards.
void TFileFormatList::UnlinkClass(TClassEntry& entry) {
    if (--entry.Count > 0) return;
    TPicture::UnregisterGraphicClass(entry.GraphicClass);
    classEntries_.remove_if([gone = &entry](const TClassEntry& other) { return &other == gone; });
}

}  // namespace velk
