#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Stand-in for the logging framework's manager: keeps the user log, the file "ios_logs.txt" in
// the temporary folder, one line per call.
class LoggingManager {
public:
    // Opens (creating when missing) the file every later line goes to; until then lines go to
    // the default path.
    static void initializeWithLogFilePath(const std::filesystem::path& path);
    static void userLog(const std::string& line);
    static std::filesystem::path userLogPath();

    // Tests see every line handed over, as it arrives.
    using Observer = std::function<void(const std::string& line)>;
    static void setObserverForTesting(Observer observer);
    static void resetForTesting();
};
