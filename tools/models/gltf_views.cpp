#include "tools/models/gltf_views.h"

#include <tiny_gltf.h>

#include <cstring>

namespace tools {

int add_view(tinygltf::Model& m, const void* data, std::size_t bytes, int target) {
    std::vector<unsigned char>& buffer = m.buffers[0].data;
    buffer.resize((buffer.size() + 3) / 4 * 4);
    const std::size_t at = buffer.size();
    buffer.resize(at + bytes);
    std::memcpy(buffer.data() + at, data, bytes);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = at;
    view.byteLength = bytes;
    view.target = target;
    m.bufferViews.push_back(view);
    return static_cast<int>(m.bufferViews.size()) - 1;
}

int add_accessor(tinygltf::Model& m, int view, int component, int type, std::size_t count,
                 bool normalized) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = component;
    a.type = type;
    a.count = count;
    a.normalized = normalized;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

}  // namespace tools
