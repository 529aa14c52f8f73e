#include "VQQuillo/VQLog.h"

#include "VQQuillo/VQLogManager.h"

#include <cstdio>

void VQLogV(const std::vector<std::string>& callStackSymbols, VQLogType type, const char* format, va_list arguments) {
    auto manager = VQLogManager::instance();
    if (!manager->enableLogging() || !format) {
        return;
    }
    va_list copy;
    va_copy(copy, arguments);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (size > 0) {
        message.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(message.data(), message.size(), format, arguments);
        message.resize(static_cast<std::size_t>(size));
    }
    manager->logMessage(message, type, callStackSymbols);
}

void VQLog(VQLogType, const char*, ...) {}

void VQAssert(bool, const char*, ...) {}
