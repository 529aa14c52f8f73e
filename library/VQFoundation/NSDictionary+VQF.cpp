#include "library/VQFoundation/NSDictionary+VQF.h"

#include "library/VQFoundation/NSString+VQF.h"

std::string loggingCompatibleString(const platform::Dictionary& dictionary) {
    std::string out;
    for (const auto& [key, value] : dictionary) {
        if (!value.isString() && !value.isNumber()) continue;
        if (!out.empty()) out += ',';
        out += key + ":" + urlFullEncode(*value.stringValue());
    }
    return out;
}
