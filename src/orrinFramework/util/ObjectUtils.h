#pragma once
// Copying decoded JSON or stored maps into typed records. C++ has no reflection, so a record
// names its public properties once, in a describe() member:
//
//     struct PlayerRow {
//         std::int32_t score = 0; std::string name;
//         void describe(orrinFramework::util::ObjectUtils::Properties& p) {
//             p.add("score", score); p.add("name", name);
//         }
//     };
//
// Values are converted to the field's type by the rules of DynamicValue.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/DynamicValue.h"

namespace orrinFramework::util {

class ObjectUtils {
public:
    ObjectUtils() = delete;  // a static class: construction is refused at compile time

    // The public properties of one record instance, by name.
    class Properties {
    public:
        using Setter = std::function<void(const nlohmann::json&)>;
        void addSetter(std::string name, Setter setter) {
            _setters[std::move(name)] = std::move(setter);
        }
        template <class T>
        void add(std::string name, T& field) {
            addSetter(std::move(name), [&field](const nlohmann::json& v) { assign(field, v); });
        }
        const Setter* find(std::string_view name) const {
            auto it = _setters.find(name);
            return it == _setters.end() ? nullptr : &it->second;
        }

    private:
        std::map<std::string, Setter, std::less<>> _setters;
    };

    // Every key of the source that names a property of the instance sets it; other keys are
    // ignored and properties missing from the source keep their values.
    template <class Record>
    static void parse(const nlohmann::json& objectSource, Record& out_classInstance) {
        if (!objectSource.is_object())
            return;
        Properties props;
        out_classInstance.describe(props);
        for (auto it = objectSource.begin(); it != objectSource.end(); ++it)
            if (const auto* setter = props.find(it.key()))
                (*setter)(it.value());
    }

    // False for null; true when any value of the map is truthy.
    static bool objectHasProperties(const nlohmann::json& object);

    // Copies source[prop] into the property prop of data when the key is there.
    template <class Record>
    static bool addProperty(Record& data, const nlohmann::json& source, std::string_view prop) {
        if (DynamicValue::isAbsent(source, prop))
            return false;
        Properties props;
        data.describe(props);
        if (const auto* setter = props.find(prop))
            (*setter)(source.at(std::string(prop)));
        return true;
    }

    // The conversion of one dynamic value into a field of type T.
    template <class T>
    static void assign(T& field, const nlohmann::json& v) {
        if constexpr (std::is_same_v<T, bool>)
            field = DynamicValue::toBool(v);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            field = DynamicValue::toInt(v);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            field = DynamicValue::toUInt(v);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            field = DynamicValue::toInt64(v);
        else if constexpr (std::is_floating_point_v<T>)
            field = static_cast<T>(DynamicValue::toNumber(v));
        else if constexpr (std::is_same_v<T, std::string>)
            field = DynamicValue::toText(v);
        else if constexpr (std::is_same_v<T, nlohmann::json>)
            field = v;
        else
            field = v.template get<T>();  // records with their own JSON reader
    }
};

}  // namespace orrinFramework::util
