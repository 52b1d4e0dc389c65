/*
 * Maps decoded json onto typed values by recursion. ObjectMapper::map picks a branch from the
 * target type; for a model it creates the instance and sends the writable properties found in the
 * raw object through a handler chain. The handlers call back into map or mapList for nested values
 * and write through ModelInstance::set. An error thrown while handling a property is caught at
 * that property, whereas one from a list or date mapped directly reaches the caller.
 */
#include "project/util/objectMapper/ObjectMapper.h"

#include <stdexcept>

#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/BoundedJson.h"
#include "project/util/objectMapper/DateMapperHandler.h"
#include "project/util/objectMapper/ObjectMapperSimpleTypes.h"
#include "project/util/objectMapper/SimpleObjectMapperHandler.h"
#include "project/util/objectMapper/SimpleTypesMapperHandler.h"
#include "project/util/objectMapper/VectorMapperHandler.h"
#include "zentrope/mold/Require.h"

namespace project::util::objectMapper {

namespace {

bool isNullOrAbsent(const nlohmann::json& v) {
    return v.is_null() || v.is_discarded();
}

}  // namespace

// One element that throws, such as an unreadable date, fails the whole list. A null element does
// not: it goes to makeList as an empty any.
std::any ObjectMapper::mapList(const nlohmann::json& raw, const MapperType& listType) {
    if (!raw.is_array())
        throw std::invalid_argument("a typed list needs a list value");
    std::vector<std::any> elements;
    elements.reserve(raw.size());
    for (const auto& e : raw)
        elements.push_back(ObjectMapper::map(e, *listType.element));
    return listType.makeList(std::move(elements));
}

Date ObjectMapper::parseDate(const nlohmann::json& v) {
    if (v.is_number())
        return Date{orrinFramework::util::DynamicValue::toInt64(v)};
    if (v.is_string()) {
        if (auto ms = orrinFramework::util::TimeUtils::ParseDateStringToDate(
                v.get_ref<const std::string&>()))
            return Date{*ms};
    }
    // Also reached by a string that the text parser rejected, so it gets a second try before the
    // throw.
    if (auto ms = orrinFramework::util::TimeUtils::parseObjectToDate(v))
        return Date{*ms};
    throw std::invalid_argument("not a date: " + platform::core::BoundedJson::excerpt(v));
}

void ModelInstance::set(const std::string& propertyName, const std::any& value) const {
    const auto* p = info ? info->find(propertyName) : nullptr;
    // An unknown or read-only property is skipped silently, as is any property when there is no
    // model info.
    if (!p || !p->writable)
        return;
    p->write(object, value);
}

const nlohmann::json& requireField(const nlohmann::json& o, const std::string& field) {
    return zentrope::mold::require(o, field);
}

// Built from the tail, because each link takes its successor. A property meets the list test
// first, then date, then simple types; the model link tests no type and so has to stay last.
std::shared_ptr<IObjectMapperTypeHandler> ObjectMapper::buildChain() {
    auto last = std::make_shared<SimpleObjectMapperHandler>();
    auto simple = std::make_shared<SimpleTypesMapperHandler>(last);
    auto date = std::make_shared<DateMapperHandler>(simple);
    return std::make_shared<VectorMapperHandler>(date);
}

std::any ObjectMapper::map(const nlohmann::json& rawData, const MapperType& mapClass) {
    if (isNullOrAbsent(rawData))
        return {};
    if (ObjectMapperSimpleTypes::isSimpleTypeByClass(mapClass))
        return rawData;
    if (mapClass.kind == TypeKind::TypedList)
        return mapList(rawData, mapClass);
    if (mapClass.kind == TypeKind::Date)
        return parseDate(rawData);

    // From here on the type is treated as a model, so mapClass.model must be set.
    const ModelInfo& info = *mapClass.model;
    std::shared_ptr<void> instance = info.create();
    const ModelInstance target{instance.get(), &info};
    // A raw value that is not an object, such as a number, still yields an instance, with the
    // state create gave it.
    if (rawData.is_object()) {
        for (const auto& property : info.properties) {
            if (!property.writable)
                continue;
            // Only a missing key is skipped here. A key holding null goes on to the chain, where
            // each handler applies its own null rule.
            if (rawData.find(property.name) == rawData.end())
                continue;
            try {
                buildChain()->handleType(*property.type, rawData, property.name, target);
            } catch (const std::exception&) {
                // A bad value leaves this property at its default; the others still map.
            }
        }
    }
    return instance;
}

}  // namespace project::util::objectMapper
