#pragma once

#include <string>

// Texts of the application's main string table and the few formats they hold. A table text is
// data, not code: only its first integer ("%d", "%ld", "%i", "%lu") or object ("%@") conversion
// is filled, "%%" becomes "%", and anything else is copied as it stands.
class VQFLocalizedFormat {
public:
    static std::string text(const std::string& key);
    static std::string withCount(const std::string& key, long long count);
    static std::string withText(const std::string& key, const std::string& argument);

    static std::string fill(const std::string& format, const std::string& argument, bool integer);
};
