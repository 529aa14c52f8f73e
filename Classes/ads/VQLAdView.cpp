/*
 * Gives each ad container a localized accessibility label and hands reload requests to its agent,
 * if still alive.
 */
#include "Classes/ads/VQLAdView.h"

#include "Classes/ads/VQLAdSourceAgent.h"
#include "platform/system/Bundle.h"

VQLAdView::VQLAdView(platform::Rect frame) : VQUAdBannerView(frame) {
    setAccessibilityLabel(platform::Bundle::mainBundle()->localizedString("Advertisement"));
}

void VQLAdView::reloadAd() {
    if (auto agent = sourceAgent()) (void)agent->loadAd();
}
