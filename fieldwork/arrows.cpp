/*
 * Turns the guidance arrows and heading markers each frame, and shows the machine of the level
 * series being played. The tractor's arrow first settles its aim, refreshed at intervals from the
 * field's unworked pieces, then gives that one point to both its rotation and the minimap's pin.
 * The level script, the gameplay manager and the objects they name must be in place when a Start
 * here takes its target from them; PlayerNavigation instead tries again each frame.
 */
#include "fieldwork/arrows.h"

#include <cmath>

#include "fieldwork/row_guide.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/core/time.h"
#include "platform/data/registry.h"
#include "platform/ui/minimap.h"
#include "platform/services/prefs.h"

namespace game {

namespace {

// Looks along the target's forward: its heading and pitch, never its roll.
void CopyHeading(eng::Transform& marker, const eng::Transform& target) {
    marker.SetRotation(eng::Quaternion::LookRotation(target.forward(), eng::Vector3::up()));
}

}  // namespace

void TractorArrow::Start() {
    instance = this;
    target = &LevelScript::instance->ConnectorTrigger->transform();
}

void TractorArrow::Update() {
    const GameplayManager* gm = GameplayManager::instance.get();
    const bool onField = target && gm && gm->Field && target.get() == &gm->Field->transform() && gm->CurrentTractor;
    if (!onField) {
        piece_.reset();
        // Zero makes the first frame back on the field look up a piece at once, not wait out the
        // old interval.
        nextLookUp_ = 0;
    } else if (eng::Time::time() >= nextLookUp_) {
        const eng::Transform& tractor = gm->CurrentTractor->transform();
        piece_ = NextUnworkedPiece(gameObject().engine(), tractor.position(), tractor.forward());
        // After a look-up at 10.00 s the next comes on the first frame at or past 10.25 s; until
        // then the last result stands.
        nextLookUp_ = eng::Time::time() + 0.25f;
    }
    const std::optional<eng::Vector3> at = aim();
    if (at) transform().LookAt(*at, eng::Vector3::up());
    if (eng::Minimap* map = eng::Minimap::instance.get()) {
        map->pinned = at.has_value();
        if (at) map->pin = *at;
    }
}

void TractorArrow::OnDisable() {
    // Update renews the pin only while the arrow runs, so without this the last pin would stay on
    // the map.
    if (eng::Minimap* map = eng::Minimap::instance.get()) map->pinned = false;
}

std::optional<eng::Vector3> TractorArrow::aim() const {
    if (!target) return std::nullopt;
    if (piece_) return piece_;
    return target->position();
}

// The farmer's arrow stays level, turning only about the vertical: tilted down at a point on
// the ground near him, the view from behind and above would show it pointing back at the
// player.
void PlayerNavigation::Update() {
    if (!target && LevelScript::instance) target = &LevelScript::instance->TractorTrigger->transform();
    if (!target) return;
    eng::Vector3 at = target->position(), own = transform().position();
    // The look-at point below takes the arrow's own height: from height 2, a target at (3, 0, 4)
    // becomes (3, 2, 4). Within 0.1 mm on both horizontal axes that leaves no usable direction.
    if (std::fabs(at.x - own.x) < 1e-4f && std::fabs(at.z - own.z) < 1e-4f) return;  // straight below: as it was
    transform().LookAt({at.x, own.y, at.z}, eng::Vector3::up());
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
    // An unset Mode reads as 0. Each test only switches its own machine on; the other keeps its
    // state.
    if (eng::PlayerPrefs::GetInt(keys::Mode, 0) == keys::NormalSeries) Machine_Wheat->SetActive(true);
    if (eng::PlayerPrefs::GetInt(keys::Mode, 0) == keys::CottonSeries) Machine_Cotton->SetActive(true);
}

void RegisterArrowTypes(eng::TypeRegistry& registry) {
    registry.Register<TractorArrow>("TractorArrow").Field("target", &TractorArrow::target);
    registry.Register<PlayerNavigation>("PlayerNavigation");
    registry.Register<ArrowLookAt>("ArrowLookAt");
    registry.Register<ArrowLookAt_2>("ArrowLookAt_2");
    registry.Register<ArrowLookAt_3>("ArrowLookAt_3").Field("Target", &ArrowLookAt_3::Target);
    registry.Register<TractorNavigation>("TractorNavigation")
        .Field("Arrow", &TractorNavigation::Arrow)
        .Field("Machine_Wheat", &TractorNavigation::Machine_Wheat)
        .Field("Machine_Cotton", &TractorNavigation::Machine_Cotton);
}

}  // namespace game
