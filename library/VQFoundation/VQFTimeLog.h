#pragma once

#include <string>

// A timing logger for development: each line written to standard error carries the
// milliseconds since the zero time and since the previous line. Messages below the minimum
// level (7, or the one-character value of the environment variable "VQFLogMinLevel") are
// dropped. No locking: one thread at a time.
class VQFTimeLog {
public:
    static void logFile(const char* file, int lineNumber, const char* method, int level, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    static void setLogMinLevel(int level);
    static int logMinLevel();
    static void setZeroTimeAndLog(bool log);
    static void setIndent(int change, int level);
    static void lineBreakIfZeroIndentAtLevel(int level);
    static void resetIndent();
    static int indent();

    static void enableMethodCounters(bool enable);
    static void resetMethodCounters();
    static void resetCounterForMethod(const std::string& method);
    static void countMethod(const char* method);
    static void logMethodCounters();
    static void logCounterForMethod(const std::string& method);

    // Runs the start-up step again: reads the environment, zero time now, no indent, no counters.
    static void resetForTesting();
};
