/*
 * Turns a typed setter into a table entry that code knowing nothing of the class can use. At
 * compile time QuilloField::make inspects the setter's argument type, records the kind, width and
 * any nested class, and wraps the setter in a function taking a generic object and a variant. At
 * run time the binder passes a converted value to that wrapper, which unpacks it and calls the
 * real setter. Kind and variant alternative must agree, because the wrapper chooses what to read
 * from the argument type alone.
 */
#pragma once

#include "QuilloCommandParser/QuilloObject.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

class QuilloDataArray;

// What a field holds, as the binder converts values for it.
enum class QuilloFieldKind {
    Boolean,
    Signed,
    Unsigned,
    Floating,
    Text,
    Number,
    Date,
    URL,
    PlainList,
    Dictionary,
    Record,
    List,
    Any,
    Unsupported,
};

// The converted value the binder hands to a field's setter.
using QuilloFieldValue =
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::optional<std::string>, QuilloNumber,
                 std::optional<platform::Date>, std::optional<platform::URL>, std::shared_ptr<QuilloObject>, QuilloJSON>;

// One entry of a class's field table. The kind and width follow from the setter's argument
// type; dictionary, plain-list and any-value fields say so explicitly. A field without a setter
// is read-only and never bound.
struct VQ_EXPORT QuilloField {
    using Setter = std::function<void(QuilloObject&, QuilloFieldValue&&)>;

    std::string name;
    QuilloFieldKind kind = QuilloFieldKind::Unsupported;
    int bits = 64;
    bool isSigned = true;
    // A function pointer rather than a descriptor, so a class can list a field of its own type
    // without asking for a descriptor that is still being built.
    const QuilloClass& (*objectClass)() = nullptr; // records and lists
    std::string typeText;                          // as an unsupported field reports it
    Setter setter;

    template <class T, class A>
    static QuilloField make(std::string name, void (T::*set)(A));
    template <class T>
    static QuilloField dictionary(std::string name, void (T::*set)(QuilloJSON));
    template <class T>
    static QuilloField any(std::string name, void (T::*set)(QuilloJSON));
    template <class T>
    static QuilloField plainList(std::string name, void (T::*set)(QuilloJSON));
    static QuilloField readOnly(std::string name, QuilloFieldKind kind);
    static QuilloField unsupported(std::string name, std::string typeText);

private:
    template <class T, class A>
    static Setter setterFor(void (T::*set)(A));
};

template <class T>
struct QuilloIsSharedPtr : std::false_type {};
template <class T>
struct QuilloIsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};

// Chooses one branch per argument type at compile time. With a uint8_t setter, 300 arrives as 44,
// the remainder after 256. The bool, integer and floating branches end in std::get, which throws
// std::bad_variant_access when no matching alternative is held.
template <class T, class A>
QuilloField::Setter QuilloField::setterFor(void (T::*set)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return [set](QuilloObject& object, QuilloFieldValue&& value) {
        // The cast is unchecked: the object must be a T or derived from it.
        T& target = static_cast<T&>(object);
        // The QuilloJSON test sends plain JSON to the last branch even if that type is itself a
        // shared pointer.
        if constexpr (QuilloIsSharedPtr<Arg>::value && !std::is_same_v<Arg, QuilloJSON>) {
            // An object of the wrong class casts to null, so the setter gets null rather than a
            // mistyped pointer; a variant holding another alternative gives null too.
            auto* held = std::get_if<std::shared_ptr<QuilloObject>>(&value);
            (target.*set)(held ? std::dynamic_pointer_cast<typename QuilloIsSharedPtr<Arg>::element>(*held) : nullptr);
        } else if constexpr (std::is_same_v<Arg, bool>) {
            (target.*set)(std::get<bool>(value));
        } else if constexpr (std::is_integral_v<Arg>) {
            // Narrowing keeps the low bits, as a fixed-width store does.
            if (auto* u = std::get_if<std::uint64_t>(&value))
                (target.*set)(static_cast<Arg>(*u));
            else
                (target.*set)(static_cast<Arg>(std::get<std::int64_t>(value)));
        } else if constexpr (std::is_floating_point_v<Arg>) {
            // For a float setter 1e39 exceeds the maximum of about 3.4e38 and becomes infinity,
            // and -1e39 negative infinity; NaN fails the isfinite test and passes through.
            double real = std::get<double>(value);
            // A double beyond a float's range becomes an infinity, not an undefined conversion.
            if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<Arg>::max())
                real = std::copysign(std::numeric_limits<double>::infinity(), real);
            (target.*set)(static_cast<Arg>(real));
        } else {
            // Another alternative, such as std::monostate, resets the field to its default, for
            // example an absent text, instead of keeping the old value.
            auto* held = std::get_if<Arg>(&value);
            (target.*set)(held ? std::move(*held) : Arg{});
        }
    };
}

template <class T, class A>
QuilloField QuilloField::make(std::string name, void (T::*set)(A)) {
    using Arg = std::remove_cvref_t<A>;
    QuilloField field;
    field.name = std::move(name);
    field.setter = setterFor(set);
    // bool must be tested before the integers, because std::is_integral_v is true for it too.
    if constexpr (std::is_same_v<Arg, bool>) {
        field.kind = QuilloFieldKind::Boolean;
    } else if constexpr (std::is_integral_v<Arg>) {
        field.kind = std::is_signed_v<Arg> ? QuilloFieldKind::Signed : QuilloFieldKind::Unsigned;
        field.bits = static_cast<int>(sizeof(Arg) * 8);
        field.isSigned = std::is_signed_v<Arg>;
    } else if constexpr (std::is_floating_point_v<Arg>) {
        field.kind = QuilloFieldKind::Floating;
        field.bits = static_cast<int>(sizeof(Arg) * 8);
    } else if constexpr (std::is_same_v<Arg, std::optional<std::string>>) {
        field.kind = QuilloFieldKind::Text;
    } else if constexpr (std::is_same_v<Arg, QuilloNumber>) {
        field.kind = QuilloFieldKind::Number;
    } else if constexpr (std::is_same_v<Arg, std::optional<platform::Date>>) {
        field.kind = QuilloFieldKind::Date;
    } else if constexpr (std::is_same_v<Arg, std::optional<platform::URL>>) {
        field.kind = QuilloFieldKind::URL;
    } else if constexpr (QuilloIsSharedPtr<Arg>::value) {
        using Element = typename QuilloIsSharedPtr<Arg>::element;
        // Element must be a complete type here, while QuilloDataArray may stay forward-declared.
        field.kind = std::is_base_of_v<QuilloDataArray, Element> ? QuilloFieldKind::List : QuilloFieldKind::Record;
        field.objectClass = &Element::classDescriptor;
    } else {
        static_assert(sizeof(Arg) == 0, "field type the binder cannot fill");
    }
    return field;
}

// Uses the same wrapper as any and plainList; only the kind differs, which the shared argument
// type QuilloJSON could not tell apart.
template <class T>
QuilloField QuilloField::dictionary(std::string name, void (T::*set)(QuilloJSON)) {
    QuilloField field;
    field.name = std::move(name);
    field.kind = QuilloFieldKind::Dictionary;
    field.setter = setterFor(set);
    return field;
}

template <class T>
QuilloField QuilloField::any(std::string name, void (T::*set)(QuilloJSON)) {
    QuilloField field;
    field.name = std::move(name);
    field.kind = QuilloFieldKind::Any;
    field.setter = setterFor(set);
    return field;
}

template <class T>
QuilloField QuilloField::plainList(std::string name, void (T::*set)(QuilloJSON)) {
    QuilloField field;
    field.name = std::move(name);
    field.kind = QuilloFieldKind::PlainList;
    field.setter = setterFor(set);
    return field;
}

// The setter stays empty, and calling an empty std::function throws std::bad_function_call, so
// test it before the call.
inline QuilloField QuilloField::readOnly(std::string name, QuilloFieldKind kind) {
    QuilloField field;
    field.name = std::move(name);
    field.kind = kind;
    return field;
}

inline QuilloField QuilloField::unsupported(std::string name, std::string typeText) {
    QuilloField field;
    field.name = std::move(name);
    field.kind = QuilloFieldKind::Unsupported;
    field.typeText = std::move(typeText);
    // A setter that does nothing keeps the entry from counting as read-only while leaving the
    // object untouched.
    field.setter = [](QuilloObject&, QuilloFieldValue&&) {};
    return field;
}
