/*
 * Calls the module's initialise and terminate entry points repeatedly and counts how often the
 * package reaches the host, in the default mode and in the one switched on by omSetKobjUsingUSM.
 */
#include "bindings/module_entry.hpp"
#include "host_fixture.hpp"

#include <algorithm>

using namespace host_test;

namespace {

using ModuleEntry = HostFixture;

long packageAdds()
{
    // Only the full package name counts, so enclosing packages in the list do not change the
    // result.
    const std::vector<std::string> added = kobj::COSPackage::addedPackages();
    return std::count(added.begin(), added.end(), std::string(tvi::kPackageName));
}

// The only test that uses the once-only mode: the flag lives for the process.
TEST_F(ModuleEntry, RegistersOncePerProcessInTheDefaultMode)
{
    TVInitialize_cv_zodoviro_info();
    TVInitialize_cv_zodoviro_info();
    TVTerminate_cv_zodoviro_info();
    TVInitialize_cv_zodoviro_info();
    EXPECT_EQ(packageAdds(), 1);
}

TEST_F(ModuleEntry, RegistersAtEveryCallInTheOtherMode)
{
    omSetKobjUsingUSM(true);
    TVInitialize_cv_zodoviro_info();
    TVInitialize_cv_zodoviro_info();
    EXPECT_EQ(packageAdds(), 2);
}

} // namespace
