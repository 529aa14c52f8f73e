/*
 * Turns parsed JSON trees into model objects by way of their classes' field tables.
 * objectWithClass makes an instance and hands a dictionary to bindJSONDictionary, which maps keys
 * to property names and passes the values to bindValue. That converts a value by the field's kind
 * and, for nested records and lists, calls back into objectWithClass and objectFromJSONArray.
 * Nothing is kept between calls; the lazy-load mode travels down the recursion as an argument.
 * Nested values are passed as pointers that share ownership of the whole tree, so a field or
 * deferred list can hold on to one.
 */
#include "VQQuillo/VQResponseParser.h"

#include "QuilloCommandParser/QuilloData.h"
#include "QuilloCommandParser/QuilloDataEnum.h"
#include "VQQuillo/VQDateFormatter.h"
#include "VQQuillo/VQLog.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/system/Calendar.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A value inside a bound tree, kept alive by the tree's root.
QuilloJSON inside(const QuilloJSON& owner, const platform::Value& value) { return QuilloJSON(owner, &value); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

std::string removing(std::string text, char c) {
    std::erase(text, c);
    return text;
}

// The boolean reading of a text: after white space, a sign and zeros, Y, T or a digit 1 to 9.
bool textBool(const std::string& text) {
    // "  -007" is true by its 7 and "yes" by its first letter; "on", "000" and an empty text are
    // false.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i == text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// A number read as a signed integer; non-finite and out-of-range reals read as 0.
std::int64_t signedOf(const QuilloNumber& number) {
    if (!number) return 0;
    if (number->isReal()) {
        double real = number->doubleValue();
        // The test must come before the cast, since casting a double outside the target range is
        // undefined behaviour. The upper bound, 2^63, is itself excluded because the largest
        // signed value is one less. Inside the range the fraction is cut off, so -2.9 gives -2.
        if (!std::isfinite(real) || real < -9223372036854775808.0 || real >= 9223372036854775808.0) return 0;
        return static_cast<std::int64_t>(real);
    }
    return number->integerValue();
}

// Covers the upper half of the unsigned range, which the signed reading would turn into 0. The
// text "9223372036854775808" is too large for the integer reader, arrives as a real and is cast
// directly here. Other values go through signedOf, so a negative one wraps modulo 2^64.
std::uint64_t unsignedOf(const QuilloNumber& number) {
    if (number && number->isReal()) {
        double real = number->doubleValue();
        if (std::isfinite(real) && real >= 9223372036854775808.0 && real < 18446744073709551616.0)
            return static_cast<std::uint64_t>(real);
    }
    return static_cast<std::uint64_t>(signedOf(number));
}

double doubleOf(const QuilloNumber& number) { return number ? number->doubleValue() : 0.0; }

// List-binds an element tree's children onto the list a field now holds.
void bindChildren(const QuilloJSON& child, QuilloObject& target, const std::string& name, QuilloObject& stored, unsigned mode) {
    // The child element was first bound as a dictionary, which made the list object and its own
    // properties; its elements come from "__children" and are added here. A record field fails the
    // cast and is left as it was bound.
    auto* list = dynamic_cast<QuilloDataArray*>(&stored);
    const platform::Value& children = (*child)["__children"];
    if (!list || !children.isArray()) return;
    auto bound =
        VQResponseParser::objectFromJSONArray(inside(child, children), &target.quilloClass(), list->quilloClass(), name, mode);
    if (auto result = std::dynamic_pointer_cast<QuilloDataArray>(bound))
        list->setArray(*result->array()); // a deferred result resolves here
}

// Two keys can map to one property: "trackID" and "track_id" both give trackID, and as 'I' sorts
// before '_', the value of "track_id" is bound last.
void bindKeys(const QuilloJSON& dictionary, QuilloObject& object, unsigned mode, bool skipElementKeys) {
    for (const auto& [key, value] : dictionary->dictionary()) { // std::map: ascending character codes
        if (skipElementKeys && (key == "__name" || key == "__children")) continue;
        VQResponseParser::bindValue(inside(dictionary, value), object, VQResponseParser::propertyNameFromJSONKey(key), mode);
    }
}

} // namespace

// Builds the name in steps whose order matters: first letter, one leading underscore, joining of
// the parts, then the reserved names. "Track_id" becomes "track_id" and then "trackID";
// "new_songs" becomes "newSongs" and then "nnewSongs".
std::string VQResponseParser::propertyNameFromJSONKey(const std::string& key) {
    std::string name = key;
    // Lowered only when a lower-case letter follows, so "Title" gives "title" while "URL" keeps
    // its capitals.
    if (name.size() >= 2 && isLower(name[1])) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    if (name.find('_') != std::string::npos) {
        std::string rebuilt;
        std::size_t start = 0;
        bool first = true;
        while (true) {
            std::size_t end = name.find('_', start);
            std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (first) {
                rebuilt = part;
                first = false;
            } else if (part == "id") {
                // Only a part after the first is treated this way: "id_tag" gives "idTag". Empty
                // parts from doubled underscores add nothing.
                rebuilt += "ID";
            } else if (!part.empty()) {
                if (isLower(part[0])) part[0] = static_cast<char>(part[0] - 'a' + 'A');
                rebuilt += part;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        name = rebuilt;
    }
    // These names are changed after joining, so the field tables must list the changed form: "for"
    // is looked up as "ffor".
    if (name == "description")
        name = "_description";
    else if (name == "for")
        name = "ffor";
    else if (name.starts_with("new"))
        name = "n" + name;
    // A C++ identifier cannot begin with a digit: "3d" becomes "n3d", and so does "_3d", whose
    // underscore is gone by now.
    if (!name.empty() && isDigit(name[0])) name = "n" + name;
    return name;
}

// Strips the quoting from both ends of an encoded object type: @"Foo" gives Foo. A text made only
// of those characters gives an empty name.
std::string VQResponseParser::classNameForPropertyType(const std::string& typeText) {
    std::size_t first = typeText.find_first_not_of("@\"");
    if (first == std::string::npos) return {};
    std::size_t last = typeText.find_last_not_of("@\"");
    return typeText.substr(first, last - first + 1);
}

QuilloElementClass VQResponseParser::arrayObjectClassForClass(const QuilloClass& listClass) {
    QuilloElementClass element = listClass.childClass();
    if (element.kind == QuilloElementClass::Kind::None) VQAssert(false, "array child class not set %s", listClass.name().c_str());
    return element;
}

// Checks the characters, not the form: "1-2" and an empty text pass, while "1e5" does not. The
// caller settles what a passing text is worth.
bool VQResponseParser::isNumber(const std::string& text) {
    for (char c : text)
        if (!isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

std::optional<std::string> VQResponseParser::stringValueFromValue(const platform::Value& value) {
    switch (value.type()) {
    case platform::Value::Type::String: return value.string();
    case platform::Value::Type::Bool: return std::string(value.boolValue() ? "1" : "0");
    case platform::Value::Type::Integer: return std::to_string(value.integerValue());
    case platform::Value::Type::Real: {
        char text[40];
        // Writes the shortest digits that read back as the same double, so 0.1 gives "0.1" and 2.0
        // gives "2". That needs at most 24 characters, so the buffer cannot run out; no terminator
        // is written, hence the end pointer.
        auto [end, ignored] = std::to_chars(text, text + sizeof text, value.doubleValue());
        return std::string(text, end);
    }
    case platform::Value::Type::Null: return std::nullopt;
    case platform::Value::Type::Dictionary: {
        auto written = platform::JSONSerialization::dataWithJSONObject(value);
        if (!written.ok()) {
            VQAssert(false, "error serializing JSON");
            return std::nullopt;
        }
        return std::string(written->begin(), written->end());
    }
    default: VQAssert(false, "unsupported string value: %s", value.description().c_str()); return std::nullopt;
    }
}

// For text, an enumeration declared for the property is tried before any numeric reading, so even
// "12" is looked up as an enumeration key there. With a null class that step is skipped.
QuilloNumber VQResponseParser::numberValueFromValue(const platform::Value& value, const QuilloClass* cls,
                                                    const std::string& propertyName) {
    if (value.isNumber()) return value;
    if (value.isNull()) return std::nullopt;
    if (!value.isString()) {
        VQAssert(false, "unsupported number value: %s", value.description().c_str());
        return std::nullopt;
    }
    const std::string& text = value.string();
    if (const QuilloDataEnum* enumeration = cls ? cls->enumDescriptorForSelector(propertyName) : nullptr) {
        // Enumeration keys are looked up without these four separators: "Hip Hop/Rap" is sought as
        // "HipHopRap".
        std::string key = removing(removing(removing(removing(text, '/'), '.'), ' '), '_');
        return platform::Value(enumeration->value(key));
    }
    if (isNumber(text)) {
        // Whole numbers stay exact 64-bit integers; other numbers are read as doubles.
        std::string_view digits = text;
        // std::from_chars takes a minus sign but not a plus, so "+5" would fail without this.
        if (digits.starts_with('+')) digits.remove_prefix(1);
        std::int64_t integer = 0;
        auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), integer);
        // The whole text must be consumed: "1.5" stops at the point and falls through to strtod,
        // as does an integer too large for 64 bits.
        if (!digits.empty() && status == std::errc() && end == digits.data() + digits.size()) return platform::Value(integer);
        return platform::Value(std::strtod(text.c_str(), nullptr)); // longest leading number, 0 when none
    }
    if (text == "+oo") return platform::Value(std::numeric_limits<double>::infinity());
    if (text == "-oo") return platform::Value(-std::numeric_limits<double>::infinity());
    VQAssert(false, "value is not a number");
    return std::nullopt;
}

// Numbers are taken as seconds since 1970. Text that no format matches gives no date, which clears
// the field in bindValue.
std::optional<platform::Date> VQResponseParser::dateValueFromValue(const platform::Value& value) {
    if (value.isNull()) return std::nullopt;
    if (value.isNumber()) return platform::Date::fromTimeIntervalSince1970(value.doubleValue());
    if (!value.isString()) {
        VQAssert(false, "unsupported date value: %s", value.description().c_str());
        return std::nullopt;
    }
    const std::string& text = value.string();
    // The first formatter that accepts the text decides, so the order settles any text that more
    // than one could read.
    for (const auto& formatter :
         {VQDateFormatter::vqf_ISOFormatter(), VQDateFormatter::vqf_quilloStringDateFormatter(),
          VQDateFormatter::vqf_ISO8601DateFormatterWithLocale(), VQDateFormatter::vqf_enUSPOSIXFormatter()}) {
        if (auto date = formatter->dateFromString(text)) return date;
    }
    // A year alone; more than four digits is no year the calendar takes.
    bool digitsOnly = !text.empty() && text.size() <= 4;
    for (char c : text) digitsOnly = digitsOnly && isDigit(c);
    if (digitsOnly) {
        platform::Calendar::Components start;
        // At most four digits get here, so std::stoi can neither throw nor overflow.
        start.year = std::stoi(text);
        return platform::Calendar().date(start);
    }
    VQAssert(false, "unsupported date format: %s", text.c_str());
    return std::nullopt;
}

std::optional<platform::URL> VQResponseParser::URLValueFromValue(const platform::Value& value) {
    if (value.isNull()) return std::nullopt;
    if (!value.isString()) {
        VQAssert(false, "unsupported URL value: %s", value.description().c_str());
        return std::nullopt;
    }
    if (auto url = platform::URL::URLWithString(value.string())) return url;
    // Second try for text refused as it stands, with spaces turned into plus signs: "a b" becomes
    // "a+b". If that is refused too, the result is empty without an assertion.
    std::string plus = value.string();
    std::replace(plus.begin(), plus.end(), ' ', '+');
    return platform::URL::URLWithString(plus);
}

// A string goes to the class's own text constructor, a dictionary to a new instance that is then
// bound. Null JSON quietly gives a null object; other input that yields no object is asserted and
// also returns null, so callers must test the result.
std::shared_ptr<QuilloObject> VQResponseParser::objectWithClass(const QuilloClass& cls, const QuilloJSON& json, unsigned mode) {
    std::shared_ptr<QuilloObject> object;
    if (json && json->isString()) {
        object = cls.instanceFromString(json->string());
    } else if (json && json->isDictionary()) {
        object = cls.makeInstance();
        if (object) {
            if (auto key = cls.commandKey()) {
                if (auto* record = dynamic_cast<QuilloData*>(object.get())) {
                    const platform::Value& kind = (*json)[*key];
                    // Set before the keys are bound, so the kind is already there when the field
                    // setters run. An absent key gives a null pointer, a key present with a JSON
                    // null gives a pointer to that null.
                    record->setSubCommandKind(json->contains(*key) ? inside(json, kind) : nullptr);
                }
            }
            bindJSONDictionary(json, *object, mode);
        }
    }
    if (!object && json && !json->isNull()) VQAssert(false, "unable to create class from JSON object");
    return object;
}

// Binds in three passes: the dictionary's own keys, the elements under "__children", then the keys
// of the forwarded dictionary. A later pass can set a property again, so a forwarded value is
// written over a direct one of the same name.
void VQResponseParser::bindJSONDictionary(const QuilloJSON& dictionary, QuilloObject& object, unsigned mode) {
    if (!dictionary || !dictionary->isDictionary()) return;
    bindKeys(dictionary, object, mode, true);
    const platform::Value& children = (*dictionary)["__children"];
    if (children.isArray()) {
        for (const platform::Value& child : children.array()) {
            if (!child.isDictionary()) continue;
            auto childJSON = inside(dictionary, child);
            // The child's "__name" picks the property: an element named "track_list" goes to
            // trackList. Without a name the text is empty and bindValue ignores the child.
            std::string name = propertyNameFromJSONKey((*childJSON)["__name"].stringValue().value_or(""));
            auto stored = bindValue(childJSON, object, name, mode);
            // Only fields whose kind yields a model object have something to fill; scalars and
            // ignored names return nothing or another alternative.
            if (auto* held = stored ? std::get_if<std::shared_ptr<QuilloObject>>(&*stored) : nullptr; held && *held)
                bindChildren(childJSON, object, name, **held, mode);
        }
    }
    QuilloJSON raw = dictionary;
    if (auto forward = object.quilloClass().forwardField()) {
        const platform::Value& forwarded = (*dictionary)[*forward];
        if (forwarded.isDictionary()) {
            raw = inside(dictionary, forwarded);
            bindKeys(raw, object, mode, false);
        }
    }
    // The raw dictionary kept on the record is the forwarded one when there is one, otherwise the
    // outer one. Keys without a field can still be read from it.
    if (auto* record = dynamic_cast<QuilloData*>(&object)) record->set_dictionary(raw);
}

// Converts one value to the field's kind and stores it. The stored value is returned for the kinds
// that break out of the switch; boolean and plain numeric fields return nothing even on success,
// so an empty result does not mean failure.
std::optional<QuilloFieldValue> VQResponseParser::bindValue(const QuilloJSON& json, QuilloObject& object, const std::string& name,
                                                            unsigned mode) {
    const QuilloClass& cls = object.quilloClass();
    if (name.empty() || !json || cls.ignoreJSONData() || (name == "nativeData" && cls.ignoreNativeData())) return std::nullopt;
    const QuilloField* field = cls.fieldNamed(name);
    if (!field) return std::nullopt; // reachable through the raw dictionary only
    if (!field->setter) {
        VQAssert(false, "unsupported selector");
        return std::nullopt;
    }
    const platform::Value& v = *json;
    QuilloFieldValue stored;
    switch (field->kind) {
    case QuilloFieldKind::Boolean:
        if (v.isNumber())
            stored = v.boolValue();
        else if (v.isString())
            stored = textBool(v.string());
        else if (v.isNull())
            stored = false;
        else {
            // Unlike the numeric kinds, which store 0 for a value they cannot read, an array or
            // object here returns before the setter and leaves the field unchanged.
            VQAssert(false, "invalid property value: %s", v.description().c_str());
            return std::nullopt;
        }
        field->setter(object, std::move(stored));
        return std::nullopt;
    case QuilloFieldKind::Signed: field->setter(object, signedOf(numberValueFromValue(v, &cls, name))); return std::nullopt;
    case QuilloFieldKind::Unsigned: field->setter(object, unsignedOf(numberValueFromValue(v, &cls, name))); return std::nullopt;
    case QuilloFieldKind::Floating: field->setter(object, doubleOf(numberValueFromValue(v, &cls, name))); return std::nullopt;
    case QuilloFieldKind::Text: stored = stringValueFromValue(v); break;
    case QuilloFieldKind::Number: stored = numberValueFromValue(v, &cls, name); break;
    case QuilloFieldKind::Date: stored = dateValueFromValue(v); break;
    case QuilloFieldKind::URL: stored = URLValueFromValue(v); break;
    case QuilloFieldKind::PlainList: stored = v.isArray() ? json : QuilloJSON(); break;
    case QuilloFieldKind::Dictionary:
        // Only an object belongs in a dictionary field; anything else clears it.
        stored = v.isDictionary() ? json : QuilloJSON();
        break;
    case QuilloFieldKind::Any: stored = json; break;
    case QuilloFieldKind::Record:
    case QuilloFieldKind::List: {
        const QuilloClass& fieldClass = field->objectClass();
        // An array fits only a list field; in a record field it stores null. A list field given an
        // object or string is made through objectWithClass, which is how an element tree's list
        // comes into being before its children are added. The owning class goes along so that
        // numeric items can find the property's enumeration.
        if (v.isArray())
            stored = field->kind == QuilloFieldKind::List ? objectFromJSONArray(json, &cls, fieldClass, name, mode) : nullptr;
        else
            stored = objectWithClass(fieldClass, json, mode);
        break;
    }
    case QuilloFieldKind::Unsupported: VQAssert(false, "invalid property type: %s", field->typeText.c_str()); return std::nullopt;
    }
    // Copied before the move. For a record or list the copy points to the same object, which lets
    // bindChildren fill it after the setter has run.
    QuilloFieldValue result = stored;
    field->setter(object, std::move(stored));
    return result;
}

std::shared_ptr<QuilloObject> VQResponseParser::objectFromJSONArray(const QuilloJSON& array, const QuilloClass* parentClass,
                                                                    const QuilloClass& listClass, const std::string& name,
                                                                    unsigned mode) {
    if (!array || !array->isArray()) return nullptr;
    unsigned elementMode = mode;
    // Mode 1 binds this list now and passes 2 to its elements, whose own lists are then deferred.
    // Mode 0 passes 0 all the way down.
    if (mode == 1) {
        elementMode = 2;
    } else if (mode == 2 && listClass.isList()) {
        auto deferred = std::dynamic_pointer_cast<QuilloDataArray>(listClass.makeInstance());
        if (!deferred) return nullptr;
        // The deferred list needs the parent class and property name later, for the same
        // enumeration lookup an immediate binding would do.
        deferred->lazyLoadWithJSONArray(array, parentClass, name);
        return deferred;
    }
    // A class that can build itself from the raw array takes precedence, and the element loop is
    // skipped.
    if (auto made = listClass.instanceFromArray(array)) return made;
    QuilloElementClass element = arrayObjectClassForClass(listClass);
    QuilloElements elements;
    elements.reserve(array->array().size());
    // Items that cannot be converted are left out, so later ones move up: a text list from ["a",
    // null, "b"] holds "a" and "b", and the size check after the loop asserts on 2 against 3. The
    // shortened list is still returned.
    for (const platform::Value& item : array->array()) {
        switch (element.kind) {
        case QuilloElementClass::Kind::None: break;
        case QuilloElementClass::Kind::Text:
            if (auto text = stringValueFromValue(item)) elements.emplace_back(std::move(*text));
            break;
        case QuilloElementClass::Kind::Number:
            if (auto number = numberValueFromValue(item, parentClass, name)) elements.emplace_back(std::move(*number));
            break;
        case QuilloElementClass::Kind::URL:
            if (auto url = URLValueFromValue(item)) elements.emplace_back(std::move(*url));
            break;
        case QuilloElementClass::Kind::Object:
            if (auto object = objectWithClass(element.objectClass(), inside(array, item), elementMode))
                elements.emplace_back(std::move(object));
            break;
        }
    }
    if (elements.size() != array->array().size()) VQAssert(false, "failed to add object to array");
    auto list = std::dynamic_pointer_cast<QuilloDataArray>(listClass.makeInstance());
    if (!list) {
        VQAssert(false, "unable to create array from JSON object");
        return nullptr;
    }
    list->setArray(std::move(elements));
    return list;
}
