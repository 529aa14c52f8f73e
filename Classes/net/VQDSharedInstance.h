#pragma once

#include <memory>
#include <mutex>

// The single instance of a process-wide centre: made on first use under a lock and kept to the
// end of the process (never torn down at exit, when the notification centre may be gone).
// reset() drops it for tests.
template <typename T>
class VQDSharedInstance {
public:
    template <typename Make>
    static T& instance(Make make)
    {
        std::lock_guard lock(mutex());
        auto& held = slot();
        if (!held) held = make();
        return *held;
    }
    static void reset()
    {
        std::shared_ptr<T> dropped;
        std::lock_guard lock(mutex());
        dropped.swap(slot());
    }

private:
    static std::mutex& mutex()
    {
        static auto* m = new std::mutex;
        return *m;
    }
    static std::shared_ptr<T>& slot()
    {
        static auto* s = new std::shared_ptr<T>;
        return *s;
    }
};
