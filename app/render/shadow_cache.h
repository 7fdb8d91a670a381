// The sun's shadow map in two layers, as the sun never moves: the still casters are drawn
// into a map kept between frames, again only when they or the sun's box change, and the
// moving casters each frame over a copy of it. When nothing moved since the last frame the
// map stands as it is. The view samples texture(). Owns its GL objects: Shutdown before the
// context goes.
#pragma once

#include <cstdint>
#include <vector>

#include "app/render/view_math.h"

namespace app::render {

// Every bit that decides a layer's depth picture: the sun's box, and each mesh drawn with its
// instances' matrices. Two layers with equal keys draw the same depths.
class ShadowKey {
public:
    void Clear() { bits_.clear(); }
    void Add(std::uint64_t value);
    void Add(const Mat4& m);
    // A mesh (any number naming it) and the matrices of its instances; none adds nothing.
    void Add(std::uint64_t mesh, const std::vector<MeshInstance>& instances);
    bool operator==(const ShadowKey&) const = default;

private:
    std::vector<std::uint32_t> bits_;
};

class ShadowCache {
public:
    // Makes the maps `size` texels a side (none for 0); false when the driver cannot draw
    // depth into them.
    bool Resize(int size);
    void Shutdown();
    // Off: every frame both layers are drawn again into one cleared map (for comparisons);
    // the still layer's map is left as it was.
    void SetCaching(bool on) { caching_ = on; }

    // The still layer of this frame: true when it must be drawn, with its map bound and
    // cleared for it.
    bool BeginStill(const ShadowKey& key);
    // Then the moving layer (`any`: whether there are moving casters): true when it must be
    // drawn, with the map bound that already holds the still layer.
    bool BeginMoving(const ShadowKey& key, bool any);
    // The depth texture the view samples this frame.
    unsigned texture() const { return showsStill_ ? still_.texture : live_.texture; }

    // Times the still layer was drawn, for tests of what a change costs.
    long long stillDraws() const { return stillDraws_; }
    // The depths of this frame's map, row by row from the bottom (desktop GL only).
    std::vector<std::uint32_t> ReadDepths() const;

private:
    struct Map {
        unsigned texture = 0, fbo = 0;
    };
    static bool Make(Map& map, int size);
    static void Release(Map& map);
    void Bind(const Map& map) const;

    Map still_, live_;
    int size_ = 0;
    bool caching_ = true;
    bool stillValid_ = false, liveValid_ = false;  // what the maps hold matches the keys below
    bool showsStill_ = false;
    ShadowKey stillKey_, movingKey_;
    long long stillDraws_ = 0;
};

}  // namespace app::render
