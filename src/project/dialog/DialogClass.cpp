/*
 * Turns the stored type into readable text, keeping the raw type_info name when demangling fails.
 */
#include "project/dialog/DialogClass.h"

#include <cxxabi.h>

#include <cstdlib>

namespace project::dialog {

std::string DialogClass::name() const {
    if (!_type)
        return "null";
    const char* mangled = _type->name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so free releases the buffer once result holds its
    // copy.
    std::free(demangled);
    return result;
}

}  // namespace project::dialog
