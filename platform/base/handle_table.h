// Tables of handle values for the layer's objects. Every table draws its values from one
// process-wide sequence, so a handle of one kind is never valid as a handle of another.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <windows.h>

namespace platform {

HANDLE NewHandleValue();
// Makes the values that follow start at `base`, far from those of other processes.
void StartHandleValuesAt(ULONG_PTR base);

template <typename Object>
class HandleTable {
public:
    HANDLE Add(std::shared_ptr<Object> object) {
        const HANDLE handle = NewHandleValue();
        std::lock_guard lock(mutex_);
        objects_[handle] = std::move(object);
        return handle;
    }

    std::shared_ptr<Object> Find(HANDLE handle) const {
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : found->second;
    }

    std::shared_ptr<Object> Remove(HANDLE handle) {
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(handle);
        if (found == objects_.end())
            return nullptr;
        auto object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

    std::vector<std::shared_ptr<Object>> RemoveAll() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<Object>> removed;
        for (auto& [handle, object] : objects_)
            removed.push_back(std::move(object));
        objects_.clear();
        return removed;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<HANDLE, std::shared_ptr<Object>> objects_;
};

}  // namespace platform
