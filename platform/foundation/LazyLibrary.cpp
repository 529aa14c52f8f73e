/*
 * Opens a shared library on first demand and finds its functions by name; the first attempt's
 * handle or error text is kept and answers each later open, so a failed one is not retried.
 */
#include "platform/foundation/LazyLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform {

Status LazyLibrary::open() {
    std::call_once(once_, [this] {
        handle_ = ::dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            failure_ = why ? why : "cannot open " + fileName_;
        }
    });
    if (handle_) return Status::success();
    return Error(kErrorDomain, kErrorCannotOpen, failure_);
}

std::string LazyLibrary::besideThisLibrary(const char* fileName) {
    // dladdr maps this function's own address to the file it was loaded from; if that fails, the
    // bare name is returned.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LazyLibrary::besideThisLibrary), &info) == 0 || !info.dli_fname) return fileName;
    return (std::filesystem::path(info.dli_fname).parent_path() / fileName).string();
}

void* LazyLibrary::address(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

} // namespace platform
