#include "PlayerSDK/VQDReverseLookupID.h"

#include "PlayerSDK/VQDReverseLookupIDsGrabberOperation.h"

void VQDReverseLookupID::reverseLookupPeravoTrack(Completion completion) const {
    const auto id = reverseLookupID();
    const auto type = reverseLookupIDType();
    if (!id || type.empty()) {
        if (completion) completion(nullptr);
        return;
    }
    auto operation = VQDReverseLookupIDsGrabberOperation::initWithIDs({*id}, type);
    std::weak_ptr<VQDReverseLookupIDsGrabberOperation> weak = operation;
    // The operation's completion runs on the main queue (its default), where the queue lives.
    operation->setCompletionBlock([weak, completion] {
        auto op = weak.lock();
        std::shared_ptr<PeravoTrack> track = op && !op->matchedTracks().empty() ? op->matchedTracks().front() : nullptr;
        if (completion) completion(track);
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}
