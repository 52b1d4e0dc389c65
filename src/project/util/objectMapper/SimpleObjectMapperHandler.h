#pragma once
// The last link: a nested model, mapped by the same rules (a null raw value gives null).
#include "project/util/objectMapper/IObjectMapperTypeHandler.h"

namespace project::util::objectMapper {

class SimpleObjectMapperHandler : public IObjectMapperTypeHandler {
public:
    void handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                    const std::string& propertyName, const ModelInstance& classInstance) override;
};

}  // namespace project::util::objectMapper
