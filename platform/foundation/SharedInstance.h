#pragma once

#include "platform/foundation/ResetRegistry.h"

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// The one process-wide object of type T, the single pattern for singletons. get() makes it on
// first use; set() installs another (a subsystem installing itself); reset() drops it, and the
// test environment resets it for every test. The slot is never destroyed, so the object is
// never torn down at exit, when threads may still use it; an object that is replaced or reset
// is destroyed once, outside the lock, so its destructor may use other singletons.
template <typename T>
class SharedInstance {
public:
    template <typename Make>
    static std::shared_ptr<T> get(Make make) {
        Slot& s = slot();
        std::lock_guard lock(s.mutex);
        if (!s.object) s.object = make();
        return s.object;
    }
    static std::shared_ptr<T> get() {
        return get([] { return std::make_shared<T>(); });
    }
    static std::shared_ptr<T> current() {
        Slot& s = slot();
        std::lock_guard lock(s.mutex);
        return s.object;
    }
    static void set(std::shared_ptr<T> object) {
        Slot& s = slot();
        {
            std::lock_guard lock(s.mutex);
            object = std::exchange(s.object, std::move(object));
        }
        // The previous object, if this held the last reference, goes here.
    }
    static void reset() { set(nullptr); }

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<T> object;
    };
    static Slot& slot() {
        static auto* s = new Slot;
        // A class with its own resetForTesting() (one that stops work first) registers that.
        [[maybe_unused]] static const bool registered = [] {
            if constexpr (requires { T::resetForTesting(); })
                return ResetRegistry::add(&T::resetForTesting);
            else
                return ResetRegistry::add(&SharedInstance::reset);
        }();
        return *s;
    }
};

} // namespace platform
