// LevelScript: one per level content object, made by the level loader. Owns the level's six
// instruction lists, the level objects the story switches, the field progress target and
// count, and the stage machine that steps the lists in the gameplay manager's panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class LevelScript : public eng::Behaviour {
public:
    static inline eng::Ref<LevelScript> instance;  // the current level's script; set before its first frame

    std::vector<std::string> StartInstructions;
    std::vector<std::string> AfterTractorStartInstructions;
    std::vector<std::string> AfterMachineConnectedInstructions;
    std::vector<std::string> FieldIntroInstructions;
    std::vector<std::string> FarmingCompleteInstructions;
    std::vector<std::string> AfterMachineDisconnectedInstructions;

    eng::Ref<eng::Transform> TractorReposition;  // optional: start pose of tractor and trolley (transport levels)
    eng::Ref<eng::GameObject> ConnectorTrigger;
    eng::Ref<eng::GameObject> DisConnectorTrigger;
    eng::Ref<eng::GameObject> TractorTrigger;
    eng::Ref<eng::GameObject> TractorParkingTrigger;
    std::int32_t MaxSliderValue = 0;  // field progress target and the progress bar's maximum
    std::int32_t CropsCounter = 0;    // field progress count
    eng::Ref<eng::GameObject> FieldIntroAnimation;
    eng::Ref<eng::GameObject> DirectionsTowardsField;   // optional
    eng::Ref<eng::GameObject> DirectionsTowardsGarage;  // optional
    eng::Ref<eng::GameObject> Final_Direction;
    bool isFieldInstructionComplete = false;  // set by the first farming-complete step; never cleared

    // The level start.
    void Start() override;

    // Each shows the next line of its list, or ends its stage when the list is exhausted.
    void StartNextInstruction();
    void AfterTractorStartNextInstruction();
    void AfterMachineConnectedtNextInstruction();
    void StartFieldIntroInstruction();
    void StartFarmingCompleteInstruction();
    void StartAfterMachineDisconnectedtInstruction();

    // Transport levels: tractor and trolley settle under physics for 1 s, then are held.
    eng::Routine smalldelay();
    // Boarding ends the hold: a farmer quicker than the settling second must not find the
    // trolley held afterwards, when nothing would release it again.
    void EndSettling();

    // Read-only views for the screens and tests.
    std::int32_t instructionCounter() const { return InstructionCounter; }
    bool isValue() const { return isvalue; }

private:
    // Shows line InstructionCounter of `lines` and returns true, or resets the counter and
    // returns false when the list is exhausted (or `exhausted` forces it).
    bool ShowNextLine(const std::vector<std::string>& lines, bool exhausted = false);
    // The isvalue actions: the driving screen stays up once an after-uncoupling line was shown.
    void KeepDrivingScreen();

    std::int32_t InstructionCounter = 0;  // next line of the list being shown; shared by all six
    bool isvalue = false;
    eng::RoutineHandle settling_;  // smalldelay, while it waits
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterLevelScriptTypes(eng::TypeRegistry& registry);

}  // namespace game
