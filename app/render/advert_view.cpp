#include "app/render/advert_view.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/services/ad_screen.h"

namespace app::desktop {

namespace {

// Density-independent pixels to screen pixels: a 720-pixel-high window is the base, and a
// smaller window is a smaller phone screen of the same shape, so adverts keep their share of
// it (a banner stays a strip along its edge) as the game's own screens do.
float Density(float screenHeight) { return std::max(0.25f, screenHeight / 720.0f); }

// The smallest close button a finger hits, in screen pixels.
constexpr float kMinCloseSide = 32;

AdvertBox CloseBox(float w, float h) {
    float side = std::max(kMinCloseSide, 44 * Density(h));
    float margin = 16 * Density(h);
    return {.x = w - side - margin, .y = margin, .width = side, .height = side,
            .r = 0.1f, .g = 0.1f, .b = 0.1f, .a = 0.9f,
            .text = "X", .fontSize = side * 0.55f, .round = true};
}

// The first network's full-screen advert that is up, and that network.
struct FullScreen {
    eng::AdScreen* network = nullptr;
    eng::ScreenAdvert advert;
    bool up() const { return network != nullptr; }
};

FullScreen CurrentFullScreen(eng::Engine& engine) {
    if (auto* screens = engine.Find<eng::AdScreens>())
        for (eng::AdScreen* network : screens->networks)
            if (auto ad = network->screenAdvert()) return {network, *ad};
    return {};
}

}  // namespace

std::vector<AdvertBox> CollectAdverts(eng::Engine& engine, float w, float h) {
    std::vector<AdvertBox> out;
    float dp = Density(h);
    if (auto* screens = engine.Find<eng::AdScreens>())
        for (eng::AdScreen* network : screens->networks)
            for (const eng::VisibleBanner& banner : network->visibleBanners()) {
                auto place = eng::PlaceAdvert(banner.size, banner.position, static_cast<int>(w / dp), static_cast<int>(h / dp));
                AdvertBox b;
                b.x = static_cast<float>(place.x) * dp, b.y = static_cast<float>(place.y) * dp;
                b.width = static_cast<float>(place.width) * dp, b.height = static_cast<float>(place.height) * dp;
                b.r = 0.98f, b.g = 0.85f, b.b = 0.25f, b.a = 1;
                b.text = banner.size == eng::AdSize::MediumRectangle() ? "Advert\nFarm Supplies" : "Advert - Farm Supplies";
                b.fontSize = std::min(b.height * 0.4f, 18 * dp);
                out.push_back(b);
            }
    FullScreen f = CurrentFullScreen(engine);
    if (!f.up()) return out;
    AdvertBox back;
    back.width = w, back.height = h;
    back.r = 0.12f, back.g = 0.35f, back.b = 0.6f, back.a = 1;
    out.push_back(back);
    AdvertBox title;
    title.x = 0, title.y = h * 0.3f, title.width = w, title.height = h * 0.2f;
    title.a = 0;
    title.text = f.advert.title;
    title.fontSize = 48 * dp;
    out.push_back(title);
    AdvertBox detail = title;
    detail.y = h * 0.5f;
    detail.text = f.advert.detail;
    detail.fontSize = 22 * dp;
    out.push_back(detail);
    if (f.advert.closable) out.push_back(CloseBox(w, h));
    return out;
}

bool FullScreenAdvertUp(eng::Engine& engine) { return CurrentFullScreen(engine).up(); }

bool ClickAdverts(eng::Engine& engine, float x, float y, float w, float h) {
    FullScreen f = CurrentFullScreen(engine);
    if (f.up()) {
        AdvertBox close = CloseBox(w, h);
        if (f.advert.closable && x >= close.x && y >= close.y && x < close.x + close.width && y < close.y + close.height)
            f.network->CloseFullScreenAdvert();
        return true;
    }
    for (const AdvertBox& b : CollectAdverts(engine, w, h))
        if (x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height) return true;
    return false;
}

bool CloseAdvertFromKeys(eng::Engine& engine) {
    FullScreen f = CurrentFullScreen(engine);
    return f.up() && f.advert.closable && f.network->CloseFullScreenAdvert();
}

}  // namespace app::desktop
