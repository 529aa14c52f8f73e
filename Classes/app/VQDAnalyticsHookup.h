#pragma once

#include <functional>
#include <string>

// Connects analytics to the shell: the logger becomes the event classes' entry, the lower
// areas get their hooks (page controllers, players, the server client, page flow's front page),
// the log centre is enabled with its debug switches and reads the session document, and the
// in-app analytics service starts once the document gives its key. Main thread.
class VQDAnalyticsHookup {
public:
    // The launch's logger-session step: also opens the launch's log session, holding events
    // logged meanwhile until its start has been stored.
    static void startLoggerSession(std::function<bool()> isInBackground);
    static void logLaunch();
    static void didBecomeActive();
    static void willResignActive();
    static void didEnterBackground();
    static void willEnterForeground();
    static void willTerminate();
    // Starts the service with the session document's key; nothing without one.
    static void startInAppAnalyticsIfKeyed(bool inBackground);
};
