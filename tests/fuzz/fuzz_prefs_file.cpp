// The save file as found on disk, mutated: the store opens it, reads what it can, writes a
// level's completion and closes, and never crashes, whatever the file holds. A file it
// cannot trust must be set aside and the completion still saved in a fresh one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder for the whole run, in memory when the system offers it.
class Scratch {
public:
    Scratch() {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "farmsim-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

const fs::path& Folder() {
    static const Scratch scratch;
    return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = Folder();
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    fs::path file = dir / eng::SqlitePrefsStore::kFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Engine engine;  // takes the store's log lines
    {
        eng::SqlitePrefsStore store(file);
        for (const eng::PrefEntry& e : store.List()) (void)store.HasKey(e.key);
        {
            eng::PrefsTransaction completion(store);
            store.SetInt("TOTALUNLOCKEDLEVELS", store.GetInt("TOTALUNLOCKEDLEVELS") + 1);
            store.SetInt("Earning", store.GetInt("Earning") + 300);
        }
        store.Poll();
        if (store.persistent() && store.unsavedCount() != 0) __builtin_trap();  // a writable store saved it
    }
    return 0;
}
