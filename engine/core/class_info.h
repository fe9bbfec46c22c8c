#pragma once
// Per-class run-time information: the class name, its base, and the
// properties that can be set and read by name (option maps, wave props,
// the router's scene properties).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace engine {

class Object;

struct PropertyInfo {
    std::string name;
    std::function<bool(Object&, const Variant&)> set;
    std::function<Variant(const Object&)> get;
};

class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& name() const { return name_; }
    const ClassInfo* parent() const { return parent_; }
    /// This class or one of its bases is called `name`.
    bool is_a(std::string_view name) const;
    /// This class is `other` or derives from it (a walk of parent pointers, no text).
    bool inherits(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->parent_)
            if (c == &other) return true;
        return false;
    }
    /// The property registered by this class or the nearest base, or null.
    const PropertyInfo* find_property(std::string_view name) const;
    /// Every property, bases first.
    std::vector<const PropertyInfo*> all_properties() const;

    void add_property(PropertyInfo info) { properties_.push_back(std::move(info)); }

private:
    std::string name_;
    const ClassInfo* parent_;
    std::vector<PropertyInfo> properties_;
};

/// Registers properties of class T; used inside T::bind_properties.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// A data member, read and written directly.
    template <class M>
    ClassBuilder& property(const char* name, M T::*member) {
        info_.add_property(PropertyInfo{
            name,
            [member](Object& o, const Variant& v) { return variant_to(v, static_cast<T&>(o).*member); },
            [member](const Object& o) { return to_variant(static_cast<const T&>(o).*member); },
        });
        return *this;
    }

    /// A property with its own setter and getter.
    template <class Setter, class Getter>
    ClassBuilder& property(const char* name, Setter setter, Getter getter) {
        info_.add_property(PropertyInfo{
            name,
            [setter](Object& o, const Variant& v) { return setter(static_cast<T&>(o), v); },
            [getter](const Object& o) { return Variant(getter(static_cast<const T&>(o))); },
        });
        return *this;
    }

private:
    ClassInfo& info_;
};

} // namespace engine

/// In a class body, for classes without properties of their own.
#define ENGINE_CLASS(Self, Base)                                                       \
public:                                                                                \
    using Super = Base;                                                                \
    static const ::engine::ClassInfo& static_class_info();                             \
    const ::engine::ClassInfo& class_info() const override { return static_class_info(); }

/// In a class body, for classes that register properties in bind_properties.
#define ENGINE_CLASS_WITH_PROPERTIES(Self, Base)                                       \
    ENGINE_CLASS(Self, Base)                                                           \
    static void bind_properties(::engine::ClassBuilder<Self>& builder);

/// In the .cpp of a class declared with ENGINE_CLASS.
#define ENGINE_REGISTER_CLASS(Self)                                                    \
    const ::engine::ClassInfo& Self::static_class_info() {                             \
        static const ::engine::ClassInfo info(#Self, &Super::static_class_info());     \
        return info;                                                                   \
    }

/// In the .cpp of a class declared with ENGINE_CLASS_WITH_PROPERTIES.
#define ENGINE_REGISTER_CLASS_WITH_PROPERTIES(Self)                                    \
    const ::engine::ClassInfo& Self::static_class_info() {                             \
        static const ::engine::ClassInfo info = [] {                                   \
            ::engine::ClassInfo i(#Self, &Super::static_class_info());                 \
            ::engine::ClassBuilder<Self> b(i);                                         \
            Self::bind_properties(b);                                                  \
            return i;                                                                  \
        }();                                                                           \
        return info;                                                                   \
    }
