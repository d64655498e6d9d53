#include "gdi_application/gdi_objects.h"

#include <mutex>
#include <unordered_map>

#include "base/handle_table.h"

namespace platform::gdi {
namespace {

struct Entry {
    GdiObject object;
    bool stock;
};

struct ObjectTable {
    std::mutex mutex;
    std::unordered_map<HGDIOBJ, Entry> entries;
};

ObjectTable& Objects() {
    static ObjectTable table;
    return table;
}

HGDIOBJ Enter(HANDLE handle, GdiObject object, bool stock) {
    ObjectTable& table = Objects();
    std::lock_guard lock(table.mutex);
    table.entries.insert_or_assign(handle, Entry{std::move(object), stock});
    return handle;
}

}  // namespace

HGDIOBJ AddGdiObject(GdiObject object) {
    return Enter(NewHandleValue(), std::move(object), false);
}

HGDIOBJ AddGdiObjectAs(HANDLE handle, GdiObject object) {
    return Enter(handle, std::move(object), false);
}

HGDIOBJ AddStockObject(GdiObject object) {
    return Enter(NewHandleValue(), std::move(object), true);
}

std::optional<GdiObject> FindGdiObject(HGDIOBJ handle) {
    ObjectTable& table = Objects();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(handle);
    if (found == table.entries.end())
        return std::nullopt;
    return found->second.object;
}

bool RemoveGdiObject(HGDIOBJ handle) {
    ObjectTable& table = Objects();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(handle);
    if (found == table.entries.end())
        return false;
    if (!found->second.stock)
        table.entries.erase(found);
    return true;
}

bool IsStockObject(HGDIOBJ handle) {
    ObjectTable& table = Objects();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(handle);
    return found != table.entries.end() && found->second.stock;
}

}  // namespace platform::gdi
