/*
 * Passes one registry through the registration functions of the ads and analytics components, so a
 * single call covers them.
 */
#include "ads/register.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/alt_network.h"
#include "ads/analytics_manager.h"

namespace game {

void RegisterAdsTypes(eng::TypeRegistry& registry) {
    RegisterAdsManagerTypes(registry);
    RegisterAdmobTypes(registry);
    RegisterAltNetworkTypes(registry);
    RegisterAnalyticsManagerTypes(registry);
}

}  // namespace game
