#pragma once
// The building blocks of a glTF model assembled in memory: the data goes into the model's first
// buffer, each array as a view of its own, and an accessor says how to read a view.
#include <cstddef>

namespace tinygltf {
class Model;
}

namespace tools {

// Appends `bytes` of `data` to the model's first buffer as a view of its own, aligned to four
// bytes as accessors need; `target` is the view's buffer target (0: none). Returns the view.
int add_view(tinygltf::Model& m, const void* data, std::size_t bytes, int target = 0);

// Adds an accessor over a whole view: `count` elements of `type` made of `component`s. Returns
// the accessor.
int add_accessor(tinygltf::Model& m, int view, int component, int type, std::size_t count,
                 bool normalized = false);

}  // namespace tools
