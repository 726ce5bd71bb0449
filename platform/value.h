/*
 * Carries one argument in a variant and reads it back as the type a parameter has. The Value
 * constructors choose the stored alternative from the argument's type, and the ValueAs
 * specialization for the parameter type looks for an alternative it accepts. A stored number
 * converts only from int to bool, float or double; a double passes through float both on the way
 * in and on the way out. An empty Value reads as a null object or component and fails for numbers,
 * texts and lists.
 */
#pragma once
// A constant argument of a scene-bound call, or an argument of an operation called by name.
#include <string>
#include <variant>
#include <vector>

#include "platform/handle.h"

namespace platform {

class GameObject;
class Component;

// Lists hold at least one element, all texts or all objects.
struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>,
                 std::vector<std::string>, std::vector<Ref<GameObject>>>
        v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    // Kept at float precision: 0.1 reads back as a double of about 0.1000000015.
    Value(double d) : v(static_cast<float>(d)) {}
    // Without this overload a text literal would pick the bool constructor, since pointer to bool
    // is a built-in conversion. The pointer must not be null.
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Ref<GameObject> o) : v(o) {}
    Value(Ref<Component> c) : v(c) {}
    Value(std::vector<std::string> list) : v(std::move(list)) {}
    Value(std::vector<Ref<GameObject>> list) : v(std::move(list)) {}
};

// Conversion of a Value to an operation's parameter type; false when it does not fit.
template <class T>
struct ValueAs;

template <>
struct ValueAs<bool> {
    static bool get(const Value& x, bool& out) {
        if (auto* b = std::get_if<bool>(&x.v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&x.v)) return out = *i != 0, true;
        return false;
    }
};
template <>
struct ValueAs<int> {
    static bool get(const Value& x, int& out) {
        // A float is refused rather than cut, so 2.0f does not fit an int parameter.
        if (auto* i = std::get_if<int>(&x.v)) return out = *i, true;
        return false;
    }
};
template <>
struct ValueAs<float> {
    static bool get(const Value& x, float& out) {
        if (auto* f = std::get_if<float>(&x.v)) return out = *f, true;
        // Ints beyond 2^24 may round: 16777217 becomes 16777216.
        if (auto* i = std::get_if<int>(&x.v)) return out = static_cast<float>(*i), true;
        return false;
    }
};
template <>
struct ValueAs<double> {
    static bool get(const Value& x, double& out) {
        float f = 0;
        if (!ValueAs<float>::get(x, f)) return false;
        out = f;
        return true;
    }
};
template <>
struct ValueAs<std::string> {
    static bool get(const Value& x, std::string& out) {
        if (auto* s = std::get_if<std::string>(&x.v)) return out = *s, true;
        return false;
    }
};
template <>
struct ValueAs<std::vector<std::string>> {
    static bool get(const Value& x, std::vector<std::string>& out) {
        if (auto* l = std::get_if<std::vector<std::string>>(&x.v)) return out = *l, true;
        return false;
    }
};
template <>
struct ValueAs<std::vector<Ref<GameObject>>> {
    static bool get(const Value& x, std::vector<Ref<GameObject>>& out) {
        if (auto* l = std::get_if<std::vector<Ref<GameObject>>>(&x.v)) return out = *l, true;
        return false;
    }
};
template <>
struct ValueAs<Ref<GameObject>> {
    static bool get(const Value& x, Ref<GameObject>& out) {
        if (auto* o = std::get_if<Ref<GameObject>>(&x.v)) return out = *o, true;
        if (std::holds_alternative<std::monostate>(x.v)) return out = {}, true;
        return false;
    }
};
// Component parameters, by pointer or by handle; none converts to null.
template <class T>
struct ValueAs<T*> {
    static bool get(const Value& x, T*& out) {
        if (std::holds_alternative<std::monostate>(x.v)) return out = nullptr, true;
        if (auto* c = std::get_if<Ref<Component>>(&x.v)) {
            out = dynamic_cast<T*>(c->get());
            // A null reference fits and gives null; a component of another type also leaves null
            // in out but is refused.
            return out != nullptr || !*c;
        }
        return false;
    }
};
template <class T>
struct ValueAs<Ref<T>> {
    static bool get(const Value& x, Ref<T>& out) {
        T* p = nullptr;
        // Read into a local, so out keeps its old reference on failure.
        if (!ValueAs<T*>::get(x, p)) return false;
        out = Ref<T>(p);
        return true;
    }
};

}  // namespace platform
