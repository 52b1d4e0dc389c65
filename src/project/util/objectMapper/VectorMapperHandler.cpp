/*
 * Takes the typed list properties at the head of the chain and hands the rest to the next link.
 */
#include "project/util/objectMapper/VectorMapperHandler.h"

#include "project/util/objectMapper/ObjectMapper.h"

namespace project::util::objectMapper {

void VectorMapperHandler::handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                                     const std::string& propertyName,
                                     const ModelInstance& classInstance) {
    if (accessorType.kind != TypeKind::TypedList) {
        passOn(accessorType, rawData, propertyName, classInstance);
        return;
    }
    const nlohmann::json& raw = requireField(rawData, propertyName);
    // Tested before mapList, which throws for anything but an array.
    if (raw.is_null())
        return;  // the model's default list stays
    // The whole list is built before set runs, so a failing element leaves the property untouched.
    classInstance.set(propertyName, ObjectMapper::mapList(raw, accessorType));
}
}  // namespace project::util::objectMapper
