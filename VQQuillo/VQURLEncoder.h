#pragma once

#include "VQQuillo/VQMainQueue.h"

#include <string>

// Percent-encoding of text for a URL: every UTF-8 byte outside RFC 3986's unreserved set
// becomes "%" and two upper-case hexadecimal digits.
class VQ_EXPORT VQURLEncoder {
public:
    static std::string RFC3986EncodedStringForString(const std::string& text);
};
