/*
 * Turns scene and prefab JSON into game objects by way of a plan. Reading expands prefab instances
 * and collects objects, components, ids and field values in lists, addressed by index because the
 * lists grow meanwhile. Then create makes the planned objects, and read_fields writes the recorded
 * values last, when the objects they refer to exist. The values stay in the parsed documents,
 * which documents_ keeps alive until then. Faults found on the way are thrown as AssetError with
 * the place in the file.
 */
#include "platform/assets/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/json_document.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw AssetError{where + ": " + what}; }

[[noreturn]] void fail_file(const std::string& file, const std::string& what) {
    throw AssetError{"assets: [" + file + "] " + what};
}

std::string q(std::string_view s) { return quote_asset_text(s); }

// The refused characters have a meaning elsewhere: "/" joins the ids of nested instances, ":"
// separates a component type in a reference and marks made-up prefixes, and "#" and "@" start
// references.
bool is_id(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == ':' || c == '#' || c == '@') return false;
    }
    return true;
}

// Refusing unknown keys makes a misspelt one an error; otherwise the setting would just be missing
// from the result.
void check_keys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
    for (const auto& item : j.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            fail(where, "unknown key " + q(item.key()));
}

Vec3 read_vec3(const json& v, const std::string& where, const char* key) {
    // bad does not return, since fail throws, so the code after each test can rely on what was
    // tested.
    const auto bad = [&] { fail(where, std::string("transform \"") + key + "\": expected [x, y, z] of numbers"); };
    if (!v.is_array() || v.size() != 3) bad();
    float out[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) bad();
        const double d = v[i].get<double>();
        // The range is tested as a double because converting a value beyond float's range is
        // undefined. 1e39 is a finite double, yet it is refused, as a float ends near 3.4e38.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) bad();
        out[i] = static_cast<float>(d);
    }
    return {out[0], out[1], out[2]};
}

std::string index_text(std::size_t i) { return "[" + std::to_string(i) + "]"; }

}  // namespace

// Resolves the references of one field value within the file it was written in.
class SceneBuilder::Resolver : public FieldReader {
public:
    // Keeps a reference to the scope string, so a resolver must not outlive the field write it was
    // made for.
    Resolver(SceneBuilder& builder, const std::string& scope) : builder_(builder), scope_(scope) {}

    std::filesystem::path asset_dir() const override { return builder_.asset_dir_; }

    GameObject* object(std::string_view reference) override {
        if (reference.find(':') != std::string_view::npos)
            throw FieldError{"expected an object reference \"#id\", not " + q(reference)};
        return &target(reference);
    }

    Component* component(std::string_view reference, bool (*accepts)(const Component*),
                         std::string_view expected) override {
        const auto colon = reference.find(':');
        // "#truck:Rigidbody" is split into the object "#truck" and the type "Rigidbody". Without a
        // colon, substr takes the whole reference.
        GameObject& o = target(reference.substr(0, colon));
        // With no type given, the first component on the object that the field accepts is taken,
        // so the order of components decides between several that fit.
        if (colon == std::string_view::npos) {
            for (const auto& c : o.components())
                if (accepts(c.get())) return c.get();
            throw FieldError{"expected " + std::string(expected) + ", but " + q(reference) + " has none that fits"};
        }
        const std::string_view type = reference.substr(colon + 1);
        // An unregistered type is told apart from a registered one the object lacks, so a misspelt
        // name gets its own message.
        if (!TypeRegistry::find(type)) throw FieldError{"unknown component type " + q(type) + " in " + q(reference)};
        for (const auto& c : o.components()) {
            // Names are compared exactly, so a derived component is not found under its base
            // type's name. The first one of that type decides: if the field does not accept it,
            // the search does not go on.
            if (c->type().name != type) continue;
            if (!accepts(c.get()))
                throw FieldError{"expected " + std::string(expected) + ", but " + q(reference) + " is a " +
                                 std::string(type)};
            return c.get();
        }
        throw FieldError{"no " + std::string(type) + " component on the object of " + q(reference)};
    }

private:
    GameObject& target(std::string_view reference) {
        // "@path" stands for the root of a prefab template and does not use the ids of this build.
        // A lone "@" is too short and falls through to the general message below.
        if (reference.size() > 1 && reference.front() == '@') {
            const std::string_view path = reference.substr(1);
            if (!is_asset_path(path)) throw FieldError{"expected a prefab path after \"@\", not " + q(reference)};
            if (!builder_.templates_) throw FieldError{"prefab templates are not available for " + q(reference)};
            return builder_.templates_(path);
        }
        if (reference.size() < 2 || reference.front() != '#')
            throw FieldError{"expected a reference \"#id\", not " + q(reference)};
        const std::string_view id = reference.substr(1);
        // Ids are looked up under the prefix of the file the value was written in. Within an
        // instance "car", "#wheel" becomes "car/wheel", so two instances of one prefab each find
        // their own wheel.
        auto it = builder_.ids_.find(scope_ + std::string(id));
        if (it == builder_.ids_.end()) throw FieldError{"no object with id " + q(id)};
        // made is set by create, which is why references are resolved after it and not while the
        // files are read.
        return *builder_.objects_[it->second].made;
    }

    SceneBuilder& builder_;
    const std::string& scope_;
};

SceneBuilder::SceneBuilder(World& world, std::filesystem::path asset_dir, TemplateLookup templates)
    : world_(world), asset_dir_(std::move(asset_dir)), templates_(std::move(templates)) {}

SceneBuilder::~SceneBuilder() = default;

// ---- entry points ----

void SceneBuilder::build_scene(std::string_view name, Scene& into) {
    // The name is checked before it becomes part of a path. The plan is not cleared after a build,
    // so a builder serves for one scene or prefab.
    if (!is_asset_name(name)) throw AssetError{"assets: [scenes] " + q(name) + " is not a scene name"};
    const std::string file = "scenes/" + std::string(name) + ".json";
    read_scene_objects(document(file), file);
    // Objects are made before fields are read, so a reference may point to an object further down
    // the file, and two objects may refer to each other.
    create(into);
    read_fields();
}

GameObject& SceneBuilder::build_prefab(std::string_view path, Scene& into) {
    if (!is_asset_path(path)) throw AssetError{"assets: [prefabs] " + q(path) + " is not a prefab path"};
    const std::string file = "prefabs/" + std::string(path) + ".json";
    document(file);  // a missing or broken file is named as itself, not as part of an includer
    // An id cannot contain ":", so this prefix cannot be the same as one made from an id in a
    // file. The result is an index, because pointers into objects_ would not survive its growth.
    const std::size_t root = read_prefab_root(std::string(path), ":template/", nullptr, "assets: [" + file + "]");
    create(into);
    read_fields();
    return *objects_[root].made;
}

// ---- reading the plan ----

const json& SceneBuilder::document(const std::string& file) {
    // A prefab used by many instances is read and parsed once. The json sits behind a unique_ptr,
    // so references into it hold while further documents are added, and the recorded fields depend
    // on that.
    auto it = documents_.find(file);
    if (it != documents_.end()) return *it->second;
    auto doc = std::make_unique<json>();
    std::string error;
    if (!read_json_asset(asset_dir_, file, *doc, error)) throw AssetError{error};
    return *documents_.emplace(file, std::move(doc)).first->second;
}

const json& SceneBuilder::objects_of(const json& doc, const std::string& file, bool single_root) {
    const char* shape = single_root ? "expected {\"objects\": [<the root object>]}" : "expected {\"objects\": [...]}";
    if (!doc.is_object()) fail_file(file, shape);
    for (const auto& item : doc.items())
        if (item.key() != "objects") fail_file(file, "unknown key " + q(item.key()) + ", " + shape);
    const auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) fail_file(file, shape);
    if (single_root && objects->size() != 1) fail_file(file, shape);
    return *objects;
}

void SceneBuilder::read_scene_objects(const json& doc, const std::string& file) {
    const json& objects = objects_of(doc, file, false);
    // The scene's prefix is empty, so its ids are registered just as written.
    for (std::size_t i = 0; i < objects.size(); ++i) read_object(objects[i], {file, ""}, nullptr, "objects" + index_text(i));
}

std::size_t SceneBuilder::read_object(const json& j, const FileScope& scope, const std::size_t* parent,
                                      const std::string& index_path) {
    // The place in the file names the object until an id, or failing that a name, is found to
    // replace it in messages.
    std::string where = "assets: [" + scope.file + "] object at " + index_path;
    if (!j.is_object()) fail(where, "expected an object {...}");
    const auto id_it = j.find("id");
    const std::string* id = nullptr;
    if (id_it != j.end()) {
        if (!id_it->is_string() || !is_id(id_it->get_ref<const std::string&>()))
            fail(where, "\"id\": expected a name without \"/\", \":\", \"#\" or \"@\"");
        id = &id_it->get_ref<const std::string&>();
        where = "assets: [" + scope.file + "] object " + q(*id);
    } else if (const auto name = j.find("name"); name != j.end() && name->is_string()) {
        where = "assets: [" + scope.file + "] object named " + q(name->get_ref<const std::string&>());
    }

    if (j.contains("prefab")) {
        check_keys(j, {"id", "name", "tag", "layer", "active", "transform", "children", "components", "prefab",
                       "overrides"},
                   where);
        return read_instance(j, scope, parent, where, index_path);
    }
    // Tested ahead of check_keys, which would call "overrides" an unknown key and hide the real
    // mistake.
    if (j.contains("overrides")) fail(where, "\"overrides\" belong to a prefab instance, which needs \"prefab\"");
    check_keys(j, {"id", "name", "tag", "layer", "active", "transform", "children", "components"}, where);

    const std::size_t index = new_object(parent, where);
    if (id) {
        // The id serves as the name until read_properties finds a "name" key.
        objects_[index].name = *id;
        // The prefix keeps ids of different files apart: "wheel" read under the prefix "car/" is
        // stored as "car/wheel". Within one prefix a repeated id is refused.
        register_id(scope.prefix + *id, index, where);
    }
    read_properties(j, index, where);
    if (j.contains("components")) read_components(j["components"], index, scope, where);
    if (j.contains("children")) read_children(j["children"], index, scope, where, index_path);
    return index;
}

std::size_t SceneBuilder::read_instance(const json& j, const FileScope& scope, const std::size_t* parent,
                                        const std::string& where, const std::string& index_path) {
    const json& prefab = j["prefab"];
    if (!prefab.is_string() || !is_asset_path(prefab.get_ref<const std::string&>()))
        fail(where, "\"prefab\": expected a prefab path such as \"hud/gameplay\"");
    const std::string path = prefab.get<std::string>();
    std::string inner;
    std::string key;
    if (const auto id = j.find("id"); id != j.end()) {
        key = scope.prefix + id->get<std::string>();
        // Checked before the prefab is expanded, so a second "car" is reported as such and not as
        // a clash between ids inside the two copies.
        if (ids_.count(key)) fail(where, "duplicate id");
        inner = key + "/";
    } else {
        // Unreachable from the file (":" is not allowed in ids), yet unique for the prefab's own references.
        inner = scope.prefix + ":" + std::to_string(++unnamed_instances_) + "/";
    }
    // The prefab's content is planned first and the instance's settings are laid over it. The
    // steps below keep that order, since overrides can only find objects that are already in the
    // plan.
    const std::size_t root = read_prefab_root(path, inner, parent, where);
    // The instance's id leads to the prefab's root in the including file's scope, next to any id
    // the root has in its own file. It does not rename the object; that takes a "name" key.
    if (!key.empty()) register_id(key, root, where);
    read_properties(j, root, where);
    if (j.contains("overrides")) read_overrides(j["overrides"], scope, inner, path, where);
    // These are appended after the root's own components, and their references are looked up in
    // the including file, not in the prefab.
    if (j.contains("components")) read_components(j["components"], root, scope, where);
    if (j.contains("children")) read_children(j["children"], root, scope, where, index_path);
    return root;
}

std::size_t SceneBuilder::read_prefab_root(const std::string& path, const std::string& prefix,
                                           const std::size_t* parent, const std::string& where) {
    // If "a" includes "b" and "b" includes "a" again, the stack holds a and b, and the message
    // shows "a -> b -> a".
    if (auto it = std::find(prefab_stack_.begin(), prefab_stack_.end(), path); it != prefab_stack_.end()) {
        std::string chain;
        for (; it != prefab_stack_.end(); ++it) chain += *it + " -> ";
        fail(where, "prefab " + q(path) + " includes itself (" + chain + path + ")");
    }
    if (prefab_stack_.size() >= kMaxPrefabNesting)
        fail(where, "prefabs nested deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
    const std::string file = "prefabs/" + path + ".json";
    std::error_code ec;
    // A missing file is reported here so that the message names the object that asked for it.
    // Letting document fail would name the absent file alone.
    if (!documents_.count(file) && !std::filesystem::is_regular_file(asset_dir_ / file, ec))
        fail(where, "prefab " + q(path) + " not found (no file " + file + ")");
    const json& root = objects_of(document(file), file, true)[0];
    // The path is on the stack while its root and everything below it is read, which covers nested
    // instances. Two instances side by side are no cycle, because the first is popped before the
    // second starts.
    prefab_stack_.push_back(path);
    const std::size_t index = read_object(root, {file, prefix}, parent, "objects[0]");
    prefab_stack_.pop_back();
    return index;
}

void SceneBuilder::read_properties(const json& j, std::size_t object, const std::string& where) {
    // Keys that are absent leave the planned value alone. This lets one method fill a new object,
    // then an instance, then an override, with the last value given winning. The reference o holds
    // because no objects are added here.
    PlannedObject& o = objects_[object];
    if (const auto v = j.find("name"); v != j.end()) {
        if (!v->is_string()) fail(where, "\"name\": expected a string");
        o.name = v->get<std::string>();
    }
    if (const auto v = j.find("tag"); v != j.end()) {
        if (!v->is_string() || v->get_ref<const std::string&>().empty() || v->get_ref<const std::string&>().size() > 64)
            fail(where, "\"tag\": expected a tag name");
        o.tag = v->get<std::string>();
    }
    if (const auto v = j.find("layer"); v != j.end()) {
        // A number is compared as int64_t before it is read as int, so 4294967304 is refused and
        // not cut down to 8.
        if (v->is_string()) {
            const int layer = world_.layers().name_to_layer(v->get_ref<const std::string&>());
            if (layer < 0) fail(where, "\"layer\": unknown layer " + q(v->get_ref<const std::string&>()));
            o.layer = layer;
        } else if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() < Layers::kCount) {
            o.layer = v->get<int>();
        } else {
            fail(where, "\"layer\": expected a layer name or a number from 0 to 31");
        }
    }
    if (const auto v = j.find("active"); v != j.end()) {
        if (!v->is_boolean()) fail(where, "\"active\": expected true or false");
        o.active = v->get<bool>();
    }
    if (const auto v = j.find("transform"); v != j.end()) {
        if (!v->is_object()) fail(where, "\"transform\": expected {\"position\": [x, y, z], ...}");
        // Each part is optional by itself: an override that gives "position" keeps the prefab's
        // rotation and scale.
        check_keys(*v, {"position", "rotation", "scale"}, where + " transform");
        if (const auto p = v->find("position"); p != v->end()) o.position = read_vec3(*p, where, "position");
        if (const auto r = v->find("rotation"); r != v->end()) o.euler = read_vec3(*r, where, "rotation");
        if (const auto s = v->find("scale"); s != v->end()) o.scale = read_vec3(*s, where, "scale");
    }
}

void SceneBuilder::read_components(const json& j, std::size_t object, const FileScope& scope,
                                   const std::string& where) {
    if (!j.is_array()) fail(where, "\"components\": expected an array");
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(where, "components" + index_text(i) + ": expected {\"type\": \"Name\", \"fields\": {...}}");
        const std::string& type_name = c["type"].get_ref<const std::string&>();
        const std::string cwhere = where + " component " + q(type_name);
        check_keys(c, {"type", "enabled", "fields"}, cwhere);
        const TypeInfo* type = TypeRegistry::find(type_name);
        if (!type) fail(cwhere, "unknown component type");
        if (!type->create) fail(cwhere, "is an abstract type and cannot be created");
        // The count runs over the whole build, prefab instances included, so a small file that
        // repeats a large prefab is limited too. Exactly kMaxBuildComponents is still allowed.
        if (++component_count_ > kMaxBuildComponents)
            fail(cwhere, "more than " + std::to_string(kMaxBuildComponents) + " components in one scene");
        PlannedComponent planned;
        planned.type = type;
        if (const auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) fail(cwhere, "\"enabled\": expected true or false");
            planned.enabled = e->get<bool>();
        }
        // The component has to be in the plan before its fields, because add_field finds its type
        // through the two indices.
        objects_[object].components.push_back(planned);
        const std::size_t component = objects_[object].components.size() - 1;
        if (const auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) fail(cwhere, "\"fields\": expected an object {\"field\": value}");
            for (const auto& item : f->items())
                add_field(object, component, item.key(), item.value(), scope.prefix, cwhere);
        }
    }
}

void SceneBuilder::read_overrides(const json& j, const FileScope& scope, const std::string& inner_prefix,
                                  const std::string& prefab, const std::string& where) {
    if (!j.is_object()) fail(where, "\"overrides\": expected an object keyed by ids inside the prefab");
    for (const auto& item : j.items()) {
        const std::string owhere = where + " override " + q(item.key());
        // The key is a path of ids below the instance: "wheel" in "car" is looked up as
        // "car/wheel", and "wheel/hub" reaches an object in a nested instance with the id "wheel".
        const auto target = ids_.find(inner_prefix + item.key());
        if (target == ids_.end()) fail(owhere, "no object with that id in prefab " + q(prefab));
        const json& o = item.value();
        if (!o.is_object()) fail(owhere, "expected {\"active\": ..., \"name\": ..., \"fields\": {...}}");
        // "components" and "children" are not accepted here: an override changes what the prefab
        // has and adds nothing to it.
        check_keys(o, {"name", "tag", "layer", "active", "transform", "fields"}, owhere);
        const std::size_t object = target->second;
        read_properties(o, object, owhere);
        const auto fields = o.find("fields");
        if (fields == o.end()) continue;
        if (!fields->is_object()) fail(owhere, "\"fields\": expected {\"Type\": {\"field\": value}}");
        for (const auto& by_type : fields->items()) {
            const std::string cwhere = owhere + " component " + q(by_type.key());
            const auto& list = objects_[object].components;
            // The first component with that type name is taken, so a second one of the same type
            // on the object cannot be reached by an override.
            const auto c = std::find_if(list.begin(), list.end(),
                                        [&](const PlannedComponent& p) { return p.type->name == by_type.key(); });
            if (c == list.end()) fail(cwhere, "no such component on that object");
            if (!by_type.value().is_object()) fail(cwhere, "expected an object {\"field\": value}");
            const auto component = static_cast<std::size_t>(c - list.begin());
            // The value is recorded after the prefab's own value for the same field, so it is
            // written later and wins. It carries the including file's prefix, so "#id" in an
            // override means an object of that file.
            for (const auto& f : by_type.value().items())
                add_field(object, component, f.key(), f.value(), scope.prefix, cwhere);
        }
    }
}

void SceneBuilder::read_children(const json& j, std::size_t object, const FileScope& scope,
                                 const std::string& where, const std::string& index_path) {
    if (!j.is_array()) fail(where, "\"children\": expected an array");
    // Children join the parent in file order; those given on an instance follow the prefab's own.
    // The path grows as in "objects[2].children[0]", for messages about children without an id or
    // name.
    for (std::size_t i = 0; i < j.size(); ++i)
        read_object(j[i], scope, &object, index_path + ".children" + index_text(i));
}

void SceneBuilder::add_field(std::size_t object, std::size_t component, const std::string& name,
                             const json& value, const std::string& scope, const std::string& where) {
    const TypeInfo& type = *objects_[object].components[component].type;
    const FieldInfo* field = type.field(name);
    if (!field) fail(where, "unknown field " + q(name));
    if (fields_.size() >= kMaxBuildFields)
        fail(where, "more than " + std::to_string(kMaxBuildFields) + " field values in one scene");
    // The value is kept as a pointer into its document and is not converted yet. The place is
    // recorded with it because a wrong value shows up much later, in read_fields.
    fields_.push_back({object, component, field, &value, scope, where + " field " + q(name)});
}

std::size_t SceneBuilder::new_object(const std::size_t* parent, const std::string& where) {
    if (objects_.size() >= kMaxBuildObjects)
        fail(where, "more than " + std::to_string(kMaxBuildObjects) + " objects in one scene");
    // The index is the object's lasting handle. emplace_back may move the elements, so the parent
    // is also looked up by index, after the list has grown.
    const std::size_t index = objects_.size();
    objects_.emplace_back();
    if (parent)
        objects_[*parent].children.push_back(index);
    else
        roots_.push_back(index);
    return index;
}

// emplace leaves an existing entry untouched and says so through second, so a repeated id is an
// error and does not redirect earlier references.
void SceneBuilder::register_id(const std::string& key, std::size_t object, const std::string& where) {
    if (!ids_.emplace(key, object).second) fail(where, "duplicate id");
}

// ---- making the objects ----

void SceneBuilder::create(Scene& into) {
    for (const std::size_t root : roots_) make_object(root, nullptr, into);
}

// Makes a planned object, then its children below it. The recursion is bounded, as kMaxJsonDepth
// limits the nesting in a file and kMaxPrefabNesting the chain of includes.
void SceneBuilder::make_object(std::size_t index, GameObject* parent, Scene& into) {
    PlannedObject& p = objects_[index];
    GameObject* o = parent ? &world_.create_object(p.name, &parent->transform()) : &into.create_object(p.name);
    o->set_tag(p.tag);
    // read_fields and the resolver go from plan to object through this pointer. The plan no longer
    // grows at this stage, so p holds throughout the recursion.
    p.made = o;
    o->set_layer(p.layer);
    o->transform().set_local_position(p.position);
    o->transform().set_local_euler_angles(p.euler);
    o->transform().set_local_scale(p.scale);
    // Done before the components and children are added, so they join an object that is already
    // inactive.
    if (!p.active) o->set_active(false);
    for (PlannedComponent& c : p.components) {
        c.made = &o->add_component(*c.type);
        c.made->set_enabled(c.enabled);
    }
    for (const std::size_t child : p.children) make_object(child, o, into);
}

void SceneBuilder::read_fields() {
    // The writes run in the order they were recorded, which puts an instance's overrides after the
    // prefab's values. Each gets a resolver with its own scope, as neighbouring writes can come
    // from different files.
    for (const FieldWrite& w : fields_) {
        Component& c = *objects_[w.object].components[w.component].made;
        Resolver resolver(*this, w.scope);
        try {
            w.field->read(c, *w.value, resolver);
        } catch (const FieldError& e) {
            // The reader knows what is wrong with the value but not where it stands, so the
            // recorded place is put in front. Other standard exceptions thrown while reading get
            // the same treatment below.
            throw AssetError{w.where + ": " + e.message};
        } catch (const std::exception& e) {
            throw AssetError{w.where + ": " + e.what()};
        }
    }
}

}  // namespace platform
