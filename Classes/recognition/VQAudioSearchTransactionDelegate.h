#pragma once

#include "platform/foundation/Value.h"

class VQAudioSearchTransaction;

// Hears the end of a recognition query, on the main thread.
class VQAudioSearchTransactionDelegate {
public:
    virtual ~VQAudioSearchTransactionDelegate() = default;
    // The answer's body: legacy result XML.
    virtual void searchTransactionDidReceiveResults(VQAudioSearchTransaction& transaction, const platform::Data& results) = 0;
    virtual void searchTransactionDidFail(VQAudioSearchTransaction& transaction) = 0;
};
