#include "platform/services/ad_simulators.h"

#include "platform/services/ads_sdk.h"
#include "platform/services/second_ad_network.h"

namespace eng {

void AttachAdSimulators(Engine& engine) {
    // Most loads fill within a second or two, as on a good mobile connection; the two
    // networks draw from different seeds so their answers are not in step.
    SimulatedAdNetwork::Policy admob{0.85, 0.3, 1.5, 20261223};
    SimulatedAdNetwork::Policy second{0.75, 0.4, 2.0, 19};
    auto& screens = engine.Add(std::make_unique<AdScreens>());
    screens.networks.push_back(&engine.Add(std::make_unique<AdsSdk>(engine.time(), SimulatedAdNetwork(admob))));
    screens.networks.push_back(&engine.Add(std::make_unique<SecondAdNetwork>(engine.time(), SimulatedAdNetwork(second))));
}

}  // namespace eng
