#include "Classes/net/VQDAppServerClient.h"
#include "Classes/net/VQDAPICenter.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

TEST(VQDAppServerClient, DrivesTheCentresTheLaunchConfigures) {
    platform::TestEnvironment env;

    VQDAppServerClient client;
    client.setApiRetries(4);
    client.setImageRetries(1);
    client.setApiRetries(-3); // a negative budget means none
    EXPECT_EQ(VQDAPICenter::sharedVQDAPICenter().apiRetries(), 0u);
    EXPECT_EQ(VQDImageCenter::sharedVQDImageCenter().imageRetries(), 1u);
    client.pauseApiConnectionGroup();
    client.pauseImageDownloader();
    EXPECT_TRUE(VQDAPICenter::sharedVQDAPICenter().apiConnectionGroup());
    EXPECT_TRUE(VQDImageCenter::sharedVQDImageCenter().imageDownloader());
    client.unpauseApiConnectionGroup();
    client.unpauseImageDownloader();

    client.setDefaultTrackingHostName(client.apiHostName());
    client.startNetwork();
    EXPECT_TRUE(VQDNetworkCenter::sharedVQDNetworkCenter().isNetworkStarted());
    client.stopNetwork();
    EXPECT_FALSE(VQDNetworkCenter::sharedVQDNetworkCenter().isNetworkStarted());
    env.drain();
}
