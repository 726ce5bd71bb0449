/*
 * Reads a glTF binary file into one Mesh in the engine's left-handed space. load() parses the file
 * with tinygltf and walks the nodes of one scene. Builder places each node's triangle primitives
 * by the matrices gathered on the way down and appends them to common lists, fetching the numbers
 * through Reader. finish() then hands the lists to the Mesh. Failures travel as FieldError, and
 * the two public functions put the path in front of the message.
 */
#include "platform/render/glb_model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/json_document.h"
#include "platform/field_traits.h"

namespace platform {

namespace {

constexpr std::size_t kMaxVertices = 4'000'000;  // far beyond any prop; stops a runaway count

[[noreturn]] void fail(const std::string& why) { throw FieldError{why}; }

// Typed reads from the parsed model, which is only borrowed and must outlive the reader. floats()
// and indices() both find their accessor through accessor() and their bytes through elements().
struct Reader {
    const tinygltf::Model& model;

    // Lets the builder learn whether colours have three or four components before it calls
    // floats(), which insists on an exact width.
    int components(int index) const {
        return tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor(index).type));
    }

    // The accessor's elements of `width` components each, as floats (normalised integers mapped
    // to 0 … 1, as colours are stored).
    std::vector<float> floats(int index, int width) const {
        const tinygltf::Accessor& a = accessor(index);
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width)
            fail("an accessor has " + std::to_string(width) + " components expected");
        std::vector<float> out(a.count * static_cast<std::size_t>(width));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const auto [data, stride] = elements(a, static_cast<std::size_t>(size * width));
        for (std::size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < width; ++c) {
                // Elements lie `stride` apart and the components within one are packed: with float
                // vectors at a stride of 24, the y of element 2 is at 2 * 24 + 4 = 52.
                const unsigned char* p = data + i * stride + static_cast<std::size_t>(c * size);
                float& v = out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // Copied bytewise, since the buffer promises no alignment for a float.
                        std::memcpy(&v, p, 4);
                        // One infinite or NaN value would spread into the bounds and the normals.
                        if (!std::isfinite(v)) fail("a vertex value is not a finite number");
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        // 255 becomes 1 and 51 becomes 0.2.
                        v = static_cast<float>(*p) / 255.0f;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t s;
                        std::memcpy(&s, p, 2);
                        v = static_cast<float>(s) / 65535.0f;
                        break;
                    }
                    default:
                        fail("vertex data of component type " + std::to_string(a.componentType) +
                             " is not supported");
                }
            }
        return out;
    }

    std::vector<uint32_t> indices(int index, std::size_t vertex_count) const {
        const tinygltf::Accessor& a = accessor(index);
        if (a.type != TINYGLTF_TYPE_SCALAR) fail("the indices are not scalars");
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (size != 1 && size != 2 && size != 4) fail("the indices are not unsigned integers");
        const auto [data, stride] = elements(a, static_cast<std::size_t>(size));
        std::vector<uint32_t> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            // Cleared first, because a one- or two-byte index fills only the low bytes: 2C 01
            // reads as 300.
            uint32_t v = 0;
            std::memcpy(&v, data + i * stride, static_cast<std::size_t>(size));  // little-endian
            // Indices count within their own primitive here; add_primitive() shifts them to the
            // whole mesh afterwards.
            if (v >= vertex_count) fail("an index names no vertex");
            out[i] = v;
        }
        return out;
    }

private:
    const tinygltf::Accessor& accessor(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            fail("an accessor it refers to is missing");
        const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor replaces some of its base values, so reading the base alone would give
        // a wrong shape.
        if (a.sparse.isSparse) fail("sparse accessors are not supported");
        // Checked before the callers size their output by the count, so a corrupt file cannot ask
        // for a huge allocation.
        if (a.count > kMaxVertices) fail("an accessor holds too many elements");
        return a;
    }

    // Where the accessor's first element starts and how far apart they lie, checked against its
    // buffer so no read goes past the end.
    std::pair<const unsigned char*, std::size_t> elements(const tinygltf::Accessor& a,
                                                          std::size_t element_size) const {
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
            fail("an accessor has no buffer view");
        const tinygltf::BufferView& view =
            model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            fail("a buffer view has no buffer");
        const std::vector<unsigned char>& buffer =
            model.buffers[static_cast<std::size_t>(view.buffer)].data;
        // A stride of 0 means tightly packed elements, such as 12 bytes for three floats.
        const std::size_t stride = view.byteStride ? view.byteStride : element_size;
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own size, not a full stride: 3 elements of 12 bytes at a
        // stride of 24 take 2 * 24 + 12 = 60. A count of 0 is set apart because count - 1 would
        // wrap around.
        const std::size_t need =
            a.count == 0 ? 0 : (a.count - 1) * stride + element_size;  // bytes from the start
        // Two limits hold: the accessor must end inside its view, and the view inside its buffer.
        if (stride < element_size || a.byteOffset + need > view.byteLength ||
            view.byteOffset + view.byteLength > buffer.size())
            fail("an accessor reaches past the end of its buffer");
        return {buffer.data() + start, stride};
    }
};

// A node's transform relative to its parent: the full matrix if it has one, otherwise translation
// * rotation * scale, so that scale acts first. Parts left out count as identity.
Mat4 node_matrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        // glTF lists the matrix column by column, which is also how glm lays it out, so the order
        // carries over.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    Mat4 m(1);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4)  // x, y, z, w
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Gathers the primitives into one set of lists. normals_ always grows along with vertices_, while
// colors_ stays empty until the first coloured primitive and matches vertices_ from then on. Call
// add_node() for the scene's roots, then finish() once, since it moves the lists out.
class Builder {
public:
    explicit Builder(const Reader& reader) : r_(reader) {}

    // Goes depth first, passing each child its parent's finished matrix. A mesh named by two nodes
    // is added twice, once at each place.
    void add_node(int index, const Mat4& parent, int depth) {
        const auto& nodes = r_.model.nodes;
        if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
            fail("a node it refers to is missing");
        // Without this a node that is its own descendant would recurse until the stack ran out.
        // Roots are at depth 0, so depth 64 still passes.
        if (depth > 64) fail("its nodes nest too deep (or in a loop)");
        const tinygltf::Node& node = nodes[static_cast<std::size_t>(index)];
        const Mat4 m = parent * node_matrix(node);
        if (node.mesh >= 0) {
            if (static_cast<std::size_t>(node.mesh) >= r_.model.meshes.size())
                fail("a mesh it refers to is missing");
            for (const tinygltf::Primitive& p :
                 r_.model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                add_primitive(p, m);
        }
        for (int child : node.children) add_node(child, m, depth + 1);
    }

    Mesh finish() {
        if (triangles_.empty()) fail("it has no triangles");
        Mesh mesh;
        // This has to come first: set() drops any colours, and both calls below work on the
        // vertices it stores.
        mesh.set(std::move(vertices_), std::move(normals_), std::move(triangles_));
        // A single primitive without normals has them worked out for the whole mesh, replacing
        // those read from the file as well.
        if (normals_missing_) mesh.recalculate_normals();
        // When nothing was coloured the mesh keeps no colour list at all.
        if (coloured_) mesh.set_colors(std::move(colors_));
        return mesh;
    }

private:
    void add_primitive(const tinygltf::Primitive& p, const Mat4& m) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return;  // points and lines are not drawn
        const auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) fail("a primitive has no POSITION");
        const std::vector<float> pos = r_.floats(position->second, 3);
        // `first` is where this primitive's vertices begin in the shared list; the index shift and
        // the colour fill below depend on it.
        const std::size_t count = pos.size() / 3, first = vertices_.size();
        if (first + count > kMaxVertices) fail("it has too many vertices");
        // glTF's right-handed frame into the engine's left-handed one: mirror x.
        const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        // The mirror stands leftmost, so it acts on the fully placed point and not inside the
        // node's own space.
        const Mat4 place = mirror * m;
        // The inverse transpose keeps normals square to their faces under uneven scale: stretching
        // x by 2 halves the normal's x part. The mirror is included too.
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
        for (std::size_t i = 0; i < count; ++i)
            vertices_.push_back(Vec3(place * Vec4(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], 1)));

        const auto normal = p.attributes.find("NORMAL");
        if (normal != p.attributes.end()) {
            const std::vector<float> n = r_.floats(normal->second, 3);
            if (n.size() != pos.size()) fail("a primitive has a normal count unlike its vertices");
            for (std::size_t i = 0; i < count; ++i) {
                const Vec3 v = turn * Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
                // A zero normal cannot be normalised, so it points up instead.
                normals_.push_back(glm::length(v) > 0 ? glm::normalize(v) : Vec3(0, 1, 0));
            }
        } else {
            // Zero placeholders keep the two lists equally long, which Mesh::set() demands.
            normals_.resize(vertices_.size());
            normals_missing_ = true;  // worked out for the whole mesh instead
        }

        Color base{1, 1, 1, 1};
        bool coloured = false;
        if (p.material >= 0 && static_cast<std::size_t>(p.material) < r_.model.materials.size()) {
            const auto& f = r_.model.materials[static_cast<std::size_t>(p.material)]
                                .pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                base = {static_cast<float>(f[0]), static_cast<float>(f[1]),
                        static_cast<float>(f[2]), 1};
                // A white factor does not count as a colour of the primitive's own, so without
                // COLOR_0 it takes the renderer's paint. The factor's alpha plays no part.
                coloured = f[0] != 1 || f[1] != 1 || f[2] != 1;
            }
        }
        std::vector<float> vertex_colors;
        int width = 0;
        if (const auto c = p.attributes.find("COLOR_0"); c != p.attributes.end()) {
            // Anything but four components is asked for as three, and floats() then refuses a
            // width that is neither.
            width = r_.components(c->second) == 4 ? 4 : 3;
            vertex_colors = r_.floats(c->second, width);
            if (vertex_colors.size() / static_cast<std::size_t>(width) != count)
                fail("a primitive has a colour count unlike its vertices");
            coloured = true;
        }
        // The first coloured primitive starts the list. If 8 plain vertices came before it, they
        // get 8 white entries with alpha 1, so entry and vertex numbers agree.
        if (coloured && !coloured_) {
            colors_.assign(first, Color{1, 1, 1, 1});  // the painted ones before
            coloured_ = true;
        }
        // Once the list exists, plain primitives must add entries too, or later colours would land
        // on the wrong vertices.
        if (coloured_)
            for (std::size_t i = 0; i < count; ++i) {
                Color c = base;
                if (width) {
                    const float* v = &vertex_colors[i * static_cast<std::size_t>(width)];
                    // Vertex colour and material multiply: a factor of 0.5 and a vertex value of
                    // 0.8 give 0.4. A fourth component is read but not used.
                    c = {c.r * v[0], c.g * v[1], c.b * v[2], 1};
                }
                c.a = coloured ? 0 : 1;  // its own colour, or the paint
                colors_.push_back(c);
            }

        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            idx = r_.indices(p.indices, count);
        } else {
            // Without indices the vertices form triangles in threes as they stand: 0 1 2, then 3 4
            // 5.
            idx.resize(count);
            for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
        }
        // The loop below reads idx[i + 2], so a leftover one or two would run past the end.
        if (idx.size() % 3 != 0) fail("a primitive's index count is not a multiple of three");
        // Mirrored, a counter-clockwise front turns clockwise, as the engine's fronts are.
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            // With `first` at 100, the corners 0 1 2 become 100 102 101.
            triangles_.push_back(static_cast<uint32_t>(first) + idx[i]);
            triangles_.push_back(static_cast<uint32_t>(first) + idx[i + 2]);
            triangles_.push_back(static_cast<uint32_t>(first) + idx[i + 1]);
        }
    }

    // Held by reference, so the reader has to outlive the builder; load() keeps both as locals in
    // that order.
    const Reader& r_;
    std::vector<Vec3> vertices_, normals_;
    std::vector<uint32_t> triangles_;
    std::vector<Color> colors_;
    bool coloured_ = false;
    bool normals_missing_ = false;
};

// Images are neither decoded nor needed: a file's textures are left alone.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                const unsigned char*, int, void*) {
    // Returning true tells tinygltf that the image was handled, so parsing goes on.
    return true;
}

// The mesh of the file; FieldError says why not, without naming the file.
Mesh load(const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with an error code reports failure as false instead of throwing, so an
    // unreachable path ends as a FieldError too.
    if (!std::filesystem::is_regular_file(file, ec)) fail("no such file");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skip_image, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string())) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        fail(error.empty() ? "not a glTF binary file" : error);
    }
    // A file that names no default scene gets its first one.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<std::size_t>(scene) >= model.scenes.size()) fail("it has no scene");
    const Reader reader{model};
    Builder builder(reader);
    // Roots start from the identity; the change of handedness is applied per primitive, so adding
    // it here would cancel it.
    for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes)
        builder.add_node(node, Mat4(1), 0);
    return builder.finish();
}

}  // namespace

Mesh load_glb(const std::filesystem::path& file) {
    try {
        return load(file);
    } catch (FieldError& e) {
        // The exception is caught by reference, so the bare rethrow carries the lengthened
        // message.
        e.message = file.string() + ": " + e.message;
        throw;
    }
}

// Checks the form, stray keys and the path before it touches the disk. Its errors name the path as
// written in the JSON, without the asset folder.
Mesh read_glb_mesh(const nlohmann::json& j, const std::filesystem::path& asset_dir) {
    const char* form = "{\"file\": \"models/name.glb\"}";
    detail::expect(j.is_object() && j.contains("file") && j["file"].is_string(), form);
    for (const auto& [key, _] : j.items())
        if (key != "file") throw FieldError{"unknown key \"" + key + "\"; expected " + form};
    const std::string path = j["file"].get<std::string>();
    // The path is judged before it is joined to the folder. The ending is compared exactly, so
    // "crate.GLB" is refused.
    if (!is_asset_path(path) || !path.ends_with(".glb"))
        throw FieldError{
            "expected \"file\" to be a .glb file under assets/, such as "
            "\"models/crate.glb\", not " +
            quote_asset_text(path)};
    // Joined to an empty folder, the path would be looked up from the working directory.
    if (asset_dir.empty()) throw FieldError{"no asset folder to read " + path + " from"};
    try {
        return load(asset_dir / path);
    } catch (FieldError& e) {
        e.message = "cannot load " + path + ": " + e.message;
        throw;
    }
}

}  // namespace platform
