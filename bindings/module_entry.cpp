// The entry points the host calls when it loads and unloads the library as a module.
#include "bindings/module_entry.hpp"
#include "bindings/package.hpp"

#include <mutex>

extern "C" {

void TVInitialize_cv_zodoviro_info()
{
    if (omGetKobjUsingUSM()) {
        tvi::registerZodovIroInfoRepoPackage();
        return;
    }
    // At most once per process; a registration that throws leaves the flag unset.
    static std::once_flag registered;
    std::call_once(registered, [] { tvi::registerZodovIroInfoRepoPackage(); });
}

void TVTerminate_cv_zodoviro_info() {}

} // extern "C"
