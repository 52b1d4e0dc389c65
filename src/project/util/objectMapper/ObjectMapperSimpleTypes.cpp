/*
 * Decides whether a declared type counts as simple by looking its name up in a fixed list. The
 * match is exact, so "Boolean" is found and "boolean" is not.
 */
#include "project/util/objectMapper/ObjectMapperSimpleTypes.h"

#include <algorithm>

namespace project::util::objectMapper {

const std::vector<std::string>& ObjectMapperSimpleTypes::SIMPLE_TYPES() {
    static const std::vector<std::string> names = {"int",    "uint",   "Boolean",
                                                   "String", "Number", "Array"};
    return names;
}

bool ObjectMapperSimpleTypes::isSimpleTypeByClass(const MapperType& type) {
    // Both tests must hold: a type of another kind is not simple even if its name is in the list.
    return type.kind == TypeKind::Simple && isSimpleTypeByClassName(type.name);
}

bool ObjectMapperSimpleTypes::isSimpleTypeByClassName(std::string_view className) {
    const auto& n = SIMPLE_TYPES();
    return std::find(n.begin(), n.end(), className) != n.end();
}

}  // namespace project::util::objectMapper
