// What the advert networks put on the screen, in one shape for every network: where a
// banner sits, and AdScreen, the face each network simulator turns to the screen (its
// banners, its full-screen advert and that advert's close button). The player draws and
// clicks every network through AdScreens, the engine's list of them, and names none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

// Where a banner is anchored on the screen; edges are centred along their length.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Pixels from the top-left corner of the screen.
struct AdRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AdRect&) const = default;
};
// How long a full-screen interstitial stays up before its close button comes, on every
// simulated network (each keeps it as a setting starting at this value).
inline constexpr double kInterstitialCloseWait = 3.0;  // seconds

// Where an advert of `size` anchored at `position` sits on a screen of the given size.
AdRect PlaceAdvert(AdSize size, AdPosition position, int screenWidth, int screenHeight);

// A banner on the screen.
struct VisibleBanner {
    std::uint64_t id = 0;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

// A full-screen advert as the screen shows it.
struct ScreenAdvert {
    std::uint64_t pick = 0;  // which of the house adverts it shows (any number; the same for one advert)
    bool rewarded = false;   // a rewarded video: the reward comes once it has played
    bool closable = true;    // its close button is there
};

class AdScreen {
public:
    virtual ~AdScreen() = default;
    virtual std::vector<VisibleBanner> visibleBanners() const { return {}; }
    // The full-screen advert up now, if any.
    virtual std::optional<ScreenAdvert> screenAdvert() const = 0;
    // The close button; false when no advert is up or its button is not there yet.
    virtual bool CloseFullScreenAdvert() = 0;
};

// The engine's advert networks, each attached once (AttachAdSimulators); a full-screen
// advert of an earlier one is drawn before a later one's.
struct AdScreens {
    std::vector<AdScreen*> networks;
};

}  // namespace eng
