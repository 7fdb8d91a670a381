/*
 * Decides each frame which layers of the sun's shadow map need drawing, and gets the right map
 * ready for it. The caller describes each layer in a ShadowKey, passes one to BeginStill and then
 * one to BeginMoving, and draws the casters when a call returns true. An equal key lets a layer
 * stand, while a new still layer also makes the combined map stale. The view then samples the map
 * that texture() names.
 */
#include "app/render/shadow_cache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace app::render {

void ShadowKey::Add(std::uint64_t value) {
    bits_.push_back(static_cast<std::uint32_t>(value));
    bits_.push_back(static_cast<std::uint32_t>(value >> 32));
}

// Copies the floats' bits, so keys compare exactly: 0 and -0 count as a change, which costs a
// redraw at most.
void ShadowKey::Add(const Mat4& m) {
    std::size_t at = bits_.size();
    bits_.resize(at + m.m.size());
    std::memcpy(bits_.data() + at, m.m.data(), m.m.size() * sizeof(float));
}

void ShadowKey::Add(std::uint64_t mesh, const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    Add(mesh);
    // The count keeps one mesh's matrices apart from the number of the mesh added after it.
    Add(instances.size());
    for (const MeshInstance& i : instances) Add(i.model);
}

// Leaves framebuffer 0 and texture 0 bound. On failure the names stay in `map` for Release to
// delete.
bool ShadowCache::Make(Map& map, int size) {
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    // WebGL 2 takes a 24-bit depth texture only with this type.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    const GLenum noColour = GL_NONE;  // glDrawBuffers: OpenGL ES 3 has no glDrawBuffer
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

void ShadowCache::Release(Map& map) {
    if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
    if (map.texture) glDeleteTextures(1, &map.texture);
    map = {};
}

bool ShadowCache::Resize(int size) {
    Shutdown();
    size_ = size;
    if (size <= 0) return true;
    return Make(still_, size) && Make(live_, size);
}

void ShadowCache::Shutdown() {
    Release(still_);
    Release(live_);
    size_ = 0;
    // The keys are kept, so these flags are what stops an equal key from matching maps that are
    // gone.
    stillValid_ = liveValid_ = showsStill_ = false;
}

void ShadowCache::Bind(const Map& map) const {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, size_, size_);
}

bool ShadowCache::BeginStill(const ShadowKey& key) {
    if (!caching_) {
        // One map for both layers, cleared and drawn whole; the still layer's map is kept.
        liveValid_ = showsStill_ = false;
        Bind(live_);
        glClear(GL_DEPTH_BUFFER_BIT);
        return true;
    }
    if (stillValid_ && key == stillKey_) return false;
    stillKey_ = key;
    // Marked before anything is drawn, so a caller that gets true must draw the layer in full.
    stillValid_ = true;
    liveValid_ = false;  // its copy of the still layer is old
    ++stillDraws_;
    Bind(still_);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

bool ShadowCache::BeginMoving(const ShadowKey& key, bool any) {
    if (!caching_) {
        // Not cleared here, as BeginStill has made the still layer's place in this same map.
        Bind(live_);
        return true;
    }
    showsStill_ = !any;
    if (!any) return false;
    // The still layer need not be part of this key, because BeginStill clears liveValid_ when that
    // layer changes.
    if (liveValid_ && key == movingKey_) return false;
    movingKey_ = key;
    liveValid_ = true;
    // depth copies exactly between maps of one format and size; the moving casters then
    // take the nearer depth texel by texel, as in a map drawn whole.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.fbo);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    Bind(live_);
    return true;
}

std::vector<std::uint32_t> ShadowCache::ReadDepths() const {
    std::vector<std::uint32_t> depths;
    if (size_ <= 0) return depths;
    // Filled with zeros, which is what an Emscripten build returns.
    depths.resize(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_));
#ifndef __EMSCRIPTEN__
    glBindFramebuffer(GL_FRAMEBUFFER, showsStill_ ? still_.fbo : live_.fbo);
    glReadPixels(0, 0, size_, size_, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
#endif
    return depths;
}

}  // namespace app::render
