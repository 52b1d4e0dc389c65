/*
 * Rebuilds an error record from its stored JSON map, field by field, as the counterpart of
 * toObject().
 */
#include "project/error/ErrorRecord.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::error {

using orrinFramework::util::DynamicValue;

std::optional<ErrorRecord> ErrorRecord::fromObject(const nlohmann::json& map) {
    if (!map.is_object())
        return std::nullopt;
    ErrorRecord r;
    r.message = DynamicValue::toText(DynamicValue::get(map, "message"));
    const auto& id = DynamicValue::get(map, "id");
    // An id that is not a number becomes NO_ID and not 0, because 0 is the id recordOf() gives to
    // plain thrown values.
    r.id = id.is_number() ? DynamicValue::toInt(id) : NO_ID;
    r.name = DynamicValue::toText(DynamicValue::get(map, "name"));
    r.stack = DynamicValue::toText(DynamicValue::get(map, "stack"));
    r.description = DynamicValue::toText(DynamicValue::get(map, "description"));
    return r;
}

}  // namespace project::error
