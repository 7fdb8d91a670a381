/*
 * Both classes ask the page for a save through Module.farmsimSave, one when Start is called, the
 * other when a folder scan differs from the last; without that hook the request does nothing.
 */
#include "app/web/web_storage.h"

#include <emscripten.h>

namespace app::web {

void IndexedDbCopy::Start() {
    EM_ASM({ if (Module.farmsimSave) Module.farmsimSave(); });
}

bool IndexedDbCopy::Copying() const {
    return EM_ASM_INT({ return Module.farmsimSaving ? Module.farmsimSaving() : 0; }) != 0;
}

// One `name:size:time;` per entry, so an added, removed or resized file changes the text; a folder
// that can't be opened gives an empty one.
std::string StorageSync::Fingerprint() const {
    std::string print;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::error_code fileEc;
        auto size = entry.file_size(fileEc);
        auto time = entry.last_write_time(fileEc).time_since_epoch().count();
        print += entry.path().filename().string() + ':' + std::to_string(static_cast<unsigned long long>(size)) + ':' + std::to_string(static_cast<long long>(time)) + ';';
    }
    return print;
}

void StorageSync::Update() {
    std::string now = Fingerprint();
    // written_ starts empty, so the first call that finds a file asks for a save.
    if (now == written_) return;
    written_ = now;
    // The page queues writes so two never overlap (farmsim.html, farmsimSave).
    EM_ASM({ if (Module.farmsimSave) Module.farmsimSave(); });
}

}  // namespace app::web
