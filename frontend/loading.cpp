#include "frontend/loading.h"

namespace game {

void LoadingManager::LoadScene(std::string Scene) {
    SceneName = std::move(Scene);
    eng::Engine::Current()->LoadSceneAsync(SceneName);
}

}  // namespace game
