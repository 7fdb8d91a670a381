#include "fieldwork/ambient.h"

namespace game {

void Rotate_::Update() { transform().Rotate({0, yAmount, 0}); }

}  // namespace game
