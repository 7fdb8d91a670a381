// Runs one change of progress in a child process under a FaultyVfs and kills it at a chosen
// write of that change, for the tests that a killed game leaves a store holding all of a
// change or none of it; and the folder copies and store snapshots those tests compare.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/services/prefs.h"

namespace testkit {

// What `body` is handed in the child: it calls Arm() right before the change it is about,
// so the writes of opening the game and its scenes are not counted.
class KillPoint {
public:
    virtual ~KillPoint() = default;
    virtual void Arm() = 0;
};

// Forks; the child runs `body` (false ends it as a failure) and is SIGKILLed as it starts
// write `killAt` counted from Arm (0: never). The number of writes from Arm to the child's
// end when it finished, -1 when it was killed, -2 when it ended any other way.
int RunChangeInChild(int killAt, const std::function<bool(KillPoint&)>& body);

// Every key and value of the store file in `dir` (empty when there is none).
std::map<std::string, eng::PrefValue> StoreSnapshot(const std::filesystem::path& dir);
std::string Describe(const std::map<std::string, eng::PrefValue>& snapshot);

// Replaces folder `to` with a copy of `from`.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace testkit
