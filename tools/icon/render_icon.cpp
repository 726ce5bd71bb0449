// Draws the game's desktop icon from its own art: the first vehicle of the showroom prefab, lit as
// the renderer lights it, on a sky-and-road tile. Runs at build time without a display, so it
// rasterises on the CPU: no GL context is needed on a build machine.
//
//   tolvaneer_icon ASSET_DIR OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/tolvaneer.png for each SIZE
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/assets/json_scene_source.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world.h"

namespace fs = std::filesystem;
using platform::Vec3;

namespace {

// Turns a 3D vehicle into PNG icons with a small software rasteriser. Once the requested sizes are
// checked, the prefab is loaded and the triangles of one vehicle are collected in world space,
// then reused for each size. Each icon is drawn enlarged into buffers of colour, coverage and
// depth, and averaged down when written. The background has to be painted before the vehicle,
// because it sets the coverage that decides where the vehicle may be drawn.
constexpr const char* kShowroomPrefab = "menu/showroom";
constexpr const char* kVehicleGroup = "Vehicles";
// Samples along each side of an output pixel, so 16 are averaged for each one. The largest icon,
// 1024, is drawn at 4096 by 4096.
constexpr int kSupersample = 4;
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

struct Triangle {
    Vec3 a, b, c;
    platform::Color color;
};

// The buffers have size * size entries each, stored row by row from the top, so a pixel is at y *
// size + x. A smaller depth is nearer the viewer.
struct Image {
    int size = 0;
    std::vector<Vec3> rgb;
    std::vector<float> alpha;
    std::vector<float> depth;
};

// Searches depth first, testing a node before its children, and returns the first exact match or
// null.
platform::Transform* find_named(platform::Transform& t, const std::string& name) {
    if (t.game_object().name() == name) return &t;
    for (platform::Transform* child : t.children())
        if (platform::Transform* found = find_named(*child, name)) return found;
    return nullptr;
}

// Every triangle of the first vehicle that has something to draw, in world space.
std::vector<Triangle> vehicle_triangles(platform::GameObject& showroom) {
    std::vector<Triangle> out;
    platform::Transform* group = find_named(showroom.transform(), kVehicleGroup);
    if (!group) return out;
    for (platform::Transform* vehicle : group->children()) {
        std::vector<platform::MeshRenderer*> renderers;
        vehicle->game_object().get_components_in_children(renderers, true);
        for (const platform::MeshRenderer* r : renderers) {
            const platform::MeshFilter* filter = r->filter();
            if (!filter || !filter->shared_mesh) continue;
            const platform::Mesh& mesh = *filter->shared_mesh;
            const platform::Mat4 model = r->game_object().transform().local_to_world();
            const auto world_point = [&](uint32_t i) {
                // The fourth component of 1 makes the matrix apply its translation as well as
                // rotation and scale.
                return Vec3(model * glm::vec4(mesh.vertices()[i], 1));
            };
            const std::vector<uint32_t>& tris = mesh.triangles();
            // Comparing i + 2 ignores an incomplete last group: 7 indices give triangles at 0 and
            // 3. Subtracting from the unsigned size instead would wrap round on an empty list.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
                out.push_back({world_point(tris[i]), world_point(tris[i + 1]),
                               world_point(tris[i + 2]), r->color});
        }
        // Tested after all the renderers of a vehicle, so its parts stay together and a vehicle
        // without meshes is passed over.
        if (!out.empty()) return out;
    }
    return out;
}

// Eases from 0 to 1 with a flat start and end. The edges must differ, or the division fails.
// Between 0 and 0.62, x = 0.155 gives t = 0.25 and a result of about 0.156.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A rounded tile: sky fading to a horizon, a grey road with a dashed centre line below it.
void paint_background(Image& img) {
    const float n = static_cast<float>(img.size);
    const float radius = n * 0.18f;
    for (int y = 0; y < img.size; ++y) {
        for (int x = 0; x < img.size; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // Distance past the centre of the nearest corner circle, zero in the middle band. Only
            // the corners have both parts above zero, so only they are rounded.
            const float dx = std::max({radius - fx, fx - (n - radius), 0.0f});
            const float dy = std::max({radius - fy, fy - (n - radius), 0.0f});
            const float outside = std::sqrt(dx * dx + dy * dy) - radius;
            const float v = fy / n;
            Vec3 c = glm::mix(Vec3(0.30f, 0.55f, 0.92f), Vec3(0.78f, 0.88f, 0.98f),
                              smooth(0.0f, 0.62f, v));
            if (v > 0.62f) {
                c = Vec3(0.32f, 0.33f, 0.36f);
                // The line widens towards the viewer, from a half width of 0.012 n at the horizon
                // to about 0.03 n at the bottom. The remainder test alternates it in bands of
                // 0.05: painted from v = 0.70 to 0.75, bare to 0.80.
                const bool dash = std::abs(fx - n * 0.5f) < n * 0.012f * (1 + (v - 0.62f) * 4) &&
                                  std::fmod(v * 20.0f, 2.0f) < 1.0f;
                if (dash) c = Vec3(0.95f, 0.85f, 0.25f);
            }
            const std::size_t i = static_cast<std::size_t>(y) * img.size + x;
            img.rgb[i] = c;
            // Fades over one sample across the edge: half a sample inside is opaque, the edge
            // itself 0.5 and half a sample outside clear.
            img.alpha[i] = 1.0f - std::clamp(outside + 0.5f, 0.0f, 1.0f);
        }
    }
}

// Orthographic view from the front left and above, the vehicle filling most of the tile.
void draw_vehicle(Image& img, const std::vector<Triangle>& tris) {
    const Vec3 forward = glm::normalize(Vec3(0.75f, -0.45f, 1.0f));
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
    // Already of unit length, since both inputs are unit vectors at right angles.
    const Vec3 up = glm::cross(forward, right);
    const Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));

    // Reversed extremes, so the first corner replaces all four. The list must not be empty, which
    // main ensures.
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (const Triangle& t : tris)
        for (const Vec3& p : {t.a, t.b, t.c}) {
            min_x = std::min(min_x, glm::dot(p, right));
            max_x = std::max(max_x, glm::dot(p, right));
            min_y = std::min(min_y, glm::dot(p, up));
            max_y = std::max(max_y, glm::dot(p, up));
        }
    const float n = static_cast<float>(img.size);
    // The longer side decides, so the shape is not distorted. With n = 256 and a span of 4 by 2,
    // the scale is 49.92 and the vehicle covers about 200 by 100 samples.
    const float scale = n * 0.78f / std::max(max_x - min_x, max_y - min_y);
    const float cx = (min_x + max_x) * 0.5f, cy = (min_y + max_y) * 0.5f;
    const auto screen = [&](const Vec3& p) {
        // Height is subtracted because rows count downwards. The third value is the distance along
        // the view, kept for the depth test.
        return Vec3(n * 0.5f + (glm::dot(p, right) - cx) * scale,
                    n * 0.58f - (glm::dot(p, up) - cy) * scale, glm::dot(p, forward));
    };

    for (const Triangle& t : tris) {
        Vec3 normal = glm::cross(t.b - t.a, t.c - t.a);
        const float area = glm::length(normal);
        if (area <= 0) continue;
        normal /= area;
        // Turns the normal towards the viewer, so shading does not depend on the winding of the
        // mesh.
        if (glm::dot(normal, forward) > 0) normal = -normal;
        // Faces turned from the light keep 0.35, and one facing it squarely reaches 1.
        const float shade = 0.35f + 0.65f * std::max(glm::dot(normal, -light), 0.0f);
        const Vec3 colour = Vec3(t.color.r, t.color.g, t.color.b) * shade;

        const Vec3 a = screen(t.a), b = screen(t.b), c = screen(t.c);
        // Twice the signed area on screen. Its sign cancels in the weights below, so both windings
        // are filled, and a triangle seen edge-on is dropped before the division.
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(det) < 1e-9f) continue;
        // Clamping the box keeps indexes inside the image. A triangle wholly outside leaves an
        // empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 =
            std::min(img.size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 =
            std::min(img.size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Weights of the corners, which sum to 1. For corners (0,0), (4,0), (0,4) the
                // sample at (1.5,1.5) gets 0.375, 0.375 and 0.25 and is inside; (2.5,2.5) leaves
                // -0.25 for the first corner and is outside.
                const float wb = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / det;
                const float wc = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / det;
                const float wa = 1 - wb - wc;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t i = static_cast<std::size_t>(y) * img.size + x;
                // On equal depth the earlier triangle stays. Samples with no coverage are skipped,
                // which trims the vehicle to the rounded tile.
                if (z >= img.depth[i] || img.alpha[i] <= 0) continue;
                img.depth[i] = z;
                img.rgb[i] = colour;
            }
        }
    }
}

// The image must be exactly kSupersample times the given size, as the sample index relies on it.
// On failure the message goes into error.
bool write_png(const Image& big, int size, const fs::path& file, std::string& error) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec3 sum(0);
            float alpha = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const std::size_t i =
                        static_cast<std::size_t>(y * kSupersample + sy) * big.size +
                        x * kSupersample + sx;
                    // Weighting by coverage keeps clear samples from tinting the edge. With 8 of
                    // 16 covered, the colour is that of the 8 alone and the alpha is 128.
                    sum += big.rgb[i] * big.alpha[i];
                    alpha += big.alpha[i];
                }
            const std::size_t o = (static_cast<std::size_t>(y) * size + x) * 4;
            const Vec3 c = alpha > 0 ? sum / alpha : Vec3(0);
            for (int k = 0; k < 3; ++k)
                rgba[o + k] =
                    static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            rgba[o + 3] = static_cast<unsigned char>(
                std::lround(alpha / (kSupersample * kSupersample) * 255));
        }
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return error = fmt::format("[{}] cannot make the folder: {}", file.parent_path().string(),
                                   ec.message()),
               false;
    if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4))
        return error = fmt::format("[{}] cannot write the file", file.string()), false;
    return true;
}

// Returns the exit code, so callers can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "tolvaneer_icon: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return fail("usage: tolvaneer_icon ASSET_DIR OUT_DIR SIZE...");
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        // The end check rejects trailing text such as 64px, which the parser alone would accept as
        // 64. Sizes are all checked before anything is loaded, so a bad last one writes no files.
        if (ec != std::errc() || end != arg.data() + arg.size() || size < kMinSize ||
            size > kMaxSize)
            return fail(fmt::format("[{}] a size is a whole number of pixels, {} to {}", arg,
                                    kMinSize, kMaxSize));
        sizes.push_back(size);
    }

    platform::World world({.asset_dir = argv[1]});
    world.log().set_echo(true);
    platform::GameObject* showroom = platform::load_prefab(world, kShowroomPrefab);
    if (!showroom)
        return fail(fmt::format("[{}] cannot load the prefab {}", argv[1], kShowroomPrefab));
    const std::vector<Triangle> tris = vehicle_triangles(*showroom);
    if (tris.empty())
        return fail(
            fmt::format("[{}] no vehicle under \"{}\" has a mesh", kShowroomPrefab, kVehicleGroup));

    for (const int size : sizes) {
        Image img;
        img.size = size * kSupersample;
        const std::size_t pixels = static_cast<std::size_t>(img.size) * img.size;
        img.rgb.assign(pixels, Vec3(0));
        img.alpha.assign(pixels, 0.0f);
        // Farther than any vehicle point is expected to be, so the first triangle over a sample
        // wins.
        img.depth.assign(pixels, 1e30f);
        paint_background(img);
        draw_vehicle(img, tris);
        std::string error;
        // A failure stops the run, and icons already written for earlier sizes remain.
        if (!write_png(img, size,
                       fs::path(argv[2]) / fmt::format("{0}x{0}", size) / "tolvaneer.png", error))
            return fail(error);
    }
    return 0;
}
