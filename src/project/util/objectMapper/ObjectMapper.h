#pragma once
// Turns a raw decoded value (a map read from the save store or the remote configuration) into a
// new instance of a typed model, property by property, nested models and typed lists included.
// Bad data never fails the whole: a property whose value is absent, of a wrong form or whose
// nested mapping fails keeps the model's default.
#include <any>
#include <memory>

#include <nlohmann/json.hpp>

#include "project/util/objectMapper/IObjectMapperTypeHandler.h"
#include "project/util/objectMapper/MapperType.h"

namespace project::util::objectMapper {

class ObjectMapper {
public:
    ObjectMapper() = delete;

    // An instance of mapClass; null when rawData is null or absent (discarded).
    template <class M>
    static std::shared_ptr<M> map(const nlohmann::json& rawData) {
        return detail::fromMapped<std::shared_ptr<M>>(
            map(rawData, MapperType::of<std::shared_ptr<M>>()));
    }

    // The untyped form: an empty any for null; the raw value itself (as json) for a simple type;
    // a std::shared_ptr<void> of the model for a model; the C++ list for a typed list; a Date.
    static std::any map(const nlohmann::json& rawData, const MapperType& mapClass);

    // A typed list from a raw list (each element mapped onto the element type).
    static std::any mapList(const nlohmann::json& raw, const MapperType& listType);
    // An ISO date text, a cloud date object or milliseconds; fails for anything else.
    static Date parseDate(const nlohmann::json& v);

    // The chain the mapper builds afresh for each property.
    static std::shared_ptr<IObjectMapperTypeHandler> buildChain();
};

}  // namespace project::util::objectMapper
