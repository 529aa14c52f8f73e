/*
 * Builds the message from the demangled class name, prints it to standard error and aborts; it
 * does not throw, so callers cannot catch it.
 */
#include "library/VQFoundation/VQFSubclassResponsibility.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

void raiseSubclassResponsibility(const std::type_info& objectClass, std::string_view operation) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter. If it fails, the
    // mangled name is printed instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(objectClass.name(), nullptr, nullptr, &status),
                                                          &std::free);
    const std::string className = status == 0 && demangled ? demangled.get() : objectClass.name();
    // The operation is a string_view and need not end in a null, so its length is passed along
    // with it.
    std::fprintf(stderr,
                 "*** Terminating app due to uncaught exception 'VQFSubclassResponsibility', reason: "
                 "'Must subclass %s and override the method %.*s.'\n",
                 className.c_str(), static_cast<int>(operation.size()), operation.data());
    std::fflush(stderr);
    std::abort();
}
