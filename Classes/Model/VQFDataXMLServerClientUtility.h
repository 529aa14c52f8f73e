#pragma once

#include "Classes/Model/VQFCardTypes.h"

#include <optional>
#include <string>
#include <string_view>

// Where the server's short words (card, page and variant types, link destinations, borders,
// colours) become numbers, and card type numbers the names of the two classes that make a card.
// Words match whole, exactly and case-sensitively; anything else is 0.
class VQFDataXMLServerClientUtility {
public:
    VQFDataXMLServerClientUtility() = delete;

    static VQFURLBrowserType URLBrowserTypeFromURLBrowserString(const std::optional<std::string>& text);
    // Lower-case hex without anything up to the first "#"; none for an absent or empty text.
    static std::optional<std::string> colorHexStringFromServerPassedColorHexString(const std::optional<std::string>& text);
    static VQFCardBorderStyle cardBorderStyleFromServerPassedBorderStyle(const std::optional<std::string>& text);
    static VQFCardTypeVariant cardTypeVariantFromCardTypeVariantString(const std::optional<std::string>& text);
    static VQFCardType cardTypeWithCardTypeString(const std::optional<std::string>& text);
    static VQFPageType pageTypeWithPageTypeString(const std::optional<std::string>& text);

    // The class names of the card type table; none outside 1-59.
    static std::optional<std::string> cardControllerClassNameWithCardType(VQFCardType type);
    static std::optional<std::string> cardContentDataSourceClassNameWithCardType(VQFCardType type);
};
