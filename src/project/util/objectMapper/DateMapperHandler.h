#pragma once
// Dates: an ISO date text ("2020-11-30T23:15:00.000Z"), a cloud date object or milliseconds.
#include "project/util/objectMapper/IObjectMapperTypeHandler.h"

namespace project::util::objectMapper {

class DateMapperHandler : public ChainedMapperHandler {
public:
    using ChainedMapperHandler::ChainedMapperHandler;
    void handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                    const std::string& propertyName, const ModelInstance& classInstance) override;
};

}  // namespace project::util::objectMapper
