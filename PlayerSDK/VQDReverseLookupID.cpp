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
    // The queue lets go of a finished operation before its completion runs on the main queue
    // (the operation's default, where the play path waits): the completion keeps it until then.
    auto kept = std::make_shared<std::shared_ptr<VQDReverseLookupIDsGrabberOperation>>(operation);
    operation->setCompletionBlock([kept, completion] {
        auto op = std::exchange(*kept, nullptr);
        std::shared_ptr<PeravoTrack> track = op && !op->matchedTracks().empty() ? op->matchedTracks().front() : nullptr;
        if (completion) completion(track);
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}
