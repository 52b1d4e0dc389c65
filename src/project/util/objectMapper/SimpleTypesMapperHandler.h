#pragma once
// Simple types: the raw value converted to the property's type (null gives 0, false or "").
#include "project/util/objectMapper/IObjectMapperTypeHandler.h"

namespace project::util::objectMapper {

class SimpleTypesMapperHandler : public ChainedMapperHandler {
public:
    using ChainedMapperHandler::ChainedMapperHandler;
    void handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                    const std::string& propertyName, const ModelInstance& classInstance) override;
};

}  // namespace project::util::objectMapper
