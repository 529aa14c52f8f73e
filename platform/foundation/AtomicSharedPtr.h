#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace platform {

// A shared pointer read and replaced from several threads without a mutex, for a real-time
// thread that must not sleep on one. A flag is held only to copy or swap the pointer, and every
// hold ends with release order. The standard library's atomic shared pointer (GCC 12) ends a
// reader's hold relaxed, so a writer after that read is not ordered after it: a data race.
// An object whose last share is given up here is destroyed after the flag is let go.
template <typename T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> load() const {
        Hold hold(flag_);
        return value_;
    }

    void store(std::shared_ptr<T> value) { exchange(std::move(value)); }

    // Returns the value replaced.
    std::shared_ptr<T> exchange(std::shared_ptr<T> value) {
        {
            Hold hold(flag_);
            value_.swap(value);
        }
        return value;
    }

    // Puts desired in place when the value is still expected; otherwise expected becomes the
    // current value.
    bool compare_exchange_strong(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> current;
        {
            Hold hold(flag_);
            if (value_ == expected) {
                value_.swap(desired);
                return true;
            }
            current = value_;
        }
        expected = std::move(current);
        return false;
    }

private:
    class Hold {
    public:
        explicit Hold(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Hold() { flag_.clear(std::memory_order_release); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        std::atomic_flag& flag_;
    };

    mutable std::atomic_flag flag_;
    std::shared_ptr<T> value_;
};

} // namespace platform
