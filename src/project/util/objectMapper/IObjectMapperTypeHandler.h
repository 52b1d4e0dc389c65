#pragma once
// One link of the mapper's chain of responsibility: fills a property when its declared type is
// the link's kind, else hands the same values to the next link.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "project/util/objectMapper/MapperType.h"

namespace project::util::objectMapper {

// The model instance being filled.
struct ModelInstance {
    void* object = nullptr;
    const ModelInfo* info = nullptr;
    void set(const std::string& propertyName, const std::any& value) const;
};

class IObjectMapperTypeHandler {
public:
    virtual ~IObjectMapperTypeHandler() = default;
    // rawData is the whole raw object; the property's value is rawData[propertyName].
    virtual void handleType(const MapperType& accessorType, const nlohmann::json& rawData,
                            const std::string& propertyName,
                            const ModelInstance& classInstance) = 0;
};

// The shared part of the links that hand on what is not theirs.
class ChainedMapperHandler : public IObjectMapperTypeHandler {
public:
    explicit ChainedMapperHandler(std::shared_ptr<IObjectMapperTypeHandler> next = nullptr)
        : _next(std::move(next)) {}

protected:
    // Without a next link, other types are left alone.
    void passOn(const MapperType& accessorType, const nlohmann::json& rawData,
                const std::string& propertyName, const ModelInstance& classInstance) {
        if (_next)
            _next->handleType(accessorType, rawData, propertyName, classInstance);
    }

private:
    std::shared_ptr<IObjectMapperTypeHandler> _next;
};

// Reads a mandatory field with the record readers' one rule (zentrope::mold::require): the
// value of field in o (null passes and gives null); fails with
// "Required field '<field>' not present in <o as JSON>" when the key is absent.
const nlohmann::json& requireField(const nlohmann::json& o, const std::string& field);

}  // namespace project::util::objectMapper
