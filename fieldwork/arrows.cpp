/*
 * Steers guidance arrows in two ways: aiming at a target's position, or copying a target's forward
 * direction. Targets come from the LevelScript and GameplayManager instances, mostly once in
 * Start, so those instances must exist by then. PlayerNavigation instead looks its target up from
 * Update.
 */
#include "fieldwork/arrows.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"

namespace game {

namespace {

// Full look-at with the world's up as the hint: the arrow tilts towards higher or lower targets.
void PointAt(eng::Transform& arrow, const eng::Transform& target) {
    arrow.LookAt(target.position(), eng::Vector3::up());
}

// Looks along the target's forward: its heading and pitch, never its roll.
void CopyHeading(eng::Transform& marker, const eng::Transform& target) {
    marker.SetRotation(eng::Quaternion::LookRotation(target.forward(), eng::Vector3::up()));
}

}  // namespace

void TractorArrow::Start() {
    instance = this;
    // Replaces a target assigned before this Start, so other components must set theirs
    // afterwards.
    target = &LevelScript::instance->ConnectorTrigger->transform();
}

void TractorArrow::Update() {
    if (target) PointAt(transform(), *target);
}

void PlayerNavigation::Update() {
    // Retried each frame while the target is empty, which lets this arrow start before the level
    // script; once found, the lookup is skipped.
    if (!target && LevelScript::instance) target = &LevelScript::instance->TractorTrigger->transform();
    if (target) PointAt(transform(), *target);
}

void ArrowLookAt::Start() { Target = &GameplayManager::instance->PlayerFarmer->transform(); }

void ArrowLookAt::Update() { CopyHeading(transform(), *Target); }

void ArrowLookAt_2::Start() { Target = &GameplayManager::instance->CurrentTractor->transform(); }

void ArrowLookAt_2::Update() {
    if (Target) CopyHeading(transform(), *Target);
}

void ArrowLookAt_3::Start() {
    instance = this;
    Target = &GameplayManager::instance->PlayerFarmer->transform();
}

void ArrowLookAt_3::Update() { CopyHeading(transform(), *Target); }

void TractorNavigation::OnEnable() { instance = this; }

void TractorNavigation::Start() {
    // An unsaved Mode reads as 0. A mode matching neither series switches on no machine here.
    if (eng::PlayerPrefs::GetInt(keys::Mode, 0) == keys::NormalSeries) Machine_Wheat->SetActive(true);
    if (eng::PlayerPrefs::GetInt(keys::Mode, 0) == keys::CottonSeries) Machine_Cotton->SetActive(true);
}

}  // namespace game
