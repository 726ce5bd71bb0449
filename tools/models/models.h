#pragma once
// The props the project ships as glTF binary files under assets/models/, built here from the
// engine's mesh builders so they are made the way an artist's model arrives: as a file. Every
// vertex keeps a colour of its own (a file holds no paint).
#include <span>
#include <string_view>

#include "platform/render/mesh.h"

namespace tools {

struct FileModel {
    std::string_view name;  // written as assets/models/<name>.glb
    platform::Mesh (*build)();
};

std::span<const FileModel> file_models();

// A steel water tower: four braced legs, a banded tank with a walkway round it and a pointed roof;
// 19 m tall, its legs 3.6 m apart, standing on y = 0.
platform::Mesh water_tower();

// A fuel pump on its concrete plinth, 2.2 m tall: a red body with a dial on front and back, a
// lit sign on top and the nozzle hung on its right side; its front faces +z.
platform::Mesh fuel_pump();

}  // namespace tools
