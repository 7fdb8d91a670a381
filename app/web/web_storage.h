// Keeps the saved progress in the browser: the page mounts `folder` on IndexedDB and loads
// it before the game starts. Every commit of the preference store is copied back to
// IndexedDB (IndexedDbCopy), and the store counts as saving until the copy is in;
// StorageSync also copies any other change to the folder's files, once a frame.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/prefs.h"

namespace app::web {

// The page's copy of /data to IndexedDB (farmsim.html: farmsimSave, farmsimSaving); a
// copy asked for while one is under way follows it.
class IndexedDbCopy final : public eng::LastingCopy {
public:
    void Start() override;
    bool Copying() const override;
};

class StorageSync {
public:
    explicit StorageSync(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Once a frame: starts a write back to IndexedDB when the folder changed since the last.
    void Update();

private:
    std::string Fingerprint() const;
    std::filesystem::path folder_;
    std::string written_;
};

}  // namespace app::web
