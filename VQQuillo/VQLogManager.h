#pragma once

#include "VQQuillo/VQLog.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Calendar.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The SDK's log ring: the last logMessageCountMaximum formatted lines, numbered from the start
// of the process, with an optional echo to the console. Every access to the ring happens on the
// manager's own serial queue; logging returns without waiting for the write.
class VQ_EXPORT VQLogManager {
public:
    static std::shared_ptr<VQLogManager> instance();
    static void resetForTesting();

    bool enableLogging() const { return enableLogging_.load(); }
    void setEnableLogging(bool on) { enableLogging_ = on; }
    bool enableAssert() const { return enableAssert_.load(); }
    void setEnableAssert(bool on) { enableAssert_ = on; }
    bool enableConsoleLogging() const { return enableConsoleLogging_.load(); }
    void setEnableConsoleLogging(bool on) { enableConsoleLogging_ = on; }
    bool enableAssertOnError() const { return enableAssertOnError_.load(); }
    void setEnableAssertOnError(bool on) { enableAssertOnError_ = on; }
    bool enableBreakpointOnErrorOrAssert() const { return enableBreakpointOnErrorOrAssert_.load(); }
    void setEnableBreakpointOnErrorOrAssert(bool on) { enableBreakpointOnErrorOrAssert_ = on; }
    // Ring capacity; 0 stores nothing (numbering goes on).
    unsigned long logMessageCountMaximum() const { return logMessageCountMaximum_.load(); }
    void setLogMessageCountMaximum(unsigned long count) { logMessageCountMaximum_ = count; }
    // Messages logged since start, read on the queue.
    unsigned long logMessageIndex() const;

    // The call-stack symbols are accepted and not used.
    void logMessage(const std::string& message, VQLogType type, const std::vector<std::string>& callStackSymbols);
    // The whole ring as one string, each entry followed by "\n", handed over while the queue is
    // held: the handler must not log or read the ring synchronously.
    void logMessagesWithCompletionHandler(const std::function<void(const std::string&)>& handler);

    // Where console lines go; standard error unless a test listens.
    void setConsoleWriterForTesting(std::function<void(const std::string&)> writer);

    VQLogManager();

private:
    static const char* label(VQLogType type);
    void record(VQLogType type, const std::string& message);

    std::atomic<bool> enableLogging_{true};
    std::atomic<bool> enableAssert_{false};
    std::atomic<bool> enableConsoleLogging_{false};
    std::atomic<bool> enableAssertOnError_{false};
    std::atomic<bool> enableBreakpointOnErrorOrAssert_{false};
    std::atomic<unsigned long> logMessageCountMaximum_{100};

    // Only on queue_.
    std::deque<std::string> logMessages_;
    unsigned long logMessageIndex_ = 0;
    std::unique_ptr<platform::Calendar> calendar_;
    std::function<void(const std::string&)> consoleWriter_;

    std::shared_ptr<platform::DispatchQueue> queue_;
};
