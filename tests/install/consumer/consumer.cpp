// A program outside the project: it finds the installed package, starts the meta package,
// looks one of its types up, orders value-type records, edits a record's value list and watches
// a record's changes with the platform's recorder, through the package's own API alone, so the
// headers (generated ones included), the two shared libraries and the CMake package fit, the
// templates a program instantiates find what they call, and the package library finds the
// stand-ins it runs on by itself.
#include "framework/values/rate_info.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/functions/CompFunctionArgInfo.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/observe/recorder.hpp"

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
    // The value list's members are instantiated here, in the program.
    const qf::zero::Model model = qf::zero::Model::create();
    const ZodovIroInfoRepo::CompFunctionArgInfo argument = ZodovIroInfoRepo::CompFunctionArgInfo::create(model);
    qf::zero::Transaction edit = model.getImpl()->beginTransaction(false);
    argument.getDims().push_back(2);
    argument.getDims().push_back(3);
    argument.getDims().insert(argument.getDims().begin(), 1);
    edit.commit();
    int product = 1;
    for (const int d : argument.getDims()) {
        product *= d;
    }
    if (argument.getDims().size() != 3 || product != 6) {
        std::puts("the value list lost an item");
        return 1;
    }
    // A recorder the program installs sees the package's changes: the hooks are one for the
    // process, so the package neither misses one nor takes a watched change for an unwatched one.
    {
        qf::zero::observe::ScopedRecorder recorder;
        qf::zero::Transaction rename = model.getImpl()->beginTransaction(false);
        argument.impl()->setSymbDimsStr(u"first");
        argument.impl()->setSymbDimsStr(u"second"); // its old value is already saved
        rename.commit();
        if (recorder->count(qf::zero::observe::EventKind::NotifyModifying, argument.impl()) != 2) {
            std::puts("a recorder did not see the package's changes");
            return 1;
        }
    }
    return 0;
}
