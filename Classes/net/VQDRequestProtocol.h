#pragma once

// A request that a request manager runs.
class VQDRequestProtocol {
public:
    virtual ~VQDRequestProtocol() = default;
    virtual void run() = 0;
    virtual void cancel() = 0;
};
