#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Formats a message in the platform's format syntax (printf conversions, "%@" for a text) and
// hands it to the user log as one line, adding nothing of its own.
class DebugLog {
public:
    using Argument = std::variant<long long, unsigned long long, double, std::string, const void*>;

    template <typename... Args>
    static void userLog(std::string_view format, const Args&... args) {
        userLogWithArguments(format, {argument(args)...});
    }

    static void userLogWithArguments(std::string_view format, const std::vector<Argument>& arguments);
    // The formatted message; missing arguments format as empty, surplus ones are ignored.
    static std::string format(std::string_view format, const std::vector<Argument>& arguments);

private:
    template <typename T>
    static Argument argument(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return static_cast<long long>(value);
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return static_cast<long long>(value);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<unsigned long long>(value);
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(value);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else
            return static_cast<const void*>(value);
    }
};
