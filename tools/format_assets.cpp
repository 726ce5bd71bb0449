// Rewrites the JSON files of asset folders in their canonical form (see asset_format.h).
//   tolvaneer_format_assets [--check] FOLDER...
// Each FOLDER is an asset folder (holding scenes/ and prefabs/). With --check nothing is written:
// the files not in that form are listed and the exit code is 1.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/asset_format.h"

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg.starts_with("-")) {
            std::cerr << "unknown option " << arg
                      << "\nusage: tolvaneer_format_assets [--check] FOLDER...\n";
            return 2;
        } else
            folders.emplace_back(arg);
    }
    if (folders.empty()) {
        std::cerr << "usage: tolvaneer_format_assets [--check] FOLDER...\n";
        return 2;
    }
    int status = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            std::cerr << folder.string() << ": not a folder\n";
            return 2;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string text, formatted, error;
            if (!read_file(file, text)) {
                std::cerr << file.string() << ": cannot be read\n";
                status = 1;
                continue;
            }
            const std::string relative = fs::relative(file, folder).generic_string();
            if (!platform::format_asset(relative, text, formatted, error)) {
                // Deliberately broken fixtures stay as they are; the loader reports them.
                std::cerr << file.string() << ": left as it is: " << error << "\n";
                continue;
            }
            if (formatted == text) continue;
            if (check) {
                std::cout << file.string() << "\n";
                status = 1;
                continue;
            }
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << formatted;
            if (!out) {
                std::cerr << file.string() << ": cannot be written\n";
                status = 1;
            }
        }
    }
    return status;
}
