// The simulated advert network behind our ads SDK and second ad network simulators: it
// decides whether one load of an advert unit fills or fails, and after how long. A seeded
// policy serves the game; tests queue exact outcomes per unit. Owned by the simulator.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// The network's answer to one load.
struct AdOutcome {
    bool fills = true;
    double latency = 0.5;  // seconds of frame time until the answer arrives

    static AdOutcome Fill(double latency = 0.5) { return {true, latency}; }
    static AdOutcome Fail(double latency = 0.5) { return {false, latency}; }
};

class SimulatedAdNetwork {
public:
    struct Policy {
        double fillRate = 0.9;    // share of loads that fill, 0..1
        double minLatency = 0.3;  // seconds
        double maxLatency = 1.5;  // seconds
        std::uint32_t seed = 20261223;
    };

    SimulatedAdNetwork() : SimulatedAdNetwork(Policy{}) {}
    explicit SimulatedAdNetwork(Policy policy);

    // Replaces the policy and restarts its random sequence from the policy's seed.
    void SetPolicy(Policy policy);
    const Policy& policy() const { return policy_; }

    // Appends outcomes for one unit; its loads use them in order before the policy is asked.
    void Script(const std::string& unitId, const std::vector<AdOutcome>& outcomes);
    std::size_t ScriptedLeft(const std::string& unitId) const;
    void ClearScripts() { scripts_.clear(); }

    // The answer to the next load of `unitId`.
    AdOutcome Next(const std::string& unitId);

private:
    double Uniform();  // 0 <= u < 1, the same sequence on every standard library

    Policy policy_;
    std::uint64_t state_ = 0;
    std::unordered_map<std::string, std::deque<AdOutcome>> scripts_;
};

}  // namespace eng
