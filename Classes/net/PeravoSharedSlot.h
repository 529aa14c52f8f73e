#pragma once

#include <memory>
#include <mutex>

// The one process-wide object of type T: shared() makes it on first use; set() and reset()
// replace or drop it (a subsystem installing itself, a test starting afresh).
template <typename T>
class PeravoSharedSlot {
public:
    static std::shared_ptr<T> shared() {
        std::lock_guard lock(mutex_);
        if (!object_) object_ = std::make_shared<T>();
        return object_;
    }
    static std::shared_ptr<T> current() {
        std::lock_guard lock(mutex_);
        return object_;
    }
    static void set(std::shared_ptr<T> object) {
        std::lock_guard lock(mutex_);
        object_ = std::move(object);
    }
    static void reset() { set(nullptr); }

private:
    static inline std::mutex mutex_;
    static inline std::shared_ptr<T> object_;
};
