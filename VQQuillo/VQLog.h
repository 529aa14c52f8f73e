#pragma once

#include "VQQuillo/VQMainQueue.h"

#include <cstdarg>
#include <string>
#include <vector>

using VQLogType = unsigned long;
inline constexpr VQLogType VQLogTypeInfo = 0;
inline constexpr VQLogType VQLogTypeWarning = 1;
inline constexpr VQLogType VQLogTypeError = 2;
inline constexpr VQLogType VQLogTypeAssert = 3;

// Formats the message (printf-style) and hands it to the shared log ring, only while logging is
// on; nothing in the SDK calls it, a host may.
VQ_EXPORT void VQLogV(const std::vector<std::string>& callStackSymbols, VQLogType type, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));

// The SDK-wide entry points. Both return at once without effect: the texts the stages pass
// state intent only, and the code around them stays correct whether or not they hold.
VQ_EXPORT void VQLog(VQLogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
VQ_EXPORT void VQAssert(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));
