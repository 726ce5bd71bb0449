// Writes the props built in tools/models/models.cpp as glTF binary files, one per model:
//   tolvaneer_models FOLDER      writes FOLDER/<name>.glb for each (scripts/write-models)
// The game reads them like any artist's model dropped under assets/models/.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/models/glb_writer.h"
#include "tools/models/models.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: tolvaneer_models FOLDER\n";
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::cerr << folder.string() << ": not a folder\n";
        return 2;
    }
    int status = 0;
    for (const tools::FileModel& model : tools::file_models()) {
        const fs::path file = folder / (std::string(model.name) + ".glb");
        try {
            tools::write_glb(model.build(), model.name, file);
            std::cout << file.string() << "\n";
        } catch (const tools::GlbError& e) {
            std::cerr << file.string() << ": " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}
