/*
 * Turns the mangled type name of a failed Ref access into readable C++ for the error line, then
 * aborts.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void DeadRefAccess(const char* type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    // A failed demangle falls back to the raw name.
    std::string name = status == 0 && readable ? readable : type;
    std::free(readable);
    Log::Error("Ref<" + name + "> used after its target was destroyed, or while it was empty");
    std::abort();
}

}  // namespace engine
