/*
 * Maps handle numbers to shared pixel sections, with one mutex guarding both the map and the
 * counter. A lookup returns its own shared pointer, so pixels once found stay alive when another
 * thread deletes the handle.
 */
#include "platform/graphics/bitmap_handles.h"

#include <mutex>
#include <unordered_map>

namespace velk {
namespace {

struct HandleTable {
    std::mutex Lock;
    std::unordered_map<VelkBitmapHandle, std::shared_ptr<DibSection>> Sections;
    // Numbers come round again only after 2^32 handles, so a stale one stays stale.
    VelkBitmapHandle Last = 0;
} table;

}  // namespace

VelkBitmapHandle CreateHandle(std::shared_ptr<DibSection> section) {
    const std::scoped_lock hold(table.Lock);
    // Passes over 0, which stands for no handle, and after a wrap any number still in the table.
    do {
        ++table.Last;
    } while (table.Last == 0 || table.Sections.contains(table.Last));
    table.Sections.emplace(table.Last, std::move(section));
    return table.Last;
}

std::shared_ptr<DibSection> FindHandle(VelkBitmapHandle handle) {
    const std::scoped_lock hold(table.Lock);
    const auto found = table.Sections.find(handle);
    return found != table.Sections.end() ? found->second : nullptr;
}

void DeleteHandle(VelkBitmapHandle handle) {
    const std::scoped_lock hold(table.Lock);
    table.Sections.erase(handle);
}

}  // namespace velk
