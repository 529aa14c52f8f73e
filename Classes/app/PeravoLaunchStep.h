#pragma once

#include <string_view>

// The launch steps of the application delegate, in the order they run. Steps of subsystems
// that are not built yet keep their place here and join the delegate's list with them.
enum class PeravoLaunchStep {
    UserLog, // the user log file in the temporary folder
    WatchSession,
    TouchSession, // the service locator
    RunType,
    CookieStorage, // client cookie storage and the deep-linking SDK
    CountAppSessions,
    RegisterDefaults, // register the defaults and migrate them per revision
    SocialNetworks,
    CentralControllerDelegate,
    UserAgentInfo,
    InAppMessaging, // and the notification settings
    SharedURLCache,
    Window, // window, bar appearance, key
    AccountManagerBaseURL,
    AudienceMeasurement,
    PurgePageMap,
    RestoreLocation,
    LoggerSession,
    CardPages, // page builders and card kinds, before the home page
    HomePage,  // the home page in the global-task and window controllers
    MigrationScreen,
    SubscribeNotifications, // memory, settings and external links
    ServerClient,           // API and image retries, start the network
    SessionDocument,        // fetch the server's session document
    CrashReporting,
    MapFiltersAndPlaces,
    SyncCenter,
    StoreFormat,
    AudioSession, // microphone permission and the audio session
    StartMeasurement,
    LaunchEvent,
    // The account screens' texts and colours from the server.
    RegistrationUIConfiguration,
    ConsentStatus, // the signed-in user's privacy consent, when unknown
    DidLaunchNotification,
};

std::string_view launchStepName(PeravoLaunchStep step);
