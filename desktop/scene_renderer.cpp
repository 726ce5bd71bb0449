#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <initializer_list>

#include "desktop/scene_shaders.h"
#include "platform/game_object.h"
#include "platform/render/asset_release.h"
#include "platform/render/camera.h"
#include "platform/render/cloth.h"
#include "platform/render/frustum.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/world.h"

namespace desktop {

using platform::Vec3;
using platform::Vec4;

namespace {

// Serves both as the interval between sweeps and as the age at which a mesh goes. One last used in
// frame 10 is 290 frames old at frame 300 and stays; the sweep at frame 600 frees it.
constexpr uint64_t kEvictAfterFrames = 300;
const Vec3 kHorizon{0.78f, 0.84f, 0.9f};
const Vec3 kZenith{0.3f, 0.5f, 0.85f};
constexpr float kFogDensity = 1.0f / 420;  // per metre: a haze at a few hundred metres
constexpr float kShadowReach = 45;         // metres around the view's focus that cast shadows
// The shadow square is 90 metres wide, so one texel covers about 9 centimetres.
constexpr int kShadowMapSize = 1024;
constexpr GLsizei kVertexFloats = 10;  // position, normal, colour
// Meshes thinner than this (roads, bays, flat ground) would only shadow themselves: the shadow map
// leaves them out, and they would be most of its pixels.
constexpr float kFlatHalfHeight = 0.1f;

// The sun's view moves in steps of this many of the map's texels, so between steps every shadow
// edge stays on its texels (no crawling as the camera moves) and still casters need not be drawn
// again. The map reaches a step further than kShadowReach each way, so the lag of a step never
// uncovers what lies within kShadowReach of the focus.
constexpr int kShadowStepTexels = 64;
constexpr float kShadowStep = 2 * kShadowReach * kShadowStepTexels /
                              static_cast<float>(kShadowMapSize - 2 * kShadowStepTexels);
constexpr float kShadowHalfWidth = kShadowReach + kShadowStep;
// A caster that stayed put for this many shadow passes is drawn once into the kept depth of still
// casters; the others (vehicles, walkers) are drawn over a copy of it every pass.
constexpr uint64_t kStillPasses = 30;

// A depth texture of the shadow map's size, and a framebuffer that draws into it.
bool make_depth_target(GLuint& texture, GLuint& framebuffer, bool compared) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    set_smooth_clamped_texture();
    if (compared) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Lays the bound vertex buffer out for the bound vertex array as interleaved floats: attribute i
// takes sizes[i] of them, in order, and each vertex `stride` of them.
void float_attributes(std::initializer_list<GLint> sizes, GLsizei stride) {
    GLuint index = 0;
    std::size_t offset = 0;
    for (const GLint size : sizes) {
        glEnableVertexAttribArray(index);
        // The buffer offset travels in the pointer argument. Sizes {3, 4, 1} with stride 8 start
        // at bytes 0, 12 and 28, with 32 bytes from one vertex to the next.
        glVertexAttribPointer(index++, size, GL_FLOAT, GL_FALSE, stride * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size;
    }
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (particle_vao_) glDeleteVertexArrays(1, &particle_vao_);
    if (particle_vbo_) glDeleteBuffers(1, &particle_vbo_);
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    if (still_fbo_) glDeleteFramebuffers(1, &still_fbo_);
    if (still_texture_) glDeleteTextures(1, &still_texture_);
}

std::string SceneRenderer::init() {
    using namespace shaders;
    const std::string version = "#version 330 core\n";
    // Both mesh shaders come from the same vertex source, switched by the macro. The version line
    // is put in front because GLSL wants it before anything else.
    const std::string shadowed = version + "#define SHADOWED 1\n" + kMeshLighting + kMeshVertex;
    const std::string sunlit = version + "#define SHADOWED 0\n" + kMeshLighting + kMeshVertex;
    if (std::string e = shadowed_shader_.build(shadowed.c_str(), kShadowedFragment); !e.empty())
        return "mesh " + e;
    if (std::string e = sunlit_shader_.build(sunlit.c_str(), kShadedFragment); !e.empty())
        return "mesh " + e;
    if (std::string e = depth_shader_.build(kDepthVertex, kDepthFragment); !e.empty())
        return "shadow " + e;
    if (std::string e = sky_shader_.build(kSkyVertex, kSkyFragment); !e.empty()) return "sky " + e;
    if (std::string e = particle_shader_.build(kParticleVertex, kParticleFragment); !e.empty())
        return "particle " + e;
    glGenVertexArrays(1, &sky_vao_);
    if (std::string e = make_shadow_map(); !e.empty()) return e;
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    // Must match the eight floats that draw_particles() writes per particle. The vertex array
    // remembers the buffer, so refilling it later needs no new layout.
    float_attributes({3, 4, 1}, 8);  // position, colour, size
    glBindVertexArray(0);
    return {};
}

// Returns the up-to-date GPU copy, creating or refilling it as needed. The version check makes
// repeated calls within a frame cheap, so both passes call it freely. The draw list keeps the
// record's address, so later insertions must not move it.
SceneRenderer::GpuMesh& SceneRenderer::upload(const platform::Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh.id());
    GpuMesh& g = it->second;
    // Marked before the early return, or unchanged meshes would look unused and be evicted.
    g.used_frame = frame_;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array records this element buffer binding, so it has to be made while the
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        float_attributes({3, 3, 4}, kVertexFloats);  // position, normal, colour
        glBindVertexArray(0);
    } else if (g.version == mesh.version()) {
        return g;
    }
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    // A list whose length differs from the vertices is ignored as a whole: normals then all point
    // up and colours take the default.
    const bool have_normals = normals.size() == vertices.size();
    const bool have_colors = colors.size() == vertices.size();
    vertex_data_.resize(vertices.size() * kVertexFloats);
    Vec3 lo(vertices.empty() ? Vec3(0) : vertices[0]), hi(lo);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        lo = glm::min(lo, vertices[i]);
        hi = glm::max(hi, vertices[i]);
        const Vec3 n = have_normals ? normals[i] : Vec3(0, 1, 0);
        const platform::Color c = have_colors ? colors[i] : platform::Color{};  // all paint
        float* v = &vertex_data_[i * kVertexFloats];
        v[0] = vertices[i].x, v[1] = vertices[i].y, v[2] = vertices[i].z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
        v[6] = c.r, v[7] = c.g, v[8] = c.b, v[9] = c.a;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const auto vertex_bytes = static_cast<GLsizeiptr>(vertex_data_.size() * sizeof(float));
    // A dent keeps the vertex count: the buffer is overwritten in place, its indices left alone.
    if (!fresh && g.vertex_floats == vertex_data_.size())
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertex_bytes, vertex_data_.data());
    else
        glBufferData(GL_ARRAY_BUFFER, vertex_bytes, vertex_data_.data(), GL_DYNAMIC_DRAW);
    if (fresh || g.triangles_version != mesh.triangles_version()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                     mesh.triangles().data(), GL_DYNAMIC_DRAW);
    }
    glBindVertexArray(0);
    g.vertex_floats = vertex_data_.size();
    g.triangles_version = mesh.triangles_version();
    g.version = mesh.version();
    g.bounds = platform::Bounds::from_min_max(lo, hi);
    g.index_count = static_cast<GLsizei>(mesh.triangles().size());
    return g;
}

std::string SceneRenderer::make_shadow_map() {
    if (!make_depth_target(shadow_texture_, shadow_fbo_, true) ||
        !make_depth_target(still_texture_, still_fbo_, false))
        return "the shadow map's framebuffer is incomplete";
    return {};
}

platform::Mat4 SceneRenderer::sun_view(const platform::Camera& camera, const Vec3& sun) {
    const platform::Transform& t = camera.transform();
    const Vec3 focus = t.position() + t.forward() * (kShadowReach * 0.6f);
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // World to the sun's axes: across its view, and along its rays.
    const platform::Mat4 turn = glm::lookAt(Vec3(0), sun, up);
    const Vec3 f(turn * Vec4(focus, 1));
    // The focus keeps its step until the camera's has drifted a whole step from it.
    if (turn != sun_turn_ ||
        glm::any(glm::greaterThan(glm::abs(f - sun_focus_), Vec3(kShadowStep)))) {
        sun_turn_ = turn;
        sun_focus_ = glm::round(f / kShadowStep) * kShadowStep;
    }
    // The sun looks at its focus from 150 m back along its rays.
    const Vec3 back(turn * Vec4(sun * 150.0f, 0));
    const platform::Mat4 view = glm::translate(platform::Mat4(1), back - sun_focus_) * turn;
    return glm::ortho(-kShadowHalfWidth, kShadowHalfWidth, -kShadowHalfWidth, kShadowHalfWidth,
                      1.0f, 320.0f) *
           view;
}

void SceneRenderer::draw_shadow_map(const platform::RenderRegistry& registry,
                                    const platform::Mat4& light) {
    // Meshes thinner than a flat slab only shadow themselves, and those beyond the sun's view
    // cannot shadow what it sees.
    const platform::Frustum sun_view(light);
    ++shadow_pass_;
    still_casters_.clear();
    moving_casters_.clear();
    for (const platform::MeshRenderer* mr : registry.renderers()) {
        const platform::MeshFilter* filter = mr->filter();
        if (!filter || !filter->shared_mesh || filter->shared_mesh->triangle_count() == 0 ||
            mr->color.a < 0.99f)
            continue;
        const platform::Mesh& mesh = *filter->shared_mesh;
        const GpuMesh& g = upload(mesh);
        const platform::Mat4 model = mr->game_object().transform().local_to_world();
        const platform::Bounds box = platform::transform_bounds(g.bounds, model);
        if (box.extents.y < kFlatHalfHeight) continue;
        const Caster caster{mesh.id(), mesh.version(), model};
        // A caster seen for the first time counts as still: most of a level stands where it was
        // put, and one that moves leaves the still ones the pass after.
        auto [track, fresh] = caster_tracks_.try_emplace(
            mr, CasterTrack{caster, shadow_pass_ - kStillPasses, shadow_pass_});
        if (!fresh && !(track->second.caster == caster)) {
            track->second.caster = caster;
            track->second.moved_pass = shadow_pass_;
        }
        track->second.seen_pass = shadow_pass_;
        if (!sun_view.may_see(box)) continue;
        const bool still = shadow_pass_ - track->second.moved_pass >= kStillPasses;
        (still ? still_casters_ : moving_casters_).push_back(caster);
    }
    std::erase_if(caster_tracks_,
                  [&](const auto& entry) { return entry.second.seen_pass != shadow_pass_; });
    // A still view of still things (a menu, a level's opening shot, the pause panel) keeps the
    // map it has.
    const bool redraw_still = shadow_light_ != light || still_casters_ != drawn_still_;
    if (!redraw_still && moving_casters_ == drawn_moving_) return;
    shadow_light_ = light;

    GLint draw_target = 0, read_target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_target);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_target);
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glScissor(0, 0, kShadowMapSize, kShadowMapSize);
    glUseProgram(depth_shader_.id());
    glUniformMatrix4fv(depth_shader_.uniform("u_light_matrix"), 1, GL_FALSE, glm::value_ptr(light));
    // Back faces only (seen from the sun), so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    if (redraw_still) {
        drawn_still_.swap(still_casters_);
        glBindFramebuffer(GL_FRAMEBUFFER, still_fbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw_casters(drawn_still_);
    }
    // The still casters' depth, then the moving ones over it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_fbo_);
    glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    drawn_moving_.swap(moving_casters_);
    draw_casters(drawn_moving_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_target));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

void SceneRenderer::draw_casters(const std::vector<Caster>& casters) {
    const GLint model_at = depth_shader_.uniform("u_model");
    for (const Caster& c : casters) {
        const GpuMesh& g = meshes_.at(c.mesh_id);
        glUniformMatrix4fv(model_at, 1, GL_FALSE, glm::value_ptr(c.model));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
    }
}

void SceneRenderer::draw_sky(const platform::Mat4& view_projection, const Vec3& sun) {
    // The sky must not write depth, or it could hide the particles drawn after it.
    glDepthMask(GL_FALSE);
    glUseProgram(sky_shader_.id());
    const platform::Mat4 inverse = glm::inverse(view_projection);
    glUniformMatrix4fv(sky_shader_.uniform("u_inverse_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(sky_shader_.uniform("u_horizon"), 1, glm::value_ptr(kHorizon));
    glUniform3fv(sky_shader_.uniform("u_zenith"), 1, glm::value_ptr(kZenith));
    glUniform3fv(sky_shader_.uniform("u_sun"), 1, glm::value_ptr(sun));
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws into whatever framebuffer is bound, and leaves the scissor and depth tests off for what is
// drawn next.
void SceneRenderer::draw(platform::World& world, int width, int height, float dt,
                         const RenderQuality& quality) {
    quality_ = quality;
    ++frame_;
    dt_ = dt;
    time_ += dt;
    flares_.clear();
    flares_seen_.clear();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    world.system<platform::RenderRegistry>().cameras(cameras_);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal accepts a fragment at exactly the cleared depth of 1, which plain less would
    // reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // planes and dented shells are seen from both sides
    glFrontFace(GL_CW);       // the scene is left-handed: front faces wind clockwise on screen
    for (const platform::Camera* c : cameras_) draw_camera(world, *c, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    if (frame_ % kEvictAfterFrames == 0) evict_unused();
    // The game asked to release what nothing uses: GPU copies of meshes no live object holds go
    // now.
    if (const auto* release = world.find_system<platform::AssetRelease>();
        release && release->releases() != releases_seen_) {
        // Remembering the count means a request is served once; several made between two frames
        // are served together.
        releases_seen_ = release->releases();
        const platform::LiveAssets live = release->collect();
        free_meshes([&](uint64_t id, const GpuMesh&) { return !live.meshes.contains(id); });
    }
}

void SceneRenderer::draw_camera(platform::World& world, const platform::Camera& camera, int width,
                                int height) {
    const platform::PixelRect r = camera.pixel_rect(width, height);
    if (r.width <= 0 || r.height <= 0) return;
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
    const platform::Mat4 view_projection =
        camera.projection_matrix(static_cast<float>(r.width) / static_cast<float>(r.height)) *
        camera.view_matrix();
    const platform::RenderRegistry& registry = world.system<platform::RenderRegistry>();
    Vec3 light_direction = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
    Vec3 light_color(1);
    if (const platform::Light* light = registry.main_light()) {
        light_direction = glm::normalize(light->direction());
        light_color = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    const bool outdoors =
        camera.clear_flags == platform::CameraClearFlags::Skybox && !camera.orthographic;
    switch (camera.clear_flags) {
        case platform::CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky, drawn after the meshes, fills the rest
            break;
        case platform::CameraClearFlags::SolidColor: {
            const platform::Color& b = camera.background_color;
            glClearColor(b.r, b.g, b.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case platform::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case platform::CameraClearFlags::Nothing:
            break;
    }

    const bool shadows = quality_.shadows && !camera.orthographic;
    const platform::Mat4 light = shadows ? sun_view(camera, light_direction) : platform::Mat4(1);
    if (shadows) draw_shadow_map(registry, light);

    const Shader& mesh_shader = shadows ? shadowed_shader_ : sunlit_shader_;
    glUseProgram(mesh_shader.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glUniform1i(mesh_shader.uniform("u_shadow_map"), 0);
    glUniformMatrix4fv(mesh_shader.uniform("u_light_matrix"), 1, GL_FALSE, glm::value_ptr(light));
    const Vec3 eye = camera.transform().position();
    glUniform3fv(mesh_shader.uniform("u_eye"), 1, glm::value_ptr(eye));
    glUniform3fv(mesh_shader.uniform("u_fog_color"), 1, glm::value_ptr(kHorizon));
    glUniform1f(mesh_shader.uniform("u_fog_density"), outdoors ? kFogDensity : 0.0f);
    glUniformMatrix4fv(mesh_shader.uniform("u_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view_projection));
    glUniform3fv(mesh_shader.uniform("u_light_direction"), 1, glm::value_ptr(light_direction));
    glUniform3fv(mesh_shader.uniform("u_light_color"), 1, glm::value_ptr(light_color));
    const GLint model_at = mesh_shader.uniform("u_model");
    const GLint normal_at = mesh_shader.uniform("u_normal_matrix");
    const GLint color_at = mesh_shader.uniform("u_color");
    const GLint sway_at = mesh_shader.uniform("u_sway");
    glUniform1f(mesh_shader.uniform("u_phase"), time_ * 4.0f);

    gather_draws(registry, camera, view_projection);
    for (const Draw& d : draws_) {
        const platform::GameObject& o = d.renderer->game_object();
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        Vec3 sway(0);
        for (const platform::Cloth* cloth : registry.cloths()) {
            if (&cloth->game_object() != &o) continue;
            const Vec3 gust = cloth->random_acceleration * Vec3(std::sin(time_ * 1.3f),
                                                                std::sin(time_ * 1.7f + 1),
                                                                std::sin(time_ * 2.1f + 2));
            sway = (cloth->external_acceleration + gust) * 0.03f;
            if (const float l = glm::length(sway); l > 1) sway /= l;
        }
        const platform::Color& c = d.renderer->color;
        glUniformMatrix4fv(model_at, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(normal_at, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4f(color_at, c.r, c.g, c.b, c.a);
        glUniform3fv(sway_at, 1, glm::value_ptr(sway));
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->index_count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Last of the opaque things, so it shades only the pixels nothing covers.
    if (camera.clear_flags == platform::CameraClearFlags::Skybox)
        draw_sky(view_projection, light_direction);
    draw_particles(world, camera, view_projection, static_cast<float>(r.height));
    find_flares(world, camera, view_projection, width, height);
}

// Fills draws_ with the meshes on the camera's layers whose boxes may touch its view. Uploading
// comes before the view test, so off-screen meshes also count as used and stay cached.
void SceneRenderer::gather_draws(const platform::RenderRegistry& registry,
                                 const platform::Camera& camera,
                                 const platform::Mat4& view_projection) {
    const platform::Frustum view(view_projection);
    const Vec3 eye = camera.transform().position();
    draws_.clear();
    for (const platform::MeshRenderer* mr : registry.renderers()) {
        const platform::GameObject& o = mr->game_object();
        if (!camera.sees_layer(o.layer())) continue;
        const platform::MeshFilter* filter = mr->filter();
        if (!filter || !filter->shared_mesh || filter->shared_mesh->triangle_count() == 0) continue;
        const GpuMesh& g = upload(*filter->shared_mesh);
        const platform::Mat4 model = o.transform().local_to_world();
        platform::Bounds box = platform::transform_bounds(g.bounds, model);
        // Cloth sways up to a couple of metres off its mesh.
        if (std::any_of(registry.cloths().begin(), registry.cloths().end(),
                        [&](const platform::Cloth* c) { return &c->game_object() == &o; }))
            box.extents += Vec3(2);
        if (!view.may_see(box)) continue;
        draws_.push_back({mr, &g, model, glm::distance(box.center, eye)});
    }
    // Near things first: what they hide is then never shaded.
    std::sort(draws_.begin(), draws_.end(),
              [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
}

void SceneRenderer::draw_particles(platform::World& world, const platform::Camera& camera,
                                   const platform::Mat4& view_projection, float viewport_height) {
    particle_data_.clear();
    for (const platform::ParticleSystem* ps :
         world.system<platform::RenderRegistry>().particle_systems()) {
        if (!camera.sees_layer(ps->game_object().layer())) continue;
        const platform::Color& c = ps->start_color;
        for (const platform::Particle& p : ps->particles()) {
            // Fades opacity with age: 1 second into a lifetime of 4 gives 0.75. A lifetime of zero
            // or less stays at full opacity instead of dividing by zero.
            const float life =
                p.lifetime > 0 ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            particle_data_.insert(particle_data_.end(),
                                  {p.position.x, p.position.y, p.position.z, c.r, c.g, c.b,
                                   c.a * life, ps->start_size});
        }
    }
    if (particle_data_.empty()) return;
    const platform::Mat4 projection =
        camera.projection_matrix(1);  // only its vertical scale matters here
    // Hands the point size to the vertex shader; otherwise all points would have the one size set
    // by glPointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid things hide particles, but not written, so particles do not
    // cut holes in each other.
    glDepthMask(GL_FALSE);
    glUseProgram(particle_shader_.id());
    glUniformMatrix4fv(particle_shader_.uniform("u_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view_projection));
    // Clip space is 2 units high, hence the half: a vertical scale of 1.5 in a viewport 640 pixels
    // high gives 480.
    glUniform1f(particle_shader_.uniform("u_pixels_per_metre"),
                projection[1][1] * viewport_height / 2);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_data_.size() * sizeof(float)),
                 particle_data_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particle_data_.size() / 8));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Steps each flare's fade and adds the visible ones to flares_, with positions in pixels from the
// bottom left of the target. The list gathers over all cameras of a frame.
void SceneRenderer::find_flares(platform::World& world, const platform::Camera& camera,
                                const platform::Mat4& view_projection, int width, int height) {
    const platform::PixelRect r = camera.pixel_rect(width, height);
    for (const platform::LensFlare* flare :
         world.system<platform::RenderRegistry>().lens_flares()) {
        const platform::GameObject& o = flare->game_object();
        if (!camera.sees_layer(o.layer())) continue;
        const Vec4 clip = view_projection * Vec4(o.transform().position(), 1);
        // A point lies in view when x and y are within ±w. Requiring a positive w rules out points
        // behind the camera and keeps the later division by w valid.
        const bool in_view = clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
        const uint64_t key = platform::Handles::key(flare->handle_id());
        float& fade = flare_fade_[key];
        // With several cameras the fade moves once per frame, by the verdict of the first camera
        // that sees the flare's layer.
        if (std::find(flares_seen_.begin(), flares_seen_.end(), key) == flares_seen_.end()) {
            flares_seen_.push_back(key);
            const float step = std::max(flare->fade_speed, 0.0f) * dt_;
            // At fade_speed 2 and a frame of 0.05 seconds the step is 0.1, so a flare takes ten
            // frames to appear fully.
            fade = in_view ? std::min(1.0f, fade + step) : std::max(0.0f, fade - step);
        }
        if (!in_view || fade <= 0) continue;
        // Maps -1..1 to 0..1: x = 2 with w = 4 gives 0.5, which becomes 0.75 of the viewport's
        // width.
        const float nx = clip.x / clip.w * 0.5f + 0.5f, ny = clip.y / clip.w * 0.5f + 0.5f;
        // The size follows the viewport height: brightness 1 gives 48 pixels at 640 and 96 at
        // 1280.
        const float radius =
            48.0f * std::max(flare->brightness, 0.0f) * static_cast<float>(r.height) / 640.0f;
        platform::Color color = flare->color;
        color.a *= fade;
        flares_.push_back({{r.x + nx * r.width, r.y + ny * r.height}, radius, color});
    }
}

// Must not run while draws_ is in use, as that list holds pointers to these records. `unused` must
// not change the cache itself.
void SceneRenderer::free_meshes(const std::function<bool(uint64_t, const GpuMesh&)>& unused) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!unused(it->first, it->second)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = meshes_.erase(it);
    }
}

void SceneRenderer::evict_unused() {
    free_meshes(
        [&](uint64_t, const GpuMesh& m) { return frame_ - m.used_frame >= kEvictAfterFrames; });
    // A hidden flare starts from 0 again anyway, so destroyed flares leave nothing behind.
    std::erase_if(flare_fade_, [](const auto& entry) { return entry.second <= 0; });
}

}  // namespace desktop
