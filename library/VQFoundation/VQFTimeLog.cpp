/*
 * Writes timed, indented lines to standard error and keeps per-method call counters. Everything
 * works on one process-wide state, created on first use, which is when the environment is read and
 * the zero time is set. A message passes the level check first, is then formatted, and finally
 * becomes the reference point for the next line's time difference. Counting is separate from
 * logging: counts gather silently until they are asked for.
 */
#include "library/VQFoundation/VQFTimeLog.h"

#include "platform/foundation/Clock.h"

#include "platform/foundation/ResetRegistry.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kPrefixLevels = 100;

struct TimeLogState {
    int minLevel = 7;
    double zeroTime = 0; // milliseconds of uptime
    double lastMessageTime = 0;
    int indent = 0;
    std::string indentPrefix;
    bool countingMethods = false;
    // Absent until counting is first enabled; an empty map means counting has been on but nothing
    // is recorded.
    std::optional<std::map<std::string, long>> counters;
};

double nowMilliseconds() { return platform::Clock::current()->uptime() * 1000.0; }

void initialize(TimeLogState& s) {
    // Starting from a fresh state matters on a repeated call: the loop below appends to the
    // prefix, which would otherwise grow each time.
    s = TimeLogState();
    // A value of another length is ignored and leaves 7; a single character that is no digit reads
    // as 0.
    if (const char* level = std::getenv("VQFLogMinLevel"); level && std::strlen(level) == 1) s.minLevel = std::atoi(level);
    s.zeroTime = s.lastMessageTime = nowMilliseconds();
    for (int i = 0; i < kPrefixLevels; ++i) s.indentPrefix += "|  ";
}

TimeLogState& timeLogState() {
    static TimeLogState s = [] {
        TimeLogState fresh;
        initialize(fresh);
        return fresh;
    }();
    return s;
}

} // namespace

void VQFTimeLog::logFile(const char*, int, const char* method, int level, const char* format, ...) {
    TimeLogState& s = timeLogState();
    // Checked before any formatting, so a dropped message costs little and does not move the last
    // message time.
    if (level < s.minLevel) return;
    va_list args;
    va_start(args, format);
    // Measuring the length uses up an argument list, so it works on a copy and the original serves
    // the real formatting.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // One extra byte holds the terminator; a negative length from a failed measurement is taken as
    // 0.
    std::vector<char> message(std::size_t(length > 0 ? length : 0) + 1);
    std::vsnprintf(message.data(), message.size(), format, args);
    va_end(args);

    double now = nowMilliseconds();
    // Deeper indents than the prefix holds print the whole prefix.
    std::string indent = s.indentPrefix.substr(0, std::size_t(std::min(s.indent, kPrefixLevels)) * 3);
    // With zero time 1000, previous line at 1200 and now 1250, the two columns show 250.000 and
    // 50.000.
    std::fprintf(stderr, "[VQFLog] %d %9.3f %9.3f %s%s %s\n", level, now - s.zeroTime, now - s.lastMessageTime, indent.c_str(),
                 method ? method : "", message.data());
    s.lastMessageTime = now;
}

void VQFTimeLog::setLogMinLevel(int level) { timeLogState().minLevel = level; }

int VQFTimeLog::logMinLevel() { return timeLogState().minLevel; }

void VQFTimeLog::setZeroTimeAndLog(bool log) {
    if (log) std::fprintf(stderr, "[MLog] Time set to zero\n");
    TimeLogState& s = timeLogState();
    s.zeroTime = s.lastMessageTime = nowMilliseconds();
}

void VQFTimeLog::setIndent(int change, int level) {
    TimeLogState& s = timeLogState();
    // A change below the minimum level is ignored, so paired indents and outdents must use the
    // same level to balance.
    if (level < s.minLevel) return;
    s.indent += change;
    if (s.indent < 0) {
        s.indent = 0;
        std::fprintf(stderr, "Warning: negative logging indent set\n");
    }
}

void VQFTimeLog::lineBreakIfZeroIndentAtLevel(int level) {
    TimeLogState& s = timeLogState();
    if (s.indent == 0 && level >= s.minLevel) std::fprintf(stderr, "\n");
}

void VQFTimeLog::resetIndent() { timeLogState().indent = 0; }

int VQFTimeLog::indent() { return timeLogState().indent; }

void VQFTimeLog::enableMethodCounters(bool enable) {
    TimeLogState& s = timeLogState();
    // Disabling stops the counting but keeps the counts, which can still be logged or continued
    // later.
    s.countingMethods = enable;
    if (enable && !s.counters) s.counters.emplace();
}

void VQFTimeLog::resetMethodCounters() {
    TimeLogState& s = timeLogState();
    s.counters.reset();
    // While counting is on, a new empty map is needed at once, because countMethod does not create
    // one.
    if (s.countingMethods) s.counters.emplace();
}

void VQFTimeLog::resetCounterForMethod(const std::string& method) {
    TimeLogState& s = timeLogState();
    // Adds the method with 0 if it was not counted before, so it then appears in the log.
    if (s.counters) (*s.counters)[method] = 0;
}

void VQFTimeLog::countMethod(const char* method) {
    TimeLogState& s = timeLogState();
    if (s.countingMethods && s.counters && method) ++(*s.counters)[method];
}

void VQFTimeLog::logMethodCounters() {
    TimeLogState& s = timeLogState();
    if (!s.counters) return;
    // The map is ordered by name, so the lines come out alphabetically rather than by count.
    for (const auto& [method, count] : *s.counters) logCounterForMethod(method);
}

void VQFTimeLog::logCounterForMethod(const std::string& method) {
    TimeLogState& s = timeLogState();
    if (!s.counters) return;
    if (auto it = s.counters->find(method); it != s.counters->end())
        std::fprintf(stderr, "%ld : %s\n", it->second, method.c_str());
}

void VQFTimeLog::resetForTesting() { initialize(timeLogState()); }

namespace {
[[maybe_unused]] const bool kVQFTimeLogResetRegistered = platform::ResetRegistry::add(&VQFTimeLog::resetForTesting);
} // namespace
