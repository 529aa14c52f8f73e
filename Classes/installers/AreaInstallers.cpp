/*
 * Calls the areas' static installers in one fixed sequence, with a separate short stage for the
 * interactive launch. Nothing here records that a stage has run, so a second call repeats it, and
 * keeping the two stages in order is up to the caller.
 */
#include "Classes/installers/AreaInstallers.h"

#include "Classes/accountui/AccountUIInstaller.h"
#include "Classes/app/AppInstaller.h"
#include "Classes/assistant/AssistantInstaller.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/itempages/ItemPagesInstaller.h"
#include "Classes/mapscreens/MapScreensInstaller.h"
#include "Classes/player/PlayersInstaller.h"
#include "Classes/settings/SettingsInstaller.h"
#include "Classes/social/SocialInstaller.h"
#include "Classes/streaming/StreamingInstaller.h"

// In the order of cmake/Areas.cmake; an area without an installer wires nothing.
void AreaInstallers::installAll() {
    CardKindsInstaller::install();
    AppInstaller::install();
    AccountUIInstaller::install();
    // The account area has two steps, and both come before the settings and the areas that follow.
    AccountUIInstaller::installAccountHooks();
    SettingsInstaller::install();
    SocialInstaller::install();
    MapScreensInstaller::install();
    PlayersInstaller::install();
    StreamingInstaller::install();
    ItemPagesInstaller::install();
    AssistantInstaller::install();
}

void AreaInstallers::installForLaunch() {
    AppInstaller::installLaunchListener();
    SettingsInstaller::installPermissionPreScreen();
    AssistantInstaller::attachAudio();
}
