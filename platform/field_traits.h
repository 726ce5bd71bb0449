/*
 * Turns authored JSON into typed fields through one FieldTraits specialisation per type, each
 * offering the same static calls: kind names the type, read checks and converts a value, remap
 * redirects handles after cloning, and text prints the result. Plain values ignore remap, while
 * handles swap their id and arrays forward each call to the traits of their element, so nested
 * arrays work too. A bad value throws FieldError, and an array adds the element's index as the
 * error passes through. The reads defined here assign only after every check has passed, so a
 * failed read leaves the field as it was.
 */
#pragma once
// How each kind of authored field is read from a scene, copied into a clone and shown as text.
// A type of the engine or the game can teach the loader a new kind by specialising FieldTraits.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/named_enum.h"
#include "platform/util/number_text.h"

namespace platform {

class GameObject;
class Component;

// What the scene loader offers a field while it reads one value. Both throw FieldError.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The folder of the game's asset files, for a field that names one; empty where a value is
    // read without them.
    virtual std::filesystem::path asset_dir() const { return {}; }
    // "#id": an object of the file being read.
    virtual GameObject* object(std::string_view reference) = 0;
    // "#id" or "#id:Type": a component on that object that `accepts` takes.
    virtual Component* component(std::string_view reference, bool (*accepts)(const Component*),
                                 std::string_view expected) = 0;
};

// Maps handles inside a cloned hierarchy to their clones; others map to themselves.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Handles::Id map(Handles::Id id) const = 0;
};

// Thrown by a field reader; the loader adds the file, object, component and field.
struct FieldError {
    std::string message;  // what was expected, e.g. "expected a number"
};

// Left undefined on purpose of selection: a field type without a specialisation fails to compile.
// The Enable parameter lets the enum and component versions below be picked by a condition on the
// type.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// `what` completes the phrase "expected ...", so pass a noun phrase such as "a number" and not a
// whole sentence.
inline void expect(bool ok, const char* what) {
    if (!ok) throw FieldError{std::string("expected ") + what};
}
// Whole numbers pass as well as fractions, so 3 reads as 3.0f; a number inside quotes does not.
inline float read_float(const nlohmann::json& j) {
    expect(j.is_number(), "a number");
    return j.get<float>();
}
// The length must match exactly: with N = 2, both [1] and [1, 2, 3] are refused. A wrong element
// gives the same message as a wrong length, since `what` describes the whole shape.
template <std::size_t N>
std::array<float, N> read_floats(const nlohmann::json& j, const char* what) {
    expect(j.is_array() && j.size() == N, what);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        expect(j[i].is_number(), what);
        out[i] = j[i].get<float>();
    }
    return out;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string kind() { return "bool"; }
    // Only JSON true and false are taken; 0, 1 and "true" are refused.
    static void read(bool& v, const nlohmann::json& j, FieldReader&) {
        detail::expect(j.is_boolean(), "true or false");
        v = j.get<bool>();
    }
    static void remap(bool&, const RefRemap&) {}
    static std::string text(bool v) { return v ? "true" : "false"; }
};

template <>
struct FieldTraits<int> {
    static std::string kind() { return "int"; }
    // The type is tested before the range, so a number written as 3.0 is refused even though it is
    // whole. 2147483647 passes and 2147483648 fails in the unsigned branch; negative numbers go
    // through the signed one.
    static void read(int& v, const nlohmann::json& j, FieldReader&) {
        // Unsigned values above the signed range would wrap when read as int64_t.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= INT32_MAX
                              : j.is_number_integer() && j.get<int64_t>() >= INT32_MIN &&
                                    j.get<int64_t>() <= INT32_MAX;
        detail::expect(fits, "a whole number");
        v = j.get<int>();
    }
    static void remap(int&, const RefRemap&) {}
    static std::string text(int v) { return to_text(v); }
};

template <>
struct FieldTraits<float> {
    static std::string kind() { return "float"; }
    static void read(float& v, const nlohmann::json& j, FieldReader&) { v = detail::read_float(j); }
    static void remap(float&, const RefRemap&) {}
    static std::string text(float v) { return to_text(v); }
};

template <>
struct FieldTraits<std::string> {
    static std::string kind() { return "string"; }
    static void read(std::string& v, const nlohmann::json& j, FieldReader&) {
        detail::expect(j.is_string(), "a string");
        v = j.get<std::string>();
    }
    static void remap(std::string&, const RefRemap&) {}
    // The string comes back without quotes or escapes, so an array holding the single string "a,
    // b" prints as [a, b], just like an array of "a" and "b". The text is for display and cannot
    // be parsed back.
    static std::string text(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static std::string kind() { return "vector2"; }
    static void read(Vec2& v, const nlohmann::json& j, FieldReader&) {
        auto a = detail::read_floats<2>(j, "[x, y]");
        v = {a[0], a[1]};
    }
    static void remap(Vec2&, const RefRemap&) {}
    static std::string text(const Vec2& v) {
        return "(" + to_text(v.x) + ", " + to_text(v.y) + ")";
    }
};

template <>
struct FieldTraits<Vec3> {
    static std::string kind() { return "vector3"; }
    static void read(Vec3& v, const nlohmann::json& j, FieldReader&) {
        auto a = detail::read_floats<3>(j, "[x, y, z]");
        v = {a[0], a[1], a[2]};
    }
    static void remap(Vec3&, const RefRemap&) {}
    static std::string text(const Vec3& v) {
        return "(" + to_text(v.x) + ", " + to_text(v.y) + ", " + to_text(v.z) + ")";
    }
};

template <>
struct FieldTraits<Color> {
    static std::string kind() { return "color"; }
    static void read(Color& v, const nlohmann::json& j, FieldReader&) {
        // The size is checked before any indexing below, and the loop then checks each element, so
        // the conversions cannot meet a missing or non-numeric entry.
        detail::expect(j.is_array() && (j.size() == 3 || j.size() == 4),
                       "[r, g, b] or [r, g, b, a]");
        for (const auto& e : j) detail::expect(e.is_number(), "[r, g, b] or [r, g, b, a]");
        // Alpha defaults to opaque: [1, 0, 0] becomes (1, 0, 0, 1). Channels are not clamped, so
        // values above 1 are kept.
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
             j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    static void remap(Color&, const RefRemap&) {}
    static std::string text(const Color& c) {
        return "(" + to_text(c.r) + ", " + to_text(c.g) + ", " + to_text(c.b) + ", " +
               to_text(c.a) + ")";
    }
};

// Enumerations are authored by the names of their table (see named_enum.h).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Gives a readable compile error for an enum without a name table, instead of one from inside
    // the loops below.
    static_assert(
        requires { enum_names(E{}); }, "an enumeration field needs enum_names() beside its enum");

    static std::string kind() { return "name"; }
    // Names must match exactly, including case, and the enum's number is not accepted in place of
    // a name.
    static void read(E& v, const nlohmann::json& j, FieldReader&) {
        if (j.is_string())
            for (const auto& [name, value] : enum_names(E{}))
                if (j.get_ref<const std::string&>() == name) {
                    v = value;
                    return;
                }
        // Reached both by an unknown name and by a value that is not a string; only the former is
        // quoted back, as in: expected one of A, B or C, not "D".
        throw FieldError{
            "expected one of " + choices() +
            (j.is_string() ? ", not \"" + j.get<std::string>() + "\"" : std::string())};
    }
    static void remap(E&, const RefRemap&) {}
    static std::string text(E v) {
        for (const auto& [name, value] : enum_names(E{}))
            if (value == v) return name;
        // A value missing from the table still prints, as its number.
        return to_text(static_cast<int>(v));
    }
    // Every name with its number, for tools that rewrite assets.
    static std::vector<std::pair<std::string, int>> names() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& [name, value] : enum_names(E{}))
            out.emplace_back(name, static_cast<int>(value));
        return out;
    }

private:
    // Joins the names for the error message: three give "A, B or C", two give "A or B" and one
    // stands alone.
    static std::string choices() {
        const auto& table = enum_names(E{});
        std::string out;
        for (std::size_t i = 0; i < table.size(); ++i)
            out += (i ? (i + 1 == table.size() ? " or " : ", ") : "") + std::string(table[i].first);
        return out;
    }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string kind() { return "object"; }
    static void read(Ref<GameObject>& v, const nlohmann::json& j, FieldReader& r);
    static void remap(Ref<GameObject>& v, const RefRemap& m);
    static std::string text(const Ref<GameObject>& v);
};

std::string component_text(const Component* c);

// Chosen for handles whose T derives from Component, so T must be a complete type wherever this is
// instantiated. Ref<GameObject> has its own full specialisation above.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string kind() { return "component"; }
    static void read(Ref<T>& v, const nlohmann::json& j, FieldReader& r) {
        // An explicit null clears the handle, which is how a scene leaves a reference unset.
        if (j.is_null()) {
            v.reset();
            return;
        }
        detail::expect(j.is_string(), "a reference \"#id\" or \"#id:Type\"");
        // The lambda captures nothing, so it converts to the plain function pointer the reader
        // takes. That lets one virtual call serve every T without the reader knowing the type.
        Component* c = r.component(
            j.get_ref<const std::string&>(),
            [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, "a component");
        v = Ref<T>(dynamic_cast<T*>(c));
    }
    // Works on the id alone and never resolves the target. Nothing checks the type again here, so
    // map must return an id that names a T, or the zero id for an empty handle.
    static void remap(Ref<T>& v, const RefRemap& m) { v = Ref<T>::from_id(m.map(v.id())); }
    static std::string text(const Ref<T>& v) { return component_text(v.get()); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string kind() { return "array of " + FieldTraits<E>::kind(); }
    static void read(std::vector<E>& v, const nlohmann::json& j, FieldReader& r) {
        detail::expect(j.is_array(), "an array");
        // Elements are read into a local array first, so an error halfway through leaves `v`
        // untouched. E must be default constructible.
        std::vector<E> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<E>::read(out[i], j[i], r);
            } catch (FieldError& e) {
                // The exception is caught by reference and rethrown with its message changed in
                // place. Nested arrays therefore build a path from the outside in, such as
                // "element 2: element 0: expected a number".
                e.message = "element " + std::to_string(i) + ": " + e.message;
                throw;
            }
        }
        v = std::move(out);
    }
    // Recurses through the element's traits, so handles inside arrays, and arrays of arrays, are
    // redirected to their clones as well.
    static void remap(std::vector<E>& v, const RefRemap& m) {
        for (auto& e : v) FieldTraits<E>::remap(e, m);
    }
    static std::string text(const std::vector<E>& v) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + FieldTraits<E>::text(v[i]);
        return s + "]";
    }
};

}  // namespace platform
