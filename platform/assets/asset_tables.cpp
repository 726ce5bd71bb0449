/*
 * Loads the build list and the layer table into the world. Both loaders read their file with
 * read_json_asset, check the exact shape of the document, gather the result in a local value and
 * give it to the world as the last step, so a refused table leaves the world's own copy as it was.
 * Messages go through table_error, which adds the file name and returns false, so a check can fail
 * in one return statement.
 */
#include "platform/assets/asset_tables.h"

#include <algorithm>
#include <vector>

#include "platform/assets/json_document.h"
#include "platform/world.h"

namespace platform {

namespace {

bool table_error(std::string_view file, const std::string& what, std::string& error) {
    error = "assets: [" + std::string(file) + "] " + what;
    return false;
}

// Only plain decimal: "08" or "+8" would be a second spelling of a layer.
int layer_index(const std::string& key) {
    // At most two characters are let through, so n cannot pass 99 and needs no overflow check. "0"
    // is fine, "08" is refused for its leading zero, and "32" is read as 3 * 10 + 2 and then fails
    // the range test below.
    if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] == '0')) return -1;
    int n = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n < Layers::kCount ? n : -1;
}

constexpr const char* kIgnoreKey = "ignoreCollisions";

// Pairs of layer names that do not collide, each pair once; every other pair collides.
bool read_ignored_pairs(const nlohmann::json& list, Layers& layers, std::string& error) {
    if (!list.is_array()) {
        error = std::string("\"") + kIgnoreKey + "\": expected a list of [\"A\", \"B\"] layer pairs";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string(kIgnoreKey) + " " + std::to_string(i);
        const auto& pair = list[i];
        // The order matters: the elements are looked at once the array is known to hold two, and
        // get_ref below throws on a value that is not a string.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            error = where + ": expected [\"A\", \"B\"], two layer names";
            return false;
        }
        int index[2];
        for (int k = 0; k < 2; ++k) {
            const auto& name = pair[static_cast<std::size_t>(k)].get_ref<const std::string&>();
            index[k] = layers.name_to_layer(name);
            if (index[k] < 0) {
                error = where + ": no layer is named " + quote_asset_text(name);
                return false;
            }
        }
        // The collision table doubles as the record of pairs seen so far. The caller has reset it,
        // so a pair that already does not collide can only come from an earlier entry of this
        // list.
        if (!layers.collide(index[0], index[1])) {
            error = where + ": the pair is listed twice";
            return false;
        }
        layers.set_collision(index[0], index[1], false);
    }
    return true;
}

}  // namespace

bool load_build_list(World& world, std::string& error) {
    constexpr std::string_view kFile = "scenes/build.json";
    nlohmann::json doc;
    if (!read_json_asset(world.config().asset_dir, kFile, doc, error)) return false;
    const char* shape = "expected {\"scenes\": [\"Splash\", \"NewMainMenu\", ...]}";
    // contains comes before doc["scenes"] because operator[] on a non-const json object would
    // insert a missing key as null.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes") || !doc["scenes"].is_array() ||
        doc["scenes"].empty())
        return table_error(kFile, shape, error);
    std::vector<std::string> scenes;
    for (const auto& s : doc["scenes"]) {
        // Accepted entries are pushed one by one, so the size is the zero-based position of the
        // entry being checked.
        const std::string where = "scene " + std::to_string(scenes.size());
        if (!s.is_string() || !is_asset_name(s.get_ref<const std::string&>()))
            return table_error(kFile, where + ": expected a scene name", error);
        if (std::find(scenes.begin(), scenes.end(), s.get_ref<const std::string&>()) != scenes.end())
            return table_error(kFile, where + ": " + quote_asset_text(s.get_ref<const std::string&>()) + " is listed twice",
                               error);
        scenes.push_back(s.get<std::string>());
    }
    world.set_build_list(std::move(scenes));
    return true;
}

bool load_layer_names(World& world, std::string& error) {
    constexpr std::string_view kFile = "layers.json";
    nlohmann::json doc;
    if (!read_json_asset(world.config().asset_dir, kFile, doc, error)) return false;
    const bool has_ignores = doc.is_object() && doc.contains(kIgnoreKey);
    // has_ignores adds 0 or 1 to the expected size. With "layers" present and the size exact,
    // there is no room for an unknown key.
    if (!doc.is_object() || doc.size() != 1u + has_ignores || !doc.contains("layers") || !doc["layers"].is_object())
        return table_error(kFile, "expected {\"layers\": {\"8\": \"Name\", ...}}", error);
    // A fresh Layers knows the engine's names and none of the game's, so it shows which layers are
    // fixed. A file may repeat a fixed name but not change it.
    const Layers engine;
    // The changes are made on a copy, which replaces the world's layers once the names and the
    // pairs have passed.
    Layers layers = world.layers();
    for (const auto& item : doc["layers"].items()) {
        const int index = layer_index(item.key());
        if (index < 0) return table_error(kFile, "layer " + quote_asset_text(item.key()) + ": expected a number from 0 to 31", error);
        const std::string where = "layer " + item.key();
        const auto& name = item.value();
        if (!name.is_string() || !is_asset_name(name.get_ref<const std::string&>()))
            return table_error(kFile, where + ": expected a layer name", error);
        const std::string& fixed = engine.layer_to_name(index);
        if (!fixed.empty() && fixed != name.get_ref<const std::string&>())
            return table_error(kFile, where + " is the engine's " + quote_asset_text(fixed), error);
        // Scenes look layers up by name, so one name may not stand for two layers. Finding the
        // name on this same index is no conflict.
        const int taken = layers.name_to_layer(name.get_ref<const std::string&>());
        if (taken >= 0 && taken != index)
            return table_error(kFile, where + ": " + quote_asset_text(name.get_ref<const std::string&>()) +
                                          " already names layer " + std::to_string(taken),
                               error);
        layers.define(index, name.get<std::string>());
    }
    // The copy may carry ignored pairs from before, and read_ignored_pairs would report those as
    // listed twice.
    layers.reset_collisions();
    // The same string is both input and output: table_error builds the whole new message before it
    // assigns it.
    if (has_ignores && !read_ignored_pairs(doc[kIgnoreKey], layers, error)) return table_error(kFile, error, error);
    world.layers() = layers;
    return true;
}

}  // namespace platform
