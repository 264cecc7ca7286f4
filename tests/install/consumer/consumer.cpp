// A program outside the project: it finds the installed package, starts the meta package,
// looks one of its types up and orders value-type records, through the package's own API
// alone, so the headers (generated ones included), the two shared libraries and the CMake
// package fit, and the package library finds the stand-ins it runs on by itself.
#include "framework/values/rate_info.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include <cstdio>
#include <limits>
#include <set>

int main()
{
    if (MetaPackageCv_zodoviro_info::getInstance()->type_RateInfo.impl() == nullptr) {
        std::puts("RateInfo is not registered");
        return 1;
    }
    using ZodovIroInfoRepo::RateInfo;
    const std::set<RateInfo> rates{RateInfo(), RateInfo().setPeriod(std::numeric_limits<double>::quiet_NaN()),
                                   RateInfo().setPeriod(0.5)};
    if (rates.size() != 3 || rates.begin()->period != -1.0) {
        std::puts("records are out of order");
        return 1;
    }
    return 0;
}
