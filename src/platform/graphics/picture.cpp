/*
 * Keeps the process-wide list of picture formats and loads a file with the class registered for
 * its extension. Each access to the list holds the registry's lock, but creating and loading a
 * graphic happens after it is released, so a slow load does not block other threads.
 */
#include "platform/graphics/picture.h"

#include <mutex>

#include "platform/base/text.h"

namespace velk {
namespace {

struct Registry {
    std::mutex Lock;
    std::vector<TFileFormat> Formats;
};

// Made on first use, because classes register while static objects are still being constructed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Searching for the slash as well keeps a dot in a folder's name from counting: "scans.old/page"
// has no extension.
std::string_view ExtensionOf(std::string_view path) {
    const size_t dot = path.find_last_of("./");
    return dot != std::string_view::npos && path[dot] == '.' ? path.substr(dot + 1) : std::string_view();
}

}  // namespace

void TPicture::RegisterFileFormat(std::string_view extension, std::string_view description,
                                  TGraphicClass graphicClass) {
    const std::scoped_lock hold(TheRegistry().Lock);
    TheRegistry().Formats.push_back({std::string(extension), std::string(description), graphicClass});
}

// Removes the class under all its extensions at once.
void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
    const std::scoped_lock hold(TheRegistry().Lock);
    std::erase_if(TheRegistry().Formats,
                  [&](const TFileFormat& format) { return format.GraphicClass == graphicClass; });
}

// Searches from the back to find the latest registration, and returns a copy, since the list may
// change once the lock is released.
std::optional<TFileFormat> TPicture::FindFileFormat(std::string_view extension) {
    const std::scoped_lock hold(TheRegistry().Lock);
    const std::vector<TFileFormat>& formats = TheRegistry().Formats;
    const auto latest = std::find_if(formats.rbegin(), formats.rend(),
                                     [&](const TFileFormat& format) { return SameText(format.Extension, extension); });
    return latest != formats.rend() ? std::optional(*latest) : std::nullopt;
}

void TPicture::LoadFromFile(const std::string& path) {
    const std::string extension(ExtensionOf(path));
    const std::optional<TFileFormat> format = FindFileFormat(extension);
    if (!format) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    std::unique_ptr<TGraphic> graphic = format->GraphicClass();
    graphic->ColorsOnly = ColorsOnly;
    graphic->LoadFromFile(path);
    // Replaces the old graphic only now, after everything that can throw.
    graphic_ = std::move(graphic);
}

}  // namespace velk
