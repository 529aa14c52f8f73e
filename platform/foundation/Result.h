/*
 * Carries either a value or an error back to the caller, who must test for success before reading
 * one or the other. Reading the wrong side trips an assertion in debug builds.
 */
#pragma once

#include "platform/foundation/Error.h"

#include <cassert>
#include <utility>
#include <variant>

namespace platform {

// The outcome of a fallible call: a value or an error.
template <typename T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function can return a plain value or an Error directly.
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    // On a temporary or moved result the value can be moved out instead of copied.
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    // Copies the held value, so T must be copyable here.
    T valueOr(T fallback) const { return ok() ? std::get<0>(state_) : std::move(fallback); }

private:
    std::variant<T, Error> state_;
};

// Success or an error, for calls that produce nothing.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)), failed_(true) {}
    static Status success() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(failed_);
        return error_;
    }

private:
    Error error_;
    // Decides the outcome alone, since error_ also exists, default-constructed, on success.
    bool failed_ = false;
};

} // namespace platform
