#pragma once

#include <functional>

// The completion an utterance carries until it has been spoken or stopped.
class BlockWrapper {
public:
    explicit BlockWrapper(std::function<void()> completion) : completionBlock(std::move(completion)) {}
    BlockWrapper() = delete;

    std::function<void()> completionBlock;
};
