/*
 * Forwards JSON reading and writing to the platform class and republishes its constants, adding no
 * behaviour of its own.
 */
#pragma once

#include "platform/foundation/JSONSerialization.h"

// The application's name for the platform JSON reader and writer; the SDK uses the same one.
class VQDJSONSerialization {
public:
    // Defined from the platform's constants, so a change to its codes or limits carries over here.
    static constexpr const char* ErrorDomain = platform::JSONSerialization::ErrorDomain;
    static constexpr long ReadCorruptError = platform::JSONSerialization::ReadCorruptError;
    static constexpr long WriteInvalidError = platform::JSONSerialization::WriteInvalidError;
    static constexpr std::size_t MaxInputLength = platform::JSONSerialization::MaxInputLength;
    static constexpr std::size_t MaxDepth = platform::JSONSerialization::MaxDepth;

    // The platform's result is passed on whole; callers test ok() before taking the value, and
    // otherwise read error().
    static platform::Result<platform::Value> JSONObjectWithData(const platform::Data& data) {
        return platform::JSONSerialization::JSONObjectWithData(data);
    }
    static platform::Result<platform::Data> dataWithJSONObject(const platform::Value& object) {
        return platform::JSONSerialization::dataWithJSONObject(object);
    }
};
