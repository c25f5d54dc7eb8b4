/*
 * Builds and prints the duplicate-instance message: report_duplicate asks warning for the text,
 * which names the type through class_name.
 */
#include "core/singleton.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

namespace Singleton {

// Reads the dynamic type, so a derived behaviour reports its own name; if demangling fails, the
// mangled name is used.
std::string class_name(const platform::Behaviour& behaviour) {
    const char* mangled = typeid(behaviour).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, hence free rather than delete.
    std::free(demangled);
    // Drop namespaces (not those inside template arguments).
    std::size_t unqualified = 0;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // The last match at depth 0 wins: a::b::C gives C.
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') unqualified = i + 2;
    }
    return name.substr(unqualified);
}

std::string warning(const platform::Behaviour& existing, const platform::Game_object& newcomer) {
    return "There should be only one instance of the " + class_name(existing) +
           " script - destroying the instance of " + newcomer.name;
}

// With NDEBUG defined it prints nothing, and the casts silence unused-parameter warnings.
void report_duplicate(const platform::Behaviour& existing, const platform::Game_object& newcomer) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", warning(existing, newcomer).c_str());
#else
    (void)existing;
    (void)newcomer;
#endif
}

}  // namespace Singleton
