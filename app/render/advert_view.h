// The adverts on screen, drawn from what every advert network shows (eng::AdScreens: the ads
// SDK's banners and full-screen adverts, the second network's full-screen advert): a banner strip
// at its edge, the medium rectangle at its corner, the full-screen house advert (a product of
// the farm's world with its picture, name and line, never a unit's id) with its close button
// once its wait is over. A full-screen advert takes every click and key; only its close button acts.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app::render {

struct AdvertBox {
    float x = 0, y = 0, width = 0, height = 0;  // points (the widgets' space), y downwards
    float r = 1, g = 1, b = 1, a = 1;  // the body's colour; with a = 0 no body, and the text's colour
    std::string text;      // drawn centred when not empty
    float fontSize = 16;   // pixels
    bool round = false;    // round corners
    std::string picture;   // a picture of content/images fitted into the box, when not empty
};

// Banners first, then any full-screen advert over everything.
std::vector<AdvertBox> CollectAdverts(eng::Engine& engine, float screenWidth, float screenHeight);
bool FullScreenAdvertUp(eng::Engine& engine);
// A click at a point: closes the full-screen advert when on its close button. True when an
// advert took the click (so nothing under it is pressed).
bool ClickAdverts(eng::Engine& engine, float x, float y, float screenWidth, float screenHeight);
// Escape / Enter / pad B on a full-screen advert: its close button, when it has one.
bool CloseAdvertFromKeys(eng::Engine& engine);

}  // namespace app::render
