#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class PeravoBookmark;
class PeravoQuery;

// A row's data object: a search or a bookmark, detached from the store; monostate for none.
using VQUAsyncDataObject = std::variant<std::monostate, std::shared_ptr<PeravoQuery>, std::shared_ptr<PeravoBookmark>>;

// A table's list that loads in the background and answers synchronously. Main thread.
class VQUAsyncTableViewDataSourceProtocol {
public:
    using ReloadCallback = std::function<void(bool success, const std::optional<platform::Error>& error)>;

    virtual ~VQUAsyncTableViewDataSourceProtocol() = default;
    virtual long numberOfSections() = 0;
    virtual long numberOfRowsInSection(long section) = 0;
    // Empty past the last section; none while loading.
    virtual std::optional<std::string> titleForHeaderInSection(long section) = 0;
    virtual VQUAsyncDataObject dataObjectForRowAtIndexPath(const platform::IndexPath& indexPath) = 0;
    virtual void deleteItemAtIndexPath(const platform::IndexPath& indexPath) = 0;
    // The callback runs later on the main queue; always true.
    virtual bool reloadDataSourceWithCallbackBlock(ReloadCallback callback) = 0;
    virtual bool isLoading() const = 0;
    virtual bool shouldReload() const = 0;
};

// The data object as a cell provider takes it (null for none).
inline std::shared_ptr<void> asyncDataObjectPointer(const VQUAsyncDataObject& object) {
    if (const auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object)) return *query;
    if (const auto* bookmark = std::get_if<std::shared_ptr<PeravoBookmark>>(&object)) return *bookmark;
    return nullptr;
}
