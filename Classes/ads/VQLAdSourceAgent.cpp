/*
 * Decides whether an ad attribute counts as empty; null does, but a number or bool does not, even
 * 0 or false.
 */
#include "Classes/ads/VQLAdSourceAgent.h"

bool VQLAdSourceAgent::attributeIsEmpty(const platform::Dictionary& attributes, const char* key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || it->second.isNull()) return true;
    const platform::Value& v = it->second;
    if (v.isString() || v.isArray() || v.isDictionary() || v.isData()) return v.isString() ? v.string().empty() : v.count() == 0;
    return false;
}
