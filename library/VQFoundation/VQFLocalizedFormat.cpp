/*
 * Looks a text up in the main bundle and puts one argument into it. Both the count and the text
 * variant go through one hand-written scan, so a table text is never handed to printf as a format.
 */
#include "library/VQFoundation/VQFLocalizedFormat.h"

#include "platform/system/Bundle.h"

#include <cctype>

std::string VQFLocalizedFormat::text(const std::string& key) { return platform::Bundle::mainBundle()->localizedString(key); }

std::string VQFLocalizedFormat::withCount(const std::string& key, long long count) {
    return fill(text(key), std::to_string(count), true);
}

std::string VQFLocalizedFormat::withText(const std::string& key, const std::string& argument) {
    return fill(text(key), argument, false);
}

std::string VQFLocalizedFormat::fill(const std::string& format, const std::string& argument, bool integer) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has nothing after it to convert, so it is copied like any other
        // character.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[1$][l|ll|z](d|i|u|@)
        std::size_t j = i + 1;
        // "%1$ld of %d" filled with 3 gives "3 of %d": the position mark and length letters are
        // skipped, and the second conversion finds the argument used.
        if (format.compare(j, 2, "1$") == 0) j += 2;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'z' || format[j] == 'q')) ++j;
        char conversion = j < format.size() ? format[j] : '\0';
        bool matches =
            integer ? (conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == '@') : conversion == '@';
        if (!filled && matches) {
            out += argument;
            filled = true;
            i = j;
        } else {
            // Copies just the "%"; the loop then goes on with the character after it.
            out += format[i];
        }
    }
    return out;
}
