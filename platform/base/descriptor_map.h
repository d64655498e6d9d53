// Descriptors kept under a key, each handed out as a new descriptor of the same open file.
#pragma once

#include <fcntl.h>

#include <map>
#include <mutex>

#include "base/descriptor.h"

namespace platform {

template <typename Key>
class DescriptorMap {
public:
    void Keep(const Key& key, Descriptor descriptor) {
        std::lock_guard lock(mutex_);
        kept_[key] = std::move(descriptor);
    }

    void Forget(const Key& key) {
        std::lock_guard lock(mutex_);
        kept_.erase(key);
    }

    // A new descriptor of the file kept under the key; none when none is kept.
    Descriptor Copy(const Key& key) const {
        std::lock_guard lock(mutex_);
        const auto found = kept_.find(key);
        if (found == kept_.end())
            return Descriptor();
        return Descriptor(fcntl(found->second.get(), F_DUPFD_CLOEXEC, 0));
    }

private:
    mutable std::mutex mutex_;
    std::map<Key, Descriptor> kept_;
};

}  // namespace platform
