#pragma once
// What the object mapper knows of a model class: its writable properties, their names and their
// declared types. C++ has no reflection, so each model lists its accessor pairs once:
//
//     class EndlessConfig {
//     public:
//         static constexpr const char* CLASS_NAME = "EndlessLevelsConfig";
//         static void describe(ModelDescriptor<EndlessConfig>& d) {
//             d.accessor("levelsGap", &EndlessConfig::levelsGap, &EndlessConfig::setLevelsGap);
//         }
//         std::int32_t levelsGap() const { return _levelsGap; }
//         void setLevelsGap(std::int32_t v) { _levelsGap = v; }
//     private:
//         std::int32_t _levelsGap = 30;
//     };
//
// Sections:
//   1. Date             - the date type of model properties
//   2. MapperType       - a declared type: typed list, date, simple type or nested model
//   3. ModelInfo        - the properties of one model class
//   4. ModelDescriptor  - how a model lists its accessors
//   5. MapperType::of<T>() for every supported C++ type
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/ObjectUtils.h"

namespace project::util::objectMapper {

// 1. Date ------------------------------------------------------------------------------------
struct Date {
    std::int64_t ms = 0;  // since 1970-01-01 UTC
    bool operator==(const Date& o) const { return ms == o.ms; }
};

// 2. MapperType ------------------------------------------------------------------------------
enum class TypeKind { TypedList, Date, Simple, Model };
enum class SimpleType { Int, UInt, Boolean, Text, Number, UntypedList };

struct ModelInfo;

struct MapperType {
    TypeKind kind = TypeKind::Simple;
    // "int", "uint", "Boolean", "String", "Number", "Array", "Date", "Vector.<int>", or the
    // model's class name.
    std::string name;
    SimpleType simple = SimpleType::Int;
    const MapperType* element = nullptr;  // typed lists
    const ModelInfo* model = nullptr;     // models
    // Simple types: the dynamic value converted to the C++ type (null gives 0, false or "").
    std::function<std::any(const nlohmann::json&)> fromSimple;
    // Typed lists: the mapped elements (each as map() gives it) into the list's C++ type.
    std::function<std::any(std::vector<std::any>&&)> makeList;

    template <class T>
    static const MapperType& of();
};

// 3. ModelInfo -------------------------------------------------------------------------------
struct ModelInfo {
    struct Property {
        std::string name;
        const MapperType* type = nullptr;
        bool readable = false;
        bool writable = false;
        // Stores a value as map() and the handlers produce it (an empty any is null).
        std::function<void(void* instance, const std::any& value)> write;
    };
    std::string name;
    std::function<std::shared_ptr<void>()> create;
    std::vector<Property> properties;

    const Property* find(const std::string& propertyName) const {
        for (const auto& p : properties)
            if (p.name == propertyName)
                return &p;
        return nullptr;
    }
};

namespace detail {

// A mapped value (as std::any) into the C++ type of a property.
template <class T>
T fromMapped(const std::any& v);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using element = E;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class M>
struct IsSharedPtr<std::shared_ptr<M>> : std::true_type {
    using model = M;
};

template <class S>
struct SetterArg;
template <class C, class P>
struct SetterArg<void (C::*)(P)> {
    using type = std::remove_cvref_t<P>;
};

template <class G>
struct GetterResult;
template <class C, class R>
struct GetterResult<R (C::*)() const> {
    using type = std::remove_cvref_t<R>;
};

template <class T>
T fromMapped(const std::any& v) {
    if (!v.has_value())
        return T{};
    if (const T* direct = std::any_cast<T>(&v))
        return *direct;
    if constexpr (IsSharedPtr<T>::value) {
        if (const auto* p = std::any_cast<std::shared_ptr<void>>(&v))
            return std::static_pointer_cast<typename IsSharedPtr<T>::model>(*p);
    }
    if (const auto* j = std::any_cast<nlohmann::json>(&v)) {
        if constexpr (!IsSharedPtr<T>::value && !IsVector<T>::value && !std::is_same_v<T, Date>) {
            T out{};
            orrinFramework::util::ObjectUtils::assign(out, *j);
            return out;
        }
    }
    throw std::bad_any_cast();
}

}  // namespace detail

// 4. ModelDescriptor -------------------------------------------------------------------------
template <class M>
class ModelDescriptor {
public:
    explicit ModelDescriptor(ModelInfo& info) : _info(info) {}

    // A reader and a writer: filled by the mapper.
    template <class G, class S>
    void accessor(std::string name, G getter, S setter) {
        (void)getter;
        add(std::move(name), true, setter);
    }
    // Only a writer: filled too.
    template <class S>
    void writeOnly(std::string name, S setter) {
        add(std::move(name), false, setter);
    }
    // Only a reader: never touched by the mapper.
    template <class G>
    void readOnly(std::string name, G getter) {
        (void)getter;
        using T = typename detail::GetterResult<G>::type;
        ModelInfo::Property p;
        p.name = std::move(name);
        p.type = &MapperType::of<T>();
        p.readable = true;
        p.writable = false;
        _info.properties.push_back(std::move(p));
    }

private:
    template <class S>
    void add(std::string name, bool readable, S setter) {
        using T = typename detail::SetterArg<S>::type;
        ModelInfo::Property p;
        p.name = std::move(name);
        p.type = &MapperType::of<T>();
        p.readable = readable;
        p.writable = true;
        p.write = [setter](void* instance, const std::any& value) {
            (static_cast<M*>(instance)->*setter)(detail::fromMapped<T>(value));
        };
        _info.properties.push_back(std::move(p));
    }
    ModelInfo& _info;
};

// 5. MapperType::of --------------------------------------------------------------------------
namespace detail {

inline MapperType simpleType(const char* name, SimpleType s,
                             std::function<std::any(const nlohmann::json&)> conv) {
    MapperType t;
    t.kind = TypeKind::Simple;
    t.name = name;
    t.simple = s;
    t.fromSimple = std::move(conv);
    return t;
}

template <class T>
std::function<std::any(const nlohmann::json&)> coerce() {
    return [](const nlohmann::json& v) -> std::any {
        T out{};
        orrinFramework::util::ObjectUtils::assign(out, v);
        return out;
    };
}

}  // namespace detail

template <class T>
const MapperType& MapperType::of() {
    using namespace detail;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        static const MapperType t = simpleType("int", SimpleType::Int, coerce<std::int32_t>());
        return t;
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        static const MapperType t = simpleType("uint", SimpleType::UInt, coerce<std::uint32_t>());
        return t;
    } else if constexpr (std::is_same_v<T, bool>) {
        static const MapperType t = simpleType("Boolean", SimpleType::Boolean, coerce<bool>());
        return t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const MapperType t = simpleType("String", SimpleType::Text, coerce<std::string>());
        return t;
    } else if constexpr (std::is_same_v<T, double>) {
        static const MapperType t = simpleType("Number", SimpleType::Number, coerce<double>());
        return t;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        // The untyped list (any decoded value is kept as it is).
        static const MapperType t =
            simpleType("Array", SimpleType::UntypedList, coerce<nlohmann::json>());
        return t;
    } else if constexpr (std::is_same_v<T, Date>) {
        static const MapperType t = [] {
            MapperType d;
            d.kind = TypeKind::Date;
            d.name = "Date";
            return d;
        }();
        return t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::element;
        static const MapperType t = [] {
            MapperType l;
            l.kind = TypeKind::TypedList;
            l.element = &MapperType::of<E>();
            l.name = "Vector.<" + l.element->name + ">";
            l.makeList = [](std::vector<std::any>&& elements) -> std::any {
                T out;
                out.reserve(elements.size());
                for (const auto& e : elements)
                    out.push_back(fromMapped<E>(e));
                return out;
            };
            return l;
        }();
        return t;
    } else if constexpr (IsSharedPtr<T>::value) {
        using M = typename IsSharedPtr<T>::model;
        static const ModelInfo info = [] {
            ModelInfo i;
            if constexpr (requires { M::CLASS_NAME; })
                i.name = M::CLASS_NAME;
            else
                i.name = typeid(M).name();
            i.create = [] { return std::static_pointer_cast<void>(std::make_shared<M>()); };
            ModelDescriptor<M> d(i);
            M::describe(d);
            return i;
        }();
        static const MapperType t = [] {
            MapperType m;
            m.kind = TypeKind::Model;
            m.name = info.name;
            m.model = &info;
            return m;
        }();
        return t;
    } else {
        static_assert(sizeof(T) == 0,
                      "the object mapper knows int32, uint32, bool, std::string, double, json, "
                      "Date, std::vector<...> and std::shared_ptr<Model>");
    }
}

}  // namespace project::util::objectMapper
