#pragma once

#include <string_view>
#include <typeinfo>

// Ends the program with the exception "VQFSubclassResponsibility" and the reason
// "Must subclass <class> and override the method <operation>.". Abstract members call it.
[[noreturn]] void raiseSubclassResponsibility(const std::type_info& objectClass, std::string_view operation);

// Names the object's dynamic class: call it as raiseSubclassResponsibility(*this, __func__).
template <typename T>
[[noreturn]] void raiseSubclassResponsibility(const T& object, std::string_view operation) {
    raiseSubclassResponsibility(typeid(object), operation);
}
