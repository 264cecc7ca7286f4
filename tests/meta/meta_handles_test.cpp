// The handles the element classes reach by position: every position of a type, an own
// property, an enumeration and a primitive gives the package object's own member of that
// element, and a position past its table, or a class asked for as a value type, is refused.
#include "meta/meta_handles.hpp"

#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "meta/package_figures.hpp"
#include "qf0/meta/structured_type.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;
namespace figures = ZodovIroInfoRepo::package_figures;
namespace handles = ZodovIroInfoRepo::meta_handles;

TEST(MetaHandles, EveryTypeAndOwnPropertyPositionReachesItsMemberAndNoneBeyond)
{
    const Meta* mp = Meta::getInstance();
    std::size_t classes = 0, valueTypes = 0, properties = 0;
    std::vector<meta::Type> types;
    for (std::uint32_t t = 0;; ++t) {
        const std::vector<ModelElement>* owned = nullptr;
        try {
            const meta::Class& c = handles::classAt(t);
            EXPECT_THROW(handles::valueTypeAt(t), std::out_of_range) << "type " << t;
            owned = &c.impl()->getOwnedProperties();
            types.push_back(c);
            ++classes;
        } catch (const std::out_of_range&) {
            try {
                const meta::DataType& d = handles::valueTypeAt(t);
                owned = &d.impl()->getFields();
                types.push_back(d);
                ++valueTypes;
            } catch (const std::out_of_range&) {
                break;
            }
        }
        for (std::uint32_t p = 0; p < owned->size(); ++p) {
            EXPECT_EQ(handles::propertyOf(t, p), (*owned)[p]) << "type " << t << " property " << p;
        }
        EXPECT_THROW(handles::propertyOf(t, static_cast<std::uint32_t>(owned->size())), std::out_of_range);
        properties += owned->size();
    }
    EXPECT_EQ(classes, figures::kClasses);
    EXPECT_EQ(valueTypes, figures::kValueTypes);
    EXPECT_EQ(properties, figures::kProperties);
    // Types stand in the order the package lists them, before its enumerations.
    const auto& listed = mp->package_ZodovIroInfoRepo.impl()->getTypes();
    ASSERT_GE(listed.size(), types.size());
    EXPECT_EQ(std::vector<meta::Type>(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(types.size())), types);
    EXPECT_THROW(handles::propertyOf(static_cast<std::uint32_t>(types.size()), 0), std::out_of_range);

    // The handles are the members themselves, not copies.
    EXPECT_EQ(&handles::classAt(0), &mp->class_AUTOSARInportInfo);
    EXPECT_EQ(&handles::propertyOf(0, 0), &mp->prop_AUTOSARInportInfo_IsErrorStatus);
}

TEST(MetaHandles, EnumerationAndPrimitivePositionsReachTheirMembers)
{
    const Meta* mp = Meta::getInstance();
    std::vector<meta::Type> enums;
    for (std::uint32_t e = 0; e < figures::kEnums; ++e) {
        enums.push_back(handles::enumAt(e));
    }
    EXPECT_THROW(handles::enumAt(static_cast<std::uint32_t>(figures::kEnums)), std::out_of_range);
    const auto& listed = mp->package_ZodovIroInfoRepo.impl()->getTypes();
    ASSERT_GE(listed.size(), enums.size());
    EXPECT_EQ(std::vector<meta::Type>(listed.end() - static_cast<std::ptrdiff_t>(enums.size()), listed.end()), enums);
    EXPECT_EQ(&handles::enumAt(0), &mp->enum_DataClass);

    EXPECT_EQ(&handles::primitiveAt(0), &mp->primitive_KyArray);
    EXPECT_EQ(&handles::primitiveAt(1), &mp->primitive_StdString);
    EXPECT_EQ(&handles::primitiveAt(2), &mp->primitive_UInteger64);
    EXPECT_THROW(handles::primitiveAt(static_cast<std::uint32_t>(figures::kPrimitiveMembers)), std::out_of_range);
}
