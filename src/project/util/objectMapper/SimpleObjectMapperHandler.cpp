/*
 * Ends the handler chain by mapping whatever reaches it through ObjectMapper::map, which is how
 * nested models recurse.
 */
#include "project/util/objectMapper/SimpleObjectMapperHandler.h"

#include "project/util/objectMapper/ObjectMapper.h"

namespace project::util::objectMapper {

void SimpleObjectMapperHandler::handleType(const MapperType& accessorType,
                                           const nlohmann::json& rawData,
                                           const std::string& propertyName,
                                           const ModelInstance& classInstance) {
    const nlohmann::json& raw = requireField(rawData, propertyName);
    // An empty result from a null value is still passed to set, whereas the list handler leaves
    // its property alone.
    classInstance.set(propertyName, ObjectMapper::map(raw, accessorType));
}
}  // namespace project::util::objectMapper
