/*
 * Converts and stores properties of simple types, and passes other types along the chain
 * untouched.
 */
#include "project/util/objectMapper/SimpleTypesMapperHandler.h"

#include "project/util/objectMapper/ObjectMapper.h"
#include "project/util/objectMapper/ObjectMapperSimpleTypes.h"

namespace project::util::objectMapper {

void SimpleTypesMapperHandler::handleType(const MapperType& accessorType,
                                          const nlohmann::json& rawData,
                                          const std::string& propertyName,
                                          const ModelInstance& classInstance) {
    if (!ObjectMapperSimpleTypes::isSimpleTypeByClass(accessorType)) {
        passOn(accessorType, rawData, propertyName, classInstance);
        return;
    }
    // fromSimple is needed because ObjectMapper::map would return the raw json for a simple type.
    // If it throws, set never runs.
    classInstance.set(propertyName, accessorType.fromSimple(requireField(rawData, propertyName)));
}
}  // namespace project::util::objectMapper
