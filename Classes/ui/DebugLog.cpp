/*
 * Formats printf-style messages from typed arguments and passes the result to the user log.
 * format() walks the text, cuts out each conversion and lets printfOne render it with the next
 * argument. For example, "%05.1f%% of %@" with 7.5 and "x" gives "007.5% of x".
 */
#include "Classes/ui/DebugLog.h"

#include "Classes/ui/LoggingManager.h"

#include <cstdio>
#include <cstring>

namespace {

// Arguments arrive widened to 64 bits, so the caller's length modifier is cut off and "ll" put in
// its place: "%-5hd" has the base "%-5" and runs as "%-5lld". Passing a value that does not match
// its conversion would be undefined behaviour.
std::string printfOne(const std::string& spec, const DebugLog::Argument& argument) {
    char buffer[512];
    const char conversion = spec.back();
    std::string base = spec.substr(0, spec.find_first_of("hlqLjzt", 1) == std::string::npos ? spec.size() - 1
                                                                                            : spec.find_first_of("hlqLjzt", 1));
    auto run = [&](const std::string& fmt, auto value) {
        // Longer results are cut to 511 characters.
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), value);
        return std::string(buffer);
    };
    if (std::strchr("diouxXc", conversion)) {
        std::string fmt = base + "ll" + conversion;
        // "%c" takes an int, so it gets no "ll".
        if (conversion == 'c') fmt = base + "c";
        if (const auto* v = std::get_if<long long>(&argument)) return conversion == 'c' ? run(fmt, int(*v)) : run(fmt, *v);
        if (const auto* v = std::get_if<unsigned long long>(&argument))
            return conversion == 'c' ? run(fmt, int(*v)) : run(fmt, *v);
        // A double under an integer conversion loses its fraction: 3.9 prints as 3.
        if (const auto* v = std::get_if<double>(&argument)) return run(base + "lld", static_cast<long long>(*v));
        return {};
    }
    if (std::strchr("eEfFgGaA", conversion)) {
        std::string fmt = base + conversion;
        if (const auto* v = std::get_if<double>(&argument)) return run(fmt, *v);
        if (const auto* v = std::get_if<long long>(&argument)) return run(fmt, double(*v));
        if (const auto* v = std::get_if<unsigned long long>(&argument)) return run(fmt, double(*v));
        return {};
    }
    if (conversion == 'p') {
        if (const auto* v = std::get_if<const void*>(&argument)) return run(base + "p", *v);
        return {};
    }
    // %@ and %s: the text (numbers as their decimal form).
    std::string text;
    // The text is returned whole, past the buffer limit above; width and precision do not apply to
    // it.
    if (const auto* v = std::get_if<std::string>(&argument))
        text = *v;
    else if (const auto* v = std::get_if<long long>(&argument))
        text = std::to_string(*v);
    else if (const auto* v = std::get_if<unsigned long long>(&argument))
        text = std::to_string(*v);
    else if (const auto* v = std::get_if<double>(&argument))
        text = run("%g", *v);
    else
        text = "(null)";
    return text;
}

} // namespace

std::string DebugLog::format(std::string_view format, const std::vector<Argument>& arguments) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Flags, width, precision and length up to the conversion character.
        std::size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ #0123456789.hlqLjzt", format[end])) ++end;
        // The text ends inside a conversion, so the rest is copied: "50%" stays "50%".
        if (end >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        std::string spec(format.substr(i, end - i + 1));
        // An unknown conversion uses up no argument. "*" is not accepted as a width, so "%*d"
        // comes out unchanged.
        if (!std::strchr("diouxXceEfFgGaAps@", spec.back())) {
            out += spec; // not a conversion: copied as it stands
        } else if (next < arguments.size()) {
            out += printfOne(spec, arguments[next++]);
        }
        i = end;
    }
    return out;
}

void DebugLog::userLogWithArguments(std::string_view fmt, const std::vector<Argument>& arguments) {
    LoggingManager::userLog(format(fmt, arguments));
}
