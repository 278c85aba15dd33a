#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/graphic.h"

namespace velk {

// A class of graphics as a value: the function that makes an empty one, as in NewGraphic<TBitmap>.
using TGraphicClass = std::unique_ptr<TGraphic> (*)();

template <std::derived_from<TGraphic> Graphic>
std::unique_ptr<TGraphic> NewGraphic() {
    return std::make_unique<Graphic>();
}

struct TFileFormat {
    std::string Extension;  // Without the dot.
    std::string Description;
    TGraphicClass GraphicClass;
};

// Holds a graphic of whichever class is registered for a file's extension.
class TPicture {
public:
    // The registry is process-wide and may outlive the library that holds a class's code, so that library has to
    // unregister the class before it is unloaded. Extensions match in any case, and the latest registration wins.
    static void RegisterFileFormat(std::string_view extension, std::string_view description,
                                   TGraphicClass graphicClass);
    static void UnregisterGraphicClass(TGraphicClass graphicClass);
    static std::optional<TFileFormat> FindFileFormat(std::string_view extension);

    // Throws EInvalidGraphic for an unknown extension. A failure leaves the graphic that was held before.
    void LoadFromFile(const std::string& path);

    // Null until a load has succeeded.
    TGraphic* Graphic() { return graphic_.get(); }

    // Handed to each graphic before it loads.
    bool ColorsOnly = false;

private:
    std::unique_ptr<TGraphic> graphic_;
};

// Keeps a class registered for as long as it lives; at namespace scope, that is while its library is loaded.
class FileFormatRegistration {
public:
    FileFormatRegistration(std::string_view extension, std::string_view description, TGraphicClass graphicClass)
        : graphicClass_(graphicClass) {
        TPicture::RegisterFileFormat(extension, description, graphicClass);
    }
    FileFormatRegistration(const FileFormatRegistration&) = delete;
    FileFormatRegistration& operator=(const FileFormatRegistration&) = delete;
    ~FileFormatRegistration() { TPicture::UnregisterGraphicClass(graphicClass_); }

private:
    TGraphicClass graphicClass_;
};

}  // namespace velk
