#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/cloth.h"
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

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec3 u_sway;
uniform float u_phase;
out vec3 v_normal;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    // Cloth: points away from the sheet's origin swing further, in a travelling wave.
    float reach = min(length(a_position), 2.0);
    world.xyz += u_sway * reach * (0.6 + 0.4 * sin(u_phase + dot(a_position, vec3(2.3, 1.1, 1.7))));
    v_normal = u_normal_matrix * a_normal;
    gl_Position = u_view_projection * world;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_normal;
uniform vec4 u_color;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
out vec4 frag_color;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    vec3 lit = u_color.rgb * (0.35 + 0.65 * diffuse * u_light_color);
    frag_color = vec4(lit, u_color.a);
}
)";

constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_size;
uniform mat4 u_view_projection;
uniform float u_pixels_per_metre;
out vec4 v_color;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    gl_PointSize = clamp(a_size * u_pixels_per_metre / max(gl_Position.w, 0.01), 1.0, 256.0);
    v_color = a_color;
}
)";

constexpr const char* kParticleFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    frag_color = vec4(v_color.rgb, v_color.a * (1.0 - r));
}
)";

constexpr uint64_t kEvictAfterFrames = 300;
const Vec3 kSkyColor{0.55f, 0.72f, 0.9f};

uint64_t key_of(const platform::Handles::Id& id) { return uint64_t{id.index} << 32 | id.generation; }

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (particle_vao_) glDeleteVertexArrays(1, &particle_vao_);
    if (particle_vbo_) glDeleteBuffers(1, &particle_vbo_);
}

std::string SceneRenderer::init() {
    if (std::string e = mesh_shader_.build(kMeshVertex, kMeshFragment); !e.empty()) return "mesh " + e;
    if (std::string e = particle_shader_.build(kParticleVertex, kParticleFragment); !e.empty()) return "particle " + e;
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return {};
}

SceneRenderer::GpuMesh& SceneRenderer::upload(const platform::Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh.id());
    GpuMesh& g = it->second;
    g.used_frame = frame_;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    } else if (g.version == mesh.version()) {
        return g;
    }
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const bool have_normals = normals.size() == vertices.size();
    vertex_data_.resize(vertices.size() * 6);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 n = have_normals ? normals[i] : Vec3(0, 1, 0);
        float* v = &vertex_data_[i * 6];
        v[0] = vertices[i].x, v[1] = vertices[i].y, v[2] = vertices[i].z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_data_.size() * sizeof(float)), vertex_data_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    g.version = mesh.version();
    g.index_count = static_cast<GLsizei>(mesh.triangles().size());
    return g;
}

void SceneRenderer::draw(platform::World& world, int width, int height, float dt) {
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
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // planes and dented shells are seen from both sides
    glFrontFace(GL_CW);       // the scene is left-handed: front faces wind clockwise on screen
    for (const platform::Camera* c : cameras_) draw_camera(world, *c, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    if (frame_ % kEvictAfterFrames == 0) evict_unused();
}

void SceneRenderer::draw_camera(platform::World& world, const platform::Camera& camera, int width, int height) {
    const platform::PixelRect r = camera.pixel_rect(width, height);
    if (r.width <= 0 || r.height <= 0) return;
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
    switch (camera.clear_flags) {
        case platform::CameraClearFlags::Skybox:
            glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case platform::CameraClearFlags::SolidColor: {
            const platform::Color& b = camera.background_color;
            glClearColor(b.r, b.g, b.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case platform::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case platform::CameraClearFlags::Nothing: break;
    }

    const platform::Mat4 view_projection =
        camera.projection_matrix(static_cast<float>(r.width) / static_cast<float>(r.height)) * camera.view_matrix();
    const platform::RenderRegistry& registry = world.system<platform::RenderRegistry>();
    Vec3 light_direction = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
    Vec3 light_color(1);
    if (const platform::Light* light = registry.main_light()) {
        light_direction = glm::normalize(light->direction());
        light_color = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }

    glUseProgram(mesh_shader_.id());
    glUniformMatrix4fv(mesh_shader_.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(mesh_shader_.uniform("u_light_direction"), 1, glm::value_ptr(light_direction));
    glUniform3fv(mesh_shader_.uniform("u_light_color"), 1, glm::value_ptr(light_color));
    const GLint model_at = mesh_shader_.uniform("u_model");
    const GLint normal_at = mesh_shader_.uniform("u_normal_matrix");
    const GLint color_at = mesh_shader_.uniform("u_color");
    const GLint sway_at = mesh_shader_.uniform("u_sway");
    glUniform1f(mesh_shader_.uniform("u_phase"), time_ * 4.0f);

    for (const platform::MeshRenderer* mr : registry.renderers()) {
        const platform::GameObject& o = mr->game_object();
        if (!camera.sees_layer(o.layer())) continue;
        const platform::MeshFilter* filter = mr->filter();
        if (!filter || !filter->shared_mesh || filter->shared_mesh->triangle_count() == 0) continue;
        const GpuMesh& g = upload(*filter->shared_mesh);
        const platform::Mat4 model = o.transform().local_to_world();
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model)));
        Vec3 sway(0);
        for (const platform::Cloth* cloth : registry.cloths()) {
            if (&cloth->game_object() != &o) continue;
            const Vec3 gust = cloth->random_acceleration *
                              Vec3(std::sin(time_ * 1.3f), std::sin(time_ * 1.7f + 1), std::sin(time_ * 2.1f + 2));
            sway = (cloth->external_acceleration + gust) * 0.03f;
            if (const float l = glm::length(sway); l > 1) sway /= l;
        }
        glUniformMatrix4fv(model_at, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(normal_at, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4f(color_at, mr->color.r, mr->color.g, mr->color.b, mr->color.a);
        glUniform3fv(sway_at, 1, glm::value_ptr(sway));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    draw_particles(world, camera, view_projection, static_cast<float>(r.height));
    find_flares(world, camera, view_projection, width, height);
}

void SceneRenderer::draw_particles(platform::World& world, const platform::Camera& camera,
                                   const platform::Mat4& view_projection, float viewport_height) {
    particle_data_.clear();
    for (const platform::ParticleSystem* ps : world.system<platform::RenderRegistry>().particle_systems()) {
        if (!camera.sees_layer(ps->game_object().layer())) continue;
        const platform::Color& c = ps->start_color;
        for (const platform::Particle& p : ps->particles()) {
            const float life = p.lifetime > 0 ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            particle_data_.insert(particle_data_.end(),
                                  {p.position.x, p.position.y, p.position.z, c.r, c.g, c.b, c.a * life, ps->start_size});
        }
    }
    if (particle_data_.empty()) return;
    const platform::Mat4 projection = camera.projection_matrix(1);  // only its vertical scale matters here
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(particle_shader_.id());
    glUniformMatrix4fv(particle_shader_.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform1f(particle_shader_.uniform("u_pixels_per_metre"), projection[1][1] * viewport_height / 2);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_data_.size() * sizeof(float)), particle_data_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particle_data_.size() / 8));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::find_flares(platform::World& world, const platform::Camera& camera,
                                const platform::Mat4& view_projection, int width, int height) {
    const platform::PixelRect r = camera.pixel_rect(width, height);
    for (const platform::LensFlare* flare : world.system<platform::RenderRegistry>().lens_flares()) {
        const platform::GameObject& o = flare->game_object();
        if (!camera.sees_layer(o.layer())) continue;
        const Vec4 clip = view_projection * Vec4(o.transform().position(), 1);
        const bool in_view = clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
        const uint64_t key = key_of(flare->handle_id());
        float& fade = flare_fade_[key];
        if (std::find(flares_seen_.begin(), flares_seen_.end(), key) == flares_seen_.end()) {
            flares_seen_.push_back(key);
            const float step = std::max(flare->fade_speed, 0.0f) * dt_;
            fade = in_view ? std::min(1.0f, fade + step) : std::max(0.0f, fade - step);
        }
        if (!in_view || fade <= 0) continue;
        const float nx = clip.x / clip.w * 0.5f + 0.5f, ny = clip.y / clip.w * 0.5f + 0.5f;
        const float radius = 48.0f * std::max(flare->brightness, 0.0f) * static_cast<float>(r.height) / 640.0f;
        platform::Color color = flare->color;
        color.a *= fade;
        flares_.push_back({{r.x + nx * r.width, r.y + ny * r.height}, radius, color});
    }
}

void SceneRenderer::evict_unused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.used_frame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = meshes_.erase(it);
    }
    // A hidden flare starts from 0 again anyway, so destroyed flares leave nothing behind.
    std::erase_if(flare_fade_, [](const auto& entry) { return entry.second <= 0; });
}

}  // namespace desktop
