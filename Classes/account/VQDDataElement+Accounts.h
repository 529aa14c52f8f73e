#pragma once

#include "Classes/net/VQDDataElement.h"

#include <optional>
#include <string>

// An attribute of a reply element as text, as sent; and trimmed, absent when that leaves it empty.
std::optional<std::string> vq_rawAttribute(const VQDDataElement& element, const char* name);
std::optional<std::string> vq_trimmedAttribute(const VQDDataElement& element, const char* name);
