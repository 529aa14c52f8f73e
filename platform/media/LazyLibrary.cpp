/*
 * Opens a shared library by file name at most once and looks up its symbols; the first attempt's
 * outcome, handle or error text, answers each later open().
 */
#include "platform/media/LazyLibrary.h"

#include <dlfcn.h>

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
    return Error("LazyLibraryErrorDomain", 1, failure_);
}

void* LazyLibrary::address(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

} // namespace platform
