/*
 * Answers simulated advert loads, taking the unit's queued outcomes first and otherwise making two
 * draws from a seeded generator within the policy's limits.
 */
#include "platform/services/ad_fill.h"

#include <algorithm>

namespace eng {

SimulatedAdNetwork::SimulatedAdNetwork(Policy policy) { SetPolicy(policy); }

void SimulatedAdNetwork::SetPolicy(Policy policy) {
    policy_ = policy;
    policy_.fillRate = std::clamp(policy_.fillRate, 0.0, 1.0);
    policy_.minLatency = std::max(0.0, policy_.minLatency);
    // Raised to the minimum when it lies below it: 2 and 1 become 2 and 2.
    policy_.maxLatency = std::max(policy_.minLatency, policy_.maxLatency);
    state_ = policy.seed;
}

void SimulatedAdNetwork::Script(const std::string& unitId, const std::vector<AdOutcome>& outcomes) {
    auto& queue = scripts_[unitId];
    queue.insert(queue.end(), outcomes.begin(), outcomes.end());
}

std::size_t SimulatedAdNetwork::ScriptedLeft(const std::string& unitId) const {
    auto it = scripts_.find(unitId);
    return it == scripts_.end() ? 0 : it->second.size();
}

AdOutcome SimulatedAdNetwork::Next(const std::string& unitId) {
    auto it = scripts_.find(unitId);
    if (it != scripts_.end() && !it->second.empty()) {
        AdOutcome o = it->second.front();
        it->second.pop_front();
        return o;
    }
    AdOutcome o;
    // Fill is drawn first, then latency, even for a failed load; scripted answers draw nothing and
    // so do not shift the sequence.
    o.fills = Uniform() < policy_.fillRate;
    o.latency = policy_.minLatency + (policy_.maxLatency - policy_.minLatency) * Uniform();
    return o;
}

// splitmix64: small, seedable, and its sequence does not depend on the library.
double SimulatedAdNetwork::Uniform() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits and divides by 2 to the power 53, so the result stays below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace eng
