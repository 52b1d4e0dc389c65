#pragma once
// The declared types the mapper copies as they are.
#include <string>
#include <string_view>
#include <vector>

#include "project/util/objectMapper/MapperType.h"

namespace project::util::objectMapper {

class ObjectMapperSimpleTypes {
public:
    ObjectMapperSimpleTypes() = delete;
    // "int", "uint", "Boolean", "String", "Number", "Array".
    static const std::vector<std::string>& SIMPLE_TYPES();
    static bool isSimpleTypeByClass(const MapperType& type);
    static bool isSimpleTypeByClassName(std::string_view className);
};

}  // namespace project::util::objectMapper
