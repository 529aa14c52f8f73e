/*
 * Turns a launch step into a short readable name through one switch over the enum. The function
 * keeps no state and has no order of calls to respect. Each name is a string literal, so the
 * returned view stays valid for the whole run and the caller neither copies nor frees it.
 */
#include "Classes/app/PeravoLaunchStep.h"

std::string_view launchStepName(PeravoLaunchStep step) {
    // The switch has no default label, so a compiler that checks enum switches can report a step
    // added to the enum without a name here. Cases match by value, so their order need not follow
    // the launch order: ConsentStatus stands before RegistrationUIConfiguration here but after it
    // in the enum.
    switch (step) {
    case PeravoLaunchStep::UserLog: return "user log";
    case PeravoLaunchStep::WatchSession: return "watch session";
    case PeravoLaunchStep::TouchSession: return "service locator";
    case PeravoLaunchStep::RunType: return "run type";
    case PeravoLaunchStep::CookieStorage: return "cookie storage";
    case PeravoLaunchStep::CountAppSessions: return "count app sessions";
    case PeravoLaunchStep::RegisterDefaults: return "register defaults";
    case PeravoLaunchStep::SocialNetworks: return "social networks";
    case PeravoLaunchStep::CentralControllerDelegate: return "central controller delegate";
    case PeravoLaunchStep::UserAgentInfo: return "user agent info";
    case PeravoLaunchStep::InAppMessaging: return "in-app messaging";
    case PeravoLaunchStep::SharedURLCache: return "shared URL cache";
    case PeravoLaunchStep::Window: return "window";
    case PeravoLaunchStep::AccountManagerBaseURL: return "account manager base URL";
    case PeravoLaunchStep::AudienceMeasurement: return "audience measurement";
    case PeravoLaunchStep::PurgePageMap: return "purge page map";
    case PeravoLaunchStep::RestoreLocation: return "restore location";
    case PeravoLaunchStep::LoggerSession: return "logger session";
    case PeravoLaunchStep::CardPages: return "card pages";
    case PeravoLaunchStep::HomePage: return "home page";
    case PeravoLaunchStep::MigrationScreen: return "migration screen";
    case PeravoLaunchStep::SubscribeNotifications: return "subscribe notifications";
    case PeravoLaunchStep::ServerClient: return "server client";
    case PeravoLaunchStep::SessionDocument: return "session document";
    case PeravoLaunchStep::CrashReporting: return "crash reporting";
    case PeravoLaunchStep::MapFiltersAndPlaces: return "map filters and places";
    case PeravoLaunchStep::SyncCenter: return "sync centre";
    case PeravoLaunchStep::StoreFormat: return "store format";
    case PeravoLaunchStep::AudioSession: return "audio session";
    case PeravoLaunchStep::StartMeasurement: return "start measurement";
    case PeravoLaunchStep::LaunchEvent: return "launch event";
    case PeravoLaunchStep::ConsentStatus: return "consent status";
    case PeravoLaunchStep::RegistrationUIConfiguration: return "registration UI configuration";
    case PeravoLaunchStep::DidLaunchNotification: return "did-launch notification";
    }
    // Reached only by a value outside the listed steps, such as an integer cast to the enum.
    return "unknown";
}
