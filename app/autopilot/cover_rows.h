// Course: while the field's progress bar is up, drive along the rows of crop bushes still
// to work, one pass a row from its first bush to its last, the machine behind passing
// over them. Rows run along the field's length (world z); a pass starts well before the
// row, so the tractor is on its line when the first bush comes.
#pragma once

#include <utility>
#include <vector>

#include "app/autopilot/drive.h"

namespace app::autopilot {

class CoverBushRows : public Course {
public:
    bool Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) override;

    // The rows of bushes still to work (their volumes still on), from west to east.
    struct Row {
        float x = 0;
        float minZ = 0, maxZ = 0;
    };
    static std::vector<Row> RowsToWork(eng::Engine& engine);

private:
    struct Pass {
        float x = 0;
        float dir = 1;  // +1 along z, -1 against it
        float startZ = 0, endZ = 0;  // the first and last bush to work, in driving order
        bool onLine = false;  // the run along the row has begun
        double startedAt = 0;
    };
    bool ChoosePass(Pilot& pilot, const eng::Transform& vehicle);

    bool active_ = false;
    Pass pass_;
    std::vector<std::pair<float, double>> skipped_;  // row x, until when
};

}  // namespace app::autopilot
