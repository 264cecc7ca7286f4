// Start-up paths that need a process in which the meta package has not been built yet.
// CTest runs every case in a process of its own; run alone, a case that finds the package
// built already is skipped.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"
#include "meta/package_facts.hpp"
#include "qf0/model/freezer.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/missing_type.hpp"
#include "qf0/registry/standard_types.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;

namespace {

const boost::uuids::uuid& kRootUuid = ZodovIroInfoRepo::package_facts::rootPackageUuid();

bool alreadyBuilt() { return static_cast<bool>(meta::MetaRegistry::getInstance()->getPackage(Meta::schemaUri())); }

// A package of the root package's identity, as an earlier start-up would have left it.
meta::Package plantRootPackage()
{
    auto* registry = meta::MetaRegistry::getInstance();
    auto thawer = registry->getFreezer().thaw();
    Transaction t = registry->getModel().getImpl()->beginTransaction(true);
    meta::Package stale = meta::Package::create(registry->getModel(), kRootUuid);
    stale.impl()->setUri(Meta::schemaUri());
    t.commit();
    registry->registerRootPackage(stale);
    return stale;
}

} // namespace

TEST(MetaPackageStartup, MissingPrimitiveTypeFailsCleanlyAndTheNextCallBuilds)
{
    if (alreadyBuilt()) {
        GTEST_SKIP() << "the meta package was built earlier in this process";
    }
    auto* registry = meta::MetaRegistry::getInstance();
    for (const char16_t* missing : {u"KyArray", u"StdString", u"UInteger64"}) {
        const meta::PrimitiveType hidden = registry->hidePrimitiveType(missing);
        ASSERT_TRUE(hidden);
        try {
            Meta::getInstance();
            ADD_FAILURE() << "start-up succeeded without a primitive type";
        } catch (const foundation::core::except::Exception<qf0::messages::NoSuchType, std::exception, void>& e) {
            const auto& args = e.GetBaseMsgIDObj().arguments();
            ASSERT_EQ(args.size(), 1u);
            EXPECT_EQ(std::get<std::u16string>(args[0]), missing);
        }
        registry->restorePrimitiveType(hidden);
        EXPECT_FALSE(alreadyBuilt()) << "a failed start-up registers nothing";
        EXPECT_FALSE(registry->getType(u"ZodovIroInfoRepo.RateInfo"));
        EXPECT_FALSE(registry->getModel().getImpl()->findElement(kRootUuid));
    }
    const Meta* mp = Meta::getInstance();
    EXPECT_TRUE(mp->rootPackage);
    EXPECT_TRUE(alreadyBuilt());
}

TEST(MetaPackageStartup, MissingImportedTypeFailsNamingItAndTheNextCallBuilds)
{
    if (alreadyBuilt()) {
        GTEST_SKIP() << "the meta package was built earlier in this process";
    }
    ZodovIroInfoRepo::package_facts::registerImportedPackages();
    auto* registry = meta::MetaRegistry::getInstance();
    // A supertype, a property type and an argument type of imported packages, each woven
    // after many types of the package have been.
    for (const char16_t* missing : {u"sto.ClientClockNamedData", u"ci.Model", u"nativeTypes.DataTypeTablePtr"}) {
        const std::string name(missing, missing + std::char_traits<char16_t>::length(missing));
        SCOPED_TRACE(name);
        {
            meta::test_hooks::ScopedMissingType hidden(missing);
            ASSERT_TRUE(hidden.hidden());
            try {
                Meta::getInstance();
                ADD_FAILURE() << "start-up succeeded without " << name;
            } catch (const foundation::core::except::Exception<qf0::messages::NoSuchType, std::exception, void>& e) {
                const auto& args = e.GetBaseMsgIDObj().arguments();
                ASSERT_EQ(args.size(), 1u);
                EXPECT_EQ(std::get<std::u16string>(args[0]), missing);
            }
        }
        // The build was abandoned whole: nothing of the package is known, the registry's
        // model is frozen with no transaction open, and its lock is free for other threads.
        EXPECT_FALSE(alreadyBuilt());
        for (const char16_t* type : {u"ZodovIroInfoRepo.AUTOSARInportInfo", u"ZodovIroInfoRepo.RateInfo",
                                     u"ZodovIroInfoRepo.DataClass"}) {
            EXPECT_FALSE(registry->getType(type).getImpl());
        }
        EXPECT_FALSE(registry->getModel().getImpl()->findElement(kRootUuid));
        EXPECT_FALSE(registry->getModel().getImpl()->inTransaction());
        EXPECT_TRUE(registry->getFreezer().isFrozen());
        bool locked = false;
        std::thread([&] {
            locked = registry->getMutex().try_lock();
            if (locked) {
                registry->getMutex().unlock();
            }
        }).join();
        EXPECT_TRUE(locked);
    }
    const Meta* mp = Meta::getInstance();
    EXPECT_TRUE(alreadyBuilt());
    EXPECT_EQ(mp->class_CvtpClockData.impl()->getSuperclass(), registry->getType(u"sto.ClientClockNamedData"));
    EXPECT_EQ(registry->getType(u"ZodovIroInfoRepo.cvSolverType"), mp->enum_cvSolverType);
}

TEST(MetaPackageStartup, EnumerationsTakeTheCachedIntegerTypeWhenItIsFilled)
{
    if (alreadyBuilt()) {
        GTEST_SKIP() << "the meta package was built earlier in this process";
    }
    // A stand-in of another object in the cache shows that weaving takes what it holds
    // rather than asking the registry again.
    meta::PrimitiveType& cached = meta::StandardTypes::integerMeta;
    const meta::PrimitiveType before = cached;
    const meta::PrimitiveType marker = meta::MetaRegistry::getInstance()->getPrimitiveType(u"Real");
    cached = marker;
    const Meta* mp = Meta::getInstance();
    cached = before;
    EXPECT_EQ(mp->enum_DataClass.impl()->getUnderlyingType(), marker);
    EXPECT_EQ(mp->enum_cvSolverType.impl()->getUnderlyingType(), marker);
}

TEST(MetaPackageStartup, StaleValidRootPackageIsReplaced)
{
    if (alreadyBuilt()) {
        GTEST_SKIP() << "the meta package was built earlier in this process";
    }
    const meta::Package stale = plantRootPackage();
    const Meta* mp = Meta::getInstance();
    EXPECT_FALSE(stale) << "the stale package was destroyed";
    EXPECT_NE(mp->rootPackage, stale);
    EXPECT_EQ(meta::MetaRegistry::getInstance()->getPackage(Meta::schemaUri()), mp->rootPackage);
    const auto roots = meta::MetaRegistry::getInstance()->getRootPackages();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), mp->rootPackage), 1);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), stale), 0);
}

TEST(MetaPackageStartup, InvalidElementOfTheRootIdentityIsLeftAlone)
{
    if (alreadyBuilt()) {
        GTEST_SKIP() << "the meta package was built earlier in this process";
    }
    meta::Package stale = plantRootPackage();
    meta::MetaRegistry::getInstance()->unregisterRootPackage(Meta::schemaUri());
    stale.getImpl()->invalidate();
    const Meta* mp = Meta::getInstance();
    EXPECT_TRUE(mp->rootPackage);
    EXPECT_NE(mp->rootPackage, stale);
    EXPECT_FALSE(stale);
}
