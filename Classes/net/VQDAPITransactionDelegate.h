#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class VQDAPITransaction;

// How an API transaction ends; both methods are optional.
class VQDAPITransactionDelegate {
public:
    virtual ~VQDAPITransactionDelegate() = default;

    virtual void apiTransactionDidFinishWithData(VQDAPITransaction& transaction, const platform::Data& data) {}
    virtual void apiTransactionDidFinishWithError(VQDAPITransaction& transaction, const platform::Error& error) {}
};
