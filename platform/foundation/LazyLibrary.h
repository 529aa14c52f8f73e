#pragma once

#include "platform/foundation/Result.h"

#include <mutex>
#include <string>

namespace platform {

// A system library opened on its first use instead of linked, so that a program that never uses
// it maps neither it nor the libraries it needs at start. Kept open until the process ends. Safe
// to use from any thread.
class LazyLibrary {
public:
    static constexpr const char* kErrorDomain = "LazyLibraryErrorDomain";
    static constexpr int kErrorCannotOpen = 1;
    static constexpr int kErrorMissingCall = 2; // for callers that need every call they bind

    // A system library by its name, found where the loader looks.
    explicit LazyLibrary(std::string fileName) : fileName_(std::move(fileName)) {}
    // One of ours, by the path of the folder that holds this library: a sanitizer's own dlopen
    // would look for a bare name on its runpath, not ours.
    static std::string besideThisLibrary(const char* fileName);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens it the first time asked; every later call gives the same answer.
    [[nodiscard]] Status open();

    // The named function of the library, once open() succeeded; nullptr when it has no such name.
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(address(name));
    }
    // Sets call to the named function; false when the library has none of that name.
    template <typename Function>
    [[nodiscard]] bool bind(Function& call, const char* name) const {
        call = function<Function>(name);
        return call != nullptr;
    }

private:
    void* address(const char* name) const;

    std::string fileName_;
    std::once_flag once_;
    void* handle_ = nullptr; // written once under once_
    std::string failure_;
};

} // namespace platform
