#pragma once

#include "Classes/Model/VQDPeravoXMLParser.h"

#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class PeravoItemList;

// What callers use in place of the legacy result parser: a document into an object, into an item
// list, or into one item of an expected class; and the log fragments and share links of items.
class VQDPeravoData {
public:
    // The host of the public web site that share links point to.
    static constexpr const char* kPublicWebHost = "www.varnello.net";

    static std::optional<VQDPeravoObject> peravoObjectFromXmlData(const std::optional<platform::Data>& data);
    static std::shared_ptr<PeravoItemList> peravoListFromXmlData(const std::optional<platform::Data>& data);
    // The same over input that arrives in pieces.
    static std::shared_ptr<PeravoItemList> peravoListFromXmlStream(platform::XMLParser::InputStream input);
    // The top item when it is of class T (or derived from it).
    template <typename T>
    static std::shared_ptr<T> itemOfClassFromXmlData(const std::optional<platform::Data>& data) {
        auto object = parseItem(data, [](const PeravoItem& item) { return dynamic_cast<const T*>(&item) != nullptr; });
        return std::dynamic_pointer_cast<T>(object);
    }
    static std::optional<std::string> youTubeUrlFromXmlData(const std::optional<platform::Data>& data);

    static std::string logIdOfItem(const PeravoItem* item);
    static std::string shortLogIdOfItem(const PeravoItem* item);
    static std::optional<std::string> getPeravoUrlForItem(const PeravoItem* item);
    static bool peravoItemIsSameAsItem(const PeravoItem* a, const PeravoItem* b);
    static std::shared_ptr<PeravoItemList> combineListWithList(std::shared_ptr<PeravoItemList> a,
                                                               std::shared_ptr<PeravoItemList> b);

private:
    static std::shared_ptr<PeravoItem> parseItem(const std::optional<platform::Data>& data,
                                                 const std::function<bool(const PeravoItem&)>& isExpected);
    static std::shared_ptr<PeravoItemList> postProcess(const std::optional<VQDPeravoObject>& object,
                                                       std::uint64_t documentContentType);
};
