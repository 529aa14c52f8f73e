#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Values that extensions keep on a platform object, by key (the platform's associated
// objects). Null when never set; setting null removes the key. Not thread-safe: the owning
// object's thread rules apply.
class AttachedValues {
public:
    const Value& attachedValue(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? Value::null() : it->second;
    }

    void setAttachedValue(std::string_view key, Value value) {
        if (value.isNull()) {
            auto it = values_.find(key);
            if (it != values_.end()) values_.erase(it);
            return;
        }
        values_.insert_or_assign(std::string(key), std::move(value));
    }

private:
    Dictionary values_;
};

} // namespace platform
