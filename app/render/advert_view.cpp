#include "app/render/advert_view.h"

#include <algorithm>

#include "app/screen_controls.h"
#include "platform/core/engine.h"
#include "platform/services/ad_screen.h"

namespace app::render {

namespace {

// Density-independent pixels to screen pixels: a 720-pixel-high window is the base, and a
// smaller window is a smaller phone screen of the same shape, so adverts keep their share of
// it (a banner stays a strip along its edge) as the game's own screens do.
float Density(float screenHeight) { return std::max(0.25f, screenHeight / 720.0f); }

AdvertBox CloseBox(float w, float h) {
    // Never smaller than a fingertip, in points, however small the screen.
    float side = std::max(app::kMinTouchPoints, 44 * Density(h));
    float margin = 16 * Density(h);
    return {.x = w - side - margin, .y = margin, .width = side, .height = side,
            .r = 0.1f, .g = 0.1f, .b = 0.1f, .a = 0.9f,
            .text = "X", .fontSize = side * 0.55f, .round = true, .picture = {}};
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

// The simulators' house adverts: made-up products of the farm's world.
struct HouseAdvert {
    const char* name;
    const char* line;
    const char* picture;
    float r, g, b;  // the backdrop's colour
};
constexpr HouseAdvert kHouseAdverts[] = {
    {"Golden Grain Seeds", "Bigger harvests from the first sowing", "star", 0.78f, 0.55f, 0.12f},
    {"FarmFuel", "A full tank for every season", "fuel", 0.15f, 0.45f, 0.25f},
    {"Tractor Mart", "New tractors every week in your garage", "engine", 0.55f, 0.15f, 0.12f},
    {"Cash Crop Weekly", "Tips to earn more from every field", "icon_cash", 0.12f, 0.35f, 0.6f},
};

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
    const HouseAdvert& ad = kHouseAdverts[f.advert.pick % (sizeof kHouseAdverts / sizeof kHouseAdverts[0])];
    AdvertBox back;
    back.width = w, back.height = h;
    back.r = ad.r, back.g = ad.g, back.b = ad.b, back.a = 1;
    out.push_back(back);
    // A light card in the middle: the product's picture on its left, its name and line beside.
    AdvertBox card;
    card.width = w * 0.76f, card.height = h * 0.5f;
    card.x = (w - card.width) / 2, card.y = h * 0.22f;
    card.r = card.g = card.b = 0.97f, card.a = 1, card.round = true;
    out.push_back(card);
    AdvertBox picture;
    const float side = card.height * 0.7f;
    picture.x = card.x + card.height * 0.15f, picture.y = card.y + card.height * 0.15f;
    picture.width = picture.height = side;
    picture.a = 0;
    picture.picture = ad.picture;
    out.push_back(picture);
    const float textX = picture.x + side + card.height * 0.1f, textW = card.x + card.width - textX - 8 * dp;
    AdvertBox title;
    title.x = textX, title.y = card.y + card.height * 0.18f, title.width = textW, title.height = card.height * 0.34f;
    title.a = 0;
    title.text = ad.name;
    title.fontSize = std::min(44 * dp, title.height * 0.75f);
    title.r = title.g = title.b = 0.1f;
    out.push_back(title);
    AdvertBox line = title;
    line.y = card.y + card.height * 0.55f, line.height = card.height * 0.22f;
    line.text = ad.line;
    line.fontSize = std::min(22 * dp, line.height * 0.75f);
    out.push_back(line);
    // What the wait is for, under the card: the reward comes once the video has played.
    AdvertBox note;
    note.x = 0, note.y = card.y + card.height + h * 0.06f, note.width = w, note.height = h * 0.08f;
    note.a = 0;
    note.text = !f.advert.rewarded ? "Advert"
                : f.advert.closable ? "Reward earned: close the advert to collect it"
                                    : "Your reward is on its way...";
    note.fontSize = std::min(22 * dp, note.height * 0.7f);
    out.push_back(note);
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

}  // namespace app::render
