#pragma once
// Typed lists: each raw element mapped onto the list's element type, in order.
#include "project/util/objectMapper/IObjectMapperTypeHandler.h"

namespace project::util::objectMapper {

class VectorMapperHandler : public ChainedMapperHandler {
public:
    using ChainedMapperHandler::ChainedMapperHandler;
    void handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                    const std::string& propertyName, const ModelInstance& classInstance) override;
};

}  // namespace project::util::objectMapper
