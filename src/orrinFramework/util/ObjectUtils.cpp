/*
 * Scans a JSON object's values up to the first truthy one; an empty object gives false.
 */
#include "orrinFramework/util/ObjectUtils.h"

namespace orrinFramework::util {

bool ObjectUtils::objectHasProperties(const nlohmann::json& object) {
    if (!object.is_object())
        return false;
    for (const auto& v : object)
        if (DynamicValue::isTruthy(v))
            return true;
    return false;
}

}  // namespace orrinFramework::util
