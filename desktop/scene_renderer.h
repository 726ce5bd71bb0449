#pragma once
// Draws the 3D scene: every enabled camera in increasing depth, into its viewport, seeing only the
// layers of its culling mask. Meshes are shaded in their vertex colours and their renderer's paint
// by the main directional light, lit at the vertices, with a shadow map (not at low quality),
// specular highlights and distance fog under a sky gradient; particles are round sprites,
// cloth sways with its accelerations, lens flares glow where their object stands. Only meshes
// whose bounds reach into the view are drawn, nearest first, so hidden pixels are not shaded; the
// shadow map leaves out flat meshes and those outside the sun's view. The sun's view follows the
// camera in whole steps; the depth of the casters that stand still is kept and drawn again only
// when the view steps or one of them changes, and each frame that something moves it is copied
// into the map and the moving casters (vehicles, walkers) are drawn over it. GPU copies of meshes are
// keyed by mesh id and re-uploaded when a mesh's version moves on, so a dented mesh is drawn dented
// the frame it changes. A copy no mesh is drawn with for a while is freed, and at once when the
// game releases unused assets.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/gl.h"
#include "desktop/shader.h"
#include "platform/math.h"
#include "platform/render/bounds.h"

namespace platform {
class Camera;
class Mesh;
class MeshRenderer;
class RenderRegistry;
class World;
}  // namespace platform

namespace desktop {

class Batch2D;

// What the quality setting switches: low draws without shadows and without smoothed edges.
struct RenderQuality {
    bool shadows = true;
    bool smooth_edges = true;  // done by the window, after the scene
};

// A glare to draw over the view, in framebuffer pixels (origin bottom left).
struct FlareSpot {
    platform::Vec2 position;
    float radius;
    platform::Color color;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Empty on success, else why the shaders did not build.
    std::string init();
    // Draws the world's cameras into the bound framebuffer of `width` × `height` pixels. With no
    // camera the screen is cleared to black. `dt` is the real frame time (for cloth and flares).
    void draw(platform::World& world, int width, int height, float dt,
              const RenderQuality& quality = {});
    // The lens flares found by the last draw, for the 2D pass on top.
    const std::vector<FlareSpot>& flares() const { return flares_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        uint64_t version = 0;
        uint64_t triangles_version = 0;
        std::size_t vertex_floats = 0;  // the vertex buffer's size, in floats
        GLsizei index_count = 0;
        uint64_t used_frame = 0;
        platform::Bounds bounds;  // of the vertices uploaded, in the mesh's own space
    };
    // A mesh in view this frame, with where it stands.
    struct Draw {
        const platform::MeshRenderer* renderer;
        const GpuMesh* mesh;
        platform::Mat4 model;
        float distance;  // of its bounds' centre from the eye, for drawing near things first
    };

    // A mesh drawn into the shadow map: the map is redrawn only when the lists of these or the
    // sun's view move on.
    struct Caster {
        uint64_t mesh_id;
        uint64_t mesh_version;
        platform::Mat4 model;
        bool operator==(const Caster&) const = default;
    };
    // What a mesh renderer cast at the last shadow pass, and since when it stands still.
    struct CasterTrack {
        Caster caster;
        uint64_t moved_pass;
        uint64_t seen_pass;
    };

    GpuMesh& upload(const platform::Mesh& mesh);
    std::string make_shadow_map();
    // World to the shadow map's clip space: the sun looks down on a square around the point the
    // camera looks at, a little ahead of it, moved in whole steps.
    platform::Mat4 sun_view(const platform::Camera& camera, const platform::Vec3& sun);
    void draw_shadow_map(const platform::RenderRegistry& registry, const platform::Mat4& light);
    void draw_casters(const std::vector<Caster>& casters);
    void gather_draws(const platform::RenderRegistry& registry, const platform::Camera& camera,
                      const platform::Mat4& view_projection);
    void draw_sky(const platform::Mat4& view_projection, const platform::Vec3& sun);
    void draw_camera(platform::World& world, const platform::Camera& camera, int width, int height);
    void draw_particles(platform::World& world, const platform::Camera& camera,
                        const platform::Mat4& view_projection, float viewport_height);
    void find_flares(platform::World& world, const platform::Camera& camera,
                     const platform::Mat4& view_projection, int width, int height);
    void evict_unused();
    void free_meshes(const std::function<bool(uint64_t id, const GpuMesh&)>& unused);

    Shader shadowed_shader_, sunlit_shader_;
    Shader particle_shader_;
    Shader depth_shader_;
    Shader sky_shader_;
    GLuint sky_vao_ = 0;
    GLuint shadow_fbo_ = 0, shadow_texture_ = 0;
    GLuint still_fbo_ = 0, still_texture_ = 0;  // the depth of the still casters alone
    platform::Mat4 sun_turn_{0};                // world to the sun's axes
    platform::Vec3 sun_focus_{0};               // in the sun's axes, on its grid of steps
    platform::Mat4 shadow_light_{0};            // the sun's view the map was last drawn from
    uint64_t shadow_pass_ = 0;
    std::unordered_map<const platform::MeshRenderer*, CasterTrack> caster_tracks_;
    std::vector<Caster> still_casters_, moving_casters_;  // this pass's, in the sun's view
    std::vector<Caster> drawn_still_, drawn_moving_;      // what the maps hold
    RenderQuality quality_;
    GLuint particle_vao_ = 0, particle_vbo_ = 0;
    std::vector<float> particle_data_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<platform::Camera*> cameras_;
    std::vector<FlareSpot> flares_;
    std::unordered_map<uint64_t, float> flare_fade_;  // per flare handle: 0 hidden … 1 fully shown
    std::vector<uint64_t> flares_seen_;               // flares whose fade moved this frame
    std::vector<float> vertex_data_;
    std::vector<Draw> draws_;
    uint64_t frame_ = 0;
    uint64_t releases_seen_ = 0;  // the engine's asset releases already carried out here
    float time_ = 0;
    float dt_ = 0;
};

}  // namespace desktop
