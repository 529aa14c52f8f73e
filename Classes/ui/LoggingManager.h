#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Stand-in for the logging framework's manager: keeps the user log, the file "ios_logs.txt" in
// the temporary folder, one line per call.
class LoggingManager {
public:
    static void userLog(const std::string& line);
    static std::filesystem::path userLogPath();

    // Tests see every line handed over, as it arrives.
    using Observer = std::function<void(const std::string& line)>;
    static void setObserverForTesting(Observer observer);
    static void resetForTesting();
};
