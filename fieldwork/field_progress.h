// The field's progress rule shared by the ploughing tiles and the crop bushes: the count
// and target live on LevelScript.instance, the bar on GameplayManager.instance. Callers
// decide the moment of the completion test and which completion call follows it.
#pragma once

namespace game::field {

// The count stands exactly at the target and the field has not yet been declared
// complete: the next completion test declares it.
bool ReadyToComplete();

// Adds one to the count and shows the new count on the progress bar.
void CountOne();

}  // namespace game::field
