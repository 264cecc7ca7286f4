// A program outside the project: it finds the installed package, starts the meta package
// and looks a type up, so the headers, the shared library and the CMake package fit.
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/registry/meta_registry.hpp"

int main()
{
    MetaPackageCv_zodoviro_info::getInstance();
    return qf::zero::meta::MetaRegistry::getInstance()->getType(u"ZodovIroInfoRepo.RateInfo") ? 0 : 1;
}
