/*
 * Fills the date properties of a model from raw JSON and hands other declared types, with
 * unchanged arguments, to the next handler.
 */
#include "project/util/objectMapper/DateMapperHandler.h"

#include "project/util/objectMapper/ObjectMapper.h"

namespace project::util::objectMapper {

void DateMapperHandler::handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                                   const std::string& propertyName,
                                   const ModelInstance& classInstance) {
    if (accessorType.kind != TypeKind::Date) {
        passOn(accessorType, rawData, propertyName, classInstance);
        return;
    }
    // A missing key fails in requireField before set runs, so the property keeps its old value.
    classInstance.set(propertyName, ObjectMapper::parseDate(requireField(rawData, propertyName)));
}
}  // namespace project::util::objectMapper
