// Keeps the saved progress in the browser: the page mounts `folder` on IndexedDB and loads
// it before the game starts; StorageSync writes it back whenever a file in it changed, one
// write at a time, and the page tells when the last one is in IndexedDB.
#pragma once

#include <filesystem>
#include <string>

namespace app::web {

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
