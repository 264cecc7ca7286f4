#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/missing_primitive_type.hpp"
#include "qf0/registry/standard_types.hpp"

#include <gtest/gtest.h>

namespace qf::zero::meta::test {
namespace {

struct Standard {
    const char16_t* name;
    PrimitiveType* cache;
};

class MissingPrimitive : public ::testing::TestWithParam<Standard> {};

TEST_P(MissingPrimitive, IsUnknownInsideTheScopeAndTheSameObjectAfter)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    const std::u16string name = GetParam().name;
    PrimitiveType& cache = *GetParam().cache;
    const PrimitiveType before = registry->getPrimitiveType(name);
    ASSERT_TRUE(before);
    cache = internal::getPrimitiveTypeFromMetaRegistry(name.c_str()); // filled, as a first use would

    {
        test_hooks::ScopedMissingPrimitiveType missing(name);
        EXPECT_EQ(missing.hidden(), before);
        EXPECT_FALSE(registry->getPrimitiveType(name).getImpl());
        EXPECT_FALSE(registry->getType(name).getImpl());
        EXPECT_FALSE(internal::getPrimitiveTypeFromMetaRegistry(name.c_str()).getImpl());
        EXPECT_FALSE(cache.getImpl());
        // The other standard types stay.
        for (const char16_t* other : {u"Boolean", u"Integer", u"String"}) {
            EXPECT_TRUE(registry->getPrimitiveType(other));
        }
    }
    EXPECT_EQ(registry->getPrimitiveType(name), before);
    EXPECT_EQ(registry->getType(name), before);
    EXPECT_EQ(cache, before);
}

INSTANTIATE_TEST_SUITE_P(StartUpLooksUp, MissingPrimitive,
                         ::testing::Values(Standard{u"KyArray", &StandardTypes::kyArrayMeta},
                                           Standard{u"StdString", &StandardTypes::stdstringMeta},
                                           Standard{u"UInteger64", &StandardTypes::uinteger64Meta}),
                         [](const ::testing::TestParamInfo<Standard>& row) {
                             const std::u16string name = row.param.name;
                             return std::string(name.begin(), name.end());
                         });

TEST(StandardTypes, CachedHandlesFillFromTheRegistryWithTheRegisteredObjects)
{
    const Standard all[] = {
        {u"Boolean", &StandardTypes::booleanMeta},   {u"Integer", &StandardTypes::integerMeta},
        {u"UnlimitedNatural", &StandardTypes::unlimitedNaturalMeta}, {u"UInteger64", &StandardTypes::uinteger64Meta},
        {u"Real", &StandardTypes::realMeta},         {u"String", &StandardTypes::stringMeta},
        {u"StdString", &StandardTypes::stdstringMeta}, {u"KyArray", &StandardTypes::kyArrayMeta},
    };
    for (const Standard& s : all) {
        if (!*s.cache) {
            *s.cache = internal::getPrimitiveTypeFromMetaRegistry(s.name);
        }
        EXPECT_EQ(*s.cache, MetaRegistry::getInstance()->getType(s.name));
        EXPECT_EQ(s.cache->impl()->getName(), s.name);
    }
}

TEST(StandardTypes, HidingAnUnknownNameHidesNothing)
{
    test_hooks::ScopedMissingPrimitiveType missing(u"Model");
    EXPECT_FALSE(missing.hidden().getImpl());
    EXPECT_TRUE(MetaRegistry::getInstance()->getType(u"Model"));
}

} // namespace
} // namespace qf::zero::meta::test
