#pragma once

#include "platform/ui/TableView.h"

#include <optional>

class VQUPUSAsyncCoreDataDataSource;

// Told how a list source's records changed, always on the main queue and after the change:
// the delegate rereads the source (no section information or object is passed). Change types:
// 1 insert, 2 delete, 3 move, 4 update, 0 anything else. Every message is optional.
class VQUAsyncTableViewDataSourceDelegateProtocol {
public:
    virtual ~VQUAsyncTableViewDataSourceDelegateProtocol() = default;
    virtual void asyncTableViewDataSourceWillChangeContent(VQUPUSAsyncCoreDataDataSource&) {}
    virtual void asyncTableViewDataSourceDidChangeSection(VQUPUSAsyncCoreDataDataSource&, long, unsigned) {}
    virtual void asyncTableViewDataSourceDidChangeObject(VQUPUSAsyncCoreDataDataSource&, std::optional<platform::IndexPath>,
                                                         unsigned, std::optional<platform::IndexPath>) {}
    virtual void asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource&) {}
};
