#pragma once
// A fresh host for each test, with the neighbouring packages' classes loadable, and the
// checks that a test leaves no host array, binding or element behind.
#include "bindings/host_names.hpp"
#include "bindings/package.hpp"
#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"
#include "kobj/class_system.hpp"
#include "qf0/errors/framework_error.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "kobj/script_driver.hpp"
#include "ky/ky_array.hpp"
#include "qf0/element/element_impl.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host_test {

inline const std::vector<std::string>& neighbourClasses()
{
    static const std::vector<std::string> names = {"cvtp.mm.core.BlockSource", "cv.qfzero.treeNode.BlockAttributes",
                                                   "qf.zero.meta.Argument", "cv.type_info.BusElement",
                                                   "cvexec.sto.BuiltInDTypeId"};
    return names;
}

inline std::string full(const std::string& shortName) { return tvi::hostClassName(shortName); }

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kobj::resetHost();
        for (const std::string& name : neighbourClasses()) {
            kobj::COSClass::provideExternalClass(name);
        }
        // The meta package and the marshalers are made once per process; count from there.
        (void)qf::zero::tvi::MetaMarshalerRegistry::getInstance().registeredTypes();
        m_arrays = ky::liveArrays();
        m_elements = qf::zero::ElementImpl::liveCount();
        m_bindings = kobj::factory::basic::BindingRegistry::size();
    }

    void TearDown() override
    {
        kobj::resetHost();
        EXPECT_EQ(ky::liveArrays(), m_arrays) << "host arrays left alive";
        EXPECT_EQ(qf::zero::ElementImpl::liveCount(), m_elements) << "elements left alive";
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), m_bindings) << "bindings left behind";
    }

    // The package registered and initialised, as the host does before it looks up a class.
    kobj::COSPackage* loadPackage()
    {
        tvi::registerZodovIroInfoRepoPackage();
        kobj::COSPackage* package = kobj::COSPackage::getPackage(kobj::internal::makeInterned(tvi::kPackageName));
        package->initialize();
        return package;
    }

private:
    std::int64_t m_arrays = 0;
    std::int64_t m_elements = 0;
    std::size_t m_bindings = 0;
};

inline ky::ArrayPtr int32Scalar(double value) { return ky::ArrayPtr(kyCreateNumericScalar(ky::INT32_CLASS, 0, value)); }
inline ky::ArrayPtr doubleScalar(double value) { return ky::ArrayPtr(kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, value)); }
inline ky::ArrayPtr text(const char* value) { return ky::ArrayPtr(kyCreateString(value)); }
inline ky::ArrayPtr emptyDouble() { return ky::ArrayPtr(kyCreateNumericMatrix(0, 0)); }

// int32 storage (new, the caller's) whose cells are written in place, as script code can leave
// them: the host's makers would round or saturate.
inline kyArray_tag* int32Cells(std::vector<double> cells)
{
    kyArray_tag* storage = kyCreateNumericMatrix(1, cells.size(), ky::INT32_CLASS, 0);
    storage->cells = std::move(cells);
    return storage;
}

// The host error identifier a call ends with; "" when it returns.
inline std::string hostErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const kobj::HostError& error) {
        return error.identifier();
    }
    return "";
}

// The framework message identifier a call ends with; "" when it returns.
inline std::string frameworkErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& error) {
        return error.GetID();
    }
    return "";
}

inline double numberOf(const kyArray_tag* array) { return array->cells.at(0); }
inline std::u16string textOf(const kyArray_tag* array) { return array->text; }

} // namespace host_test
