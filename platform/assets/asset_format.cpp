/*
 * Rewrites the text of a JSON asset into one settled form. format_asset first runs the loader's
 * own check, then parses again with key order kept, tidies scenes and prefabs, and lays the result
 * out in lines. The tidy functions work down the tree from scene to object to component to field,
 * put known keys in a fixed order and drop values equal to the defaults, except where they replace
 * a prefab's value. Unknown keys stay, and a value of unexpected shape is passed through
 * unchanged.
 */
#include "platform/assets/asset_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets/json_document.h"
#include "platform/component.h"
#include "platform/type_info.h"
#include "platform/util/number_text.h"

namespace platform {

namespace {

using Doc = nlohmann::ordered_json;

// Counts the indent, the key and the trailing comma as well as the value, in bytes.
constexpr std::size_t kLineWidth = 120;

constexpr std::array kObjectKeys{"id",     "prefab",    "name",      "tag",        "layer",
                                 "active", "transform", "overrides", "components", "children"};
constexpr std::array kOverrideKeys{"name", "tag", "layer", "active", "transform", "fields"};
constexpr std::array kTransformKeys{"position", "rotation", "scale"};
constexpr std::array kComponentKeys{"type", "enabled", "fields"};

// Field kinds whose text names the whole value, so equal texts mean equal values.
bool is_plain_kind(std::string_view kind) {
    // The loop strips nested prefixes, nine characters each: "array of array of int" is judged as
    // "int".
    constexpr std::array kPlain{"bool",    "int",   "float", "string", "vector2",
                                "vector3", "color", "name",  "rect"};
    while (kind.starts_with("array of ")) kind.remove_prefix(9);
    return std::find(kPlain.begin(), kPlain.end(), kind) != kPlain.end();
}

// Puts the keys of `order` first, in that order, and the others after them as they were.
template <std::size_t N>
Doc ordered(const Doc& j, const std::array<const char*, N>& order) {
    Doc out = Doc::object();
    for (const char* key : order)
        if (const auto it = j.find(key); it != j.end()) out[key] = *it;
    for (const auto& [key, value] : j.items())
        if (!out.contains(key)) out[key] = value;
    return out;
}

// References are never defaults; a reader that refuses them leaves such fields as written.
class NoReferences : public FieldReader {
public:
    GameObject* object(std::string_view) override { throw FieldError{"reference"}; }
    Component* component(std::string_view, bool (*)(const Component*), std::string_view) override {
        throw FieldError{"reference"};
    }
};

// Reads the value into a new component and compares the field's text there with its text in
// `fresh`, so 1 and 1.0 count as equal where the field reads them alike. The dump and parse turn
// the ordered document into the plain json type the reader takes. type.create must be set;
// tidy_fields has a `fresh` to pass only when it is.
bool equals_default(const FieldInfo& field, const Component& fresh, const TypeInfo& type,
                    const Doc& value) {
    if (!is_plain_kind(field.kind)) return false;
    std::unique_ptr<Component> read = type.create();
    NoReferences refs;
    try {
        field.read(*read, nlohmann::json::parse(value.dump()), refs);
    } catch (const FieldError&) {
        return false;  // the loader will name what is wrong with it
    }
    return field.text(*read) == field.text(fresh);
}

// An enumeration written by number becomes its name; a number it does not have stays for the
// loader to refuse.
Doc named(const FieldInfo& field, const Doc& value) {
    // A field without names is no enumeration. If several names share a number, the first listed
    // is written.
    if (field.names.empty() || !value.is_number_integer()) return value;
    for (const auto& [name, number] : field.names)
        if (value.get<long long>() == number) return name;
    return value;
}

// The fields of a component of `type`, in the order the type lists them, the unknown ones after.
Doc tidy_fields(const Doc& fields, const TypeInfo& type, bool drop_defaults) {
    Doc out = Doc::object();
    // Null means nothing is dropped: either the caller keeps defaults or the type cannot make a
    // component to compare with.
    std::unique_ptr<Component> fresh = drop_defaults && type.create ? type.create() : nullptr;
    for (const FieldInfo& f : type.fields) {
        const auto it = fields.find(f.name);
        if (it == fields.end()) continue;
        const Doc value = named(f, *it);
        if (fresh && equals_default(f, *fresh, type, value)) continue;
        out[f.name] = value;
    }
    for (const auto& [key, value] : fields.items())
        if (!type.field(key)) out[key] = value;
    return out;
}

Doc tidy_component(const Doc& c, bool drop_defaults) {
    if (!c.is_object()) return c;
    Doc out = ordered(c, kComponentKeys);
    if (const auto e = out.find("enabled"); drop_defaults && e != out.end() && *e == true)
        out.erase("enabled");
    const auto type_name = c.find("type");
    const TypeInfo* type = type_name != c.end() && type_name->is_string()
                               ? TypeRegistry::find(type_name->get_ref<const std::string&>())
                               : nullptr;
    // With an unknown type there is no field list to order or compare by, so the fields stay as
    // written.
    if (const auto f = out.find("fields"); type && f != out.end() && f->is_object()) {
        *f = tidy_fields(*f, *type, drop_defaults);
        if (drop_defaults && f->empty()) out.erase("fields");
    }
    return out;
}

// The comparison is exact: 0 and 0.0 both match 0, but 0.0001 does not. An array of another length
// never matches.
bool is_vector(const Doc& v, float x) {
    return v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [x](const Doc& e) {
               return e.is_number() && e.get<double>() == x;
           });
}

Doc tidy_transform(const Doc& t, bool drop_defaults) {
    if (!t.is_object()) return t;
    Doc out = ordered(t, kTransformKeys);
    if (!drop_defaults) return out;
    if (const auto p = out.find("position"); p != out.end() && is_vector(*p, 0))
        out.erase("position");
    if (const auto r = out.find("rotation"); r != out.end() && is_vector(*r, 0))
        out.erase("rotation");
    if (const auto s = out.find("scale"); s != out.end() && is_vector(*s, 1)) out.erase("scale");
    return out;
}

// An override names a component type and its fields, all kept: each replaces the prefab's value.
Doc tidy_override(const Doc& o) {
    if (!o.is_object()) return o;
    Doc out = ordered(o, kOverrideKeys);
    // The false keeps zeros and ones: a position of [0, 0, 0] here replaces the prefab's position,
    // and dropping it would leave the prefab's in force.
    if (const auto t = out.find("transform"); t != out.end()) *t = tidy_transform(*t, false);
    const auto fields = out.find("fields");
    if (fields == out.end() || !fields->is_object()) return out;
    for (auto& [type_name, values] : fields->items()) {
        const TypeInfo* type = TypeRegistry::find(type_name);
        if (type && values.is_object()) values = tidy_fields(values, *type, false);
    }
    return out;
}

Doc tidy_object(const Doc& j) {
    if (!j.is_object()) return j;
    Doc out = ordered(j, kObjectKeys);
    // An instance's properties replace those of the prefab's root, so even a default one counts.
    const bool instance = out.contains("prefab");
    const bool plain = !instance;
    if (plain) {
        const auto id = out.find("id");
        // The default name is the id, or "GameObject" without one, so an object whose id and name
        // are both "lamp" loses its name.
        const Doc default_name = id != out.end() ? *id : Doc("GameObject");
        if (const auto n = out.find("name"); n != out.end() && *n == default_name)
            out.erase("name");
        if (const auto t = out.find("tag"); t != out.end() && *t == "Untagged") out.erase("tag");
        if (const auto l = out.find("layer"); l != out.end() && (*l == 0 || *l == "Default"))
            out.erase("layer");
        if (const auto a = out.find("active"); a != out.end() && *a == true) out.erase("active");
    }
    if (const auto t = out.find("transform"); t != out.end()) {
        *t = tidy_transform(*t, plain);
        // Tested after tidying, so a transform holding only a zero position is emptied first and
        // then goes as a whole.
        if (plain && t->empty()) out.erase("transform");
    }
    if (const auto o = out.find("overrides"); o != out.end() && o->is_object())
        for (auto& [id, value] : o->items()) value = tidy_override(value);
    if (const auto c = out.find("components"); c != out.end() && c->is_array()) {
        // Defaults are dropped here on an instance too, unlike its own properties.
        for (auto& component : *c) component = tidy_component(component, true);
        if (c->empty()) out.erase("components");
    }
    if (const auto c = out.find("children"); c != out.end() && c->is_array()) {
        // Each child is judged by its own "prefab" key, not by its parent's.
        for (auto& child : *c) child = tidy_object(child);
        if (c->empty()) out.erase("children");
    }
    return out;
}

Doc tidy_scene(const Doc& doc) {
    if (!doc.is_object()) return doc;
    Doc out = doc;
    if (const auto objects = out.find("objects"); objects != out.end() && objects->is_array())
        for (auto& o : *objects) o = tidy_object(o);
    return out;
}

// ---- layout ----

std::string number_text(const Doc& v) {
    if (v.is_number_integer()) return v.dump();
    const double d = v.get<double>();
    // Whole values lose their fraction: 2.0 becomes 2. The bound comes first because casting a
    // double beyond the range of long long is undefined; larger values, such as 1e20, go to
    // to_text.
    if (std::abs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    return to_text(d);
}

std::string scalar_text(const Doc& v) {
    if (v.is_number()) return number_text(v);
    return v.dump(-1, ' ', false, Doc::error_handler_t::strict);
}

std::string one_line(const Doc& v) {
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            s += (first ? "" : ", ") + Doc(key).dump() + ": " + one_line(value);
            first = false;
        }
        return s + "}";
    }
    if (v.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + one_line(v[i]);
        return s + "]";
    }
    return scalar_text(v);
}

// Writes `v` after `lead` (the indent and any key) at `indent`, then `tail` ("," or "").
void lay_out(const Doc& v, std::size_t indent, const std::string& lead, const std::string& tail,
             std::string& out) {
    // A value that fits is written whole on its line; otherwise only this level is opened and each
    // entry gets the same test. A lead of 4, a flat text of 115 and a comma make 120 and fit; one
    // byte more breaks the value up. Scalars and empty containers cannot be split, so they may run
    // over.
    const std::string flat = one_line(v);
    if (!(v.is_object() || v.is_array()) || v.empty() ||
        lead.size() + flat.size() + tail.size() <= kLineWidth) {
        out += lead + flat + tail + "\n";
        return;
    }
    const std::string inner(indent + 2, ' ');
    out += lead + (v.is_object() ? "{" : "[") + "\n";
    // Counts the entries so that the last one gets no comma, which JSON does not allow.
    std::size_t i = 0;
    if (v.is_object()) {
        for (const auto& [key, value] : v.items())
            lay_out(value, indent + 2, inner + Doc(key).dump() + ": ", ++i < v.size() ? "," : "",
                    out);
    } else {
        for (const auto& e : v) lay_out(e, indent + 2, inner, ++i < v.size() ? "," : "", out);
    }
    out += std::string(indent, ' ') + (v.is_object() ? "}" : "]") + tail + "\n";
}

bool is_scene_file(std::string_view file) {
    const bool under = file.starts_with("scenes/") || file.starts_with("prefabs/");
    // The build list is only laid out, with no keys reordered or dropped.
    return under && file != "scenes/build.json";
}

}  // namespace

bool format_asset(std::string_view file, std::string_view text, std::string& out,
                  std::string& error) {
    // Read as the loader reads it, so what it refuses is left for it to report.
    nlohmann::json checked;
    if (!parse_json_asset(file, text, checked, error)) return false;
    // The second parse is needed because nlohmann::json sorts object keys, while ordered_json
    // keeps them as written.
    const Doc doc = Doc::parse(text.begin(), text.end());
    // lay_out appends, so old text must go first; after a failed check `out` is not touched here.
    out.clear();
    lay_out(is_scene_file(file) ? tidy_scene(doc) : doc, 0, "", "", out);
    return true;
}

}  // namespace platform
