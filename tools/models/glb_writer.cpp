#include "tools/models/glb_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/models/gltf_views.h"

namespace tools {

namespace {

unsigned char to_byte(float v) {
    // Clamping comes first because a larger value would wrap in the cast: 1.2 gives 306, stored as
    // 50. In range, 0.55 gives 140.25 and so 140.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string glb_bytes(const platform::Mesh& mesh, std::string_view name) {
    if (mesh.triangle_count() == 0) throw GlbError{"the mesh has no triangles"};
    // The vertex loop below reads a colour for every vertex, so the counts have to match.
    if (mesh.colors().size() != mesh.vertex_count())
        throw GlbError{"the mesh has no vertex colours"};
    // Alpha is no opacity here: only 0 passes, and the file gets 255 in its place.
    for (const platform::Color& c : mesh.colors())
        if (c.a != 0)
            throw GlbError{"a vertex takes the renderer's paint, which a file cannot hold"};

    const std::size_t count = mesh.vertex_count();
    std::vector<float> positions, normals;
    std::vector<unsigned char> colors;
    positions.reserve(count * 3);
    normals.reserve(count * 3);
    colors.reserve(count * 4);
    // Starting from the infinities lets the first vertex set both bounds.
    std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Vec3 p = mesh.vertices()[i], n = mesh.normals()[i];
        // The bounds are taken from the mirrored values, since they must describe what is stored:
        // x from -1 to 3 becomes -3 to 1.
        const float mirrored[3] = {-p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            positions.push_back(mirrored[k]);
            lo[k] = std::min(lo[k], static_cast<double>(mirrored[k]));
            hi[k] = std::max(hi[k], static_cast<double>(mirrored[k]));
        }
        normals.insert(normals.end(), {-n.x, n.y, n.z});
        const platform::Color& c = mesh.colors()[i];
        colors.insert(colors.end(), {to_byte(c.r), to_byte(c.g), to_byte(c.b), 255});
    }

    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "tolvaneer_models";
    m.buffers.emplace_back();
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    const int array = TINYGLTF_TARGET_ARRAY_BUFFER, element = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
    const int position = add_accessor(m, add_view(m, positions.data(), positions.size() * 4, array),
                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
    // glTF requires bounds on the POSITION accessor.
    m.accessors[static_cast<std::size_t>(position)].minValues = lo;
    m.accessors[static_cast<std::size_t>(position)].maxValues = hi;
    primitive.attributes["POSITION"] = position;
    primitive.attributes["NORMAL"] =
        add_accessor(m, add_view(m, normals.data(), normals.size() * 4, array),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
    primitive.attributes["COLOR_0"] =
        add_accessor(m, add_view(m, colors.data(), colors.size(), array),
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, count, true);

    // glTF's fronts wind the other way once x is mirrored: (a, c, b).
    const std::vector<uint32_t>& t = mesh.triangles();
    std::vector<uint32_t> turned;
    turned.reserve(t.size());
    // Indices 0, 1, 2 become 0, 2, 1. Stepping by three relies on whole triangles.
    for (std::size_t i = 0; i < t.size(); i += 3)
        turned.insert(turned.end(), {t[i], t[i + 2], t[i + 1]});
    // With 65535 vertices the highest index is 65534, so 16 bits lose nothing. One more vertex
    // would need index 65535, which glTF reserves.
    if (count <= 65535) {
        std::vector<uint16_t> narrow(turned.begin(), turned.end());
        primitive.indices = add_accessor(m, add_view(m, narrow.data(), narrow.size() * 2, element),
                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                         TINYGLTF_TYPE_SCALAR, narrow.size());
    } else {
        primitive.indices =
            add_accessor(m, add_view(m, turned.data(), turned.size() * 4, element),
                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, turned.size());
    }

    tinygltf::Material material;
    material.name = std::string(name);
    // The base colour multiplies the vertex colours, so white leaves them unchanged. Metallic is
    // set because glTF's default is 1, fully metal.
    material.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
    material.pbrMetallicRoughness.metallicFactor = 0;
    m.materials.push_back(material);
    primitive.material = 0;
    tinygltf::Mesh gltf_mesh;
    gltf_mesh.name = std::string(name);
    gltf_mesh.primitives.push_back(primitive);
    m.meshes.push_back(gltf_mesh);
    tinygltf::Node node;
    node.name = std::string(name);
    node.mesh = 0;
    m.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The flags ask for no pretty-printing and for the binary form.
    if (!writer.WriteGltfSceneToStream(&m, out, false, true))
        throw GlbError{"the glTF writer refused the model"};
    return out.str();
}

void write_glb(const platform::Mesh& mesh, std::string_view name,
               const std::filesystem::path& file) {
    const std::string bytes = glb_bytes(mesh, name);
    std::filesystem::path temporary = file;
    // Appends to the whole name, as in pump.glb.part, and stays in the same folder so the rename
    // need not cross file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Also catches a failed open, which leaves the stream in a failed state through the write.
        // The enclosing block closes the file before the rename.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw GlbError{"cannot write " + temporary.string()};
        }
    }
    std::error_code ec;
    // Takes an error code so that a failure can clear the temporary and surface as GlbError.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw GlbError{"cannot replace " + file.string()};
    }
}

}  // namespace tools
