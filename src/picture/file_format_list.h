#pragma once

#include <list>

#include "platform/graphics/picture.h"

namespace velk {

struct TClassEntry {
    TGraphicClass GraphicClass;
    std::string Description;
    int Count = 0;  // Of the extensions that lead here.
};

struct TExtensionEntry {
    std::string Extension;  // Without the dot.
    std::string Description;
    uint8_t FileTypes;
    TClassEntry* ClassEntry;
};

struct FormatRegistration {
    std::string_view Extension;
    TGraphicClass GraphicClass;
    std::string_view CommonDescription;  // Of the class; empty keeps the one that it has.
    std::string_view IndividualDescription;
    uint8_t FileTypes = 0;
    bool Replace = false;
};

// Picture classes and their extensions, mirrored in the platform's registry for as long as the list holds them.
class TFileFormatList {
public:
    TFileFormatList() = default;
    TFileFormatList(const TFileFormatList&) = delete;
    TFileFormatList& operator=(const TFileFormatList&) = delete;
    ~TFileFormatList() { Clear(); }

    // Throws EInvalidGraphic for an extension that is taken, unless it is to be replaced.
    void AddFormat(const FormatRegistration& format);
    // Removes one extension, whatever its class; without an extension, the class and all that lead to it.
    void RemoveClass(std::string_view extension, TGraphicClass graphicClass);
    void Clear();

    // Null when there is none. Extensions match in any case.
    TExtensionEntry* FindExtension(std::string_view extension);
    TClassEntry* FindClassEntry(TGraphicClass graphicClass);

private:
    TClassEntry& LinkClass(const FormatRegistration& format);
    void UnlinkClass(TClassEntry& entry);

    std::list<TClassEntry> classEntries_;
    std::list<TExtensionEntry> extensionEntries_;
};

}  // namespace velk
