// Values written and read back through the serializers weaving registers: every literal of
// every enumeration in each of its three text forms, and every field of both value types
// through their datatype serializers, reached through the fields the value types own.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "framework/values/typed_values.hpp"
#include "framework/values/value_cells.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;

namespace {

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::u16string decimal(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

TEST(SerializerRoundTrip, EveryEnumerationLiteralComesBackInEachTextForm)
{
    const Meta* mp = Meta::getInstance();
    const auto* serializers = meta::PropertySerializerRegistry::getInstance();
    std::size_t literals = 0;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        const meta::Enum enumeration = meta::handleCast<meta::Enum>(mp->member(i));
        if (!enumeration) {
            continue;
        }
        for (const meta::EnumLiteral& literal : enumeration.impl()->getOrderedLiterals()) {
            ++literals;
            const std::int32_t value = literal.impl()->getValue();
            const Value single = values::makeEnumeratorValue(enumeration, value);
            // No literal of the package has a public identifier, so that form writes the name.
            const struct {
                const char* key;
                std::u16string text;
            } forms[] = {{"", literal.impl()->getName()}, {"ID", decimal(value)}, {"PublicID", literal.impl()->getName()}};
            for (const auto& form : forms) {
                SCOPED_TRACE(narrow(enumeration.impl()->getName() + u"." + literal.impl()->getName()) + " as \"" + form.key +
                             "\"");
                const meta::PropertySerializer* serializer = serializers->getPropertySerializer(enumeration, form.key);
                ASSERT_NE(serializer, nullptr);
                const std::u16string text = serializer->serializeValue(single);
                EXPECT_EQ(text, form.text);
                const Value parsed = serializer->parseValue(text, enumeration);
                EXPECT_EQ(parsed.m_type, enumeration);
                EXPECT_EQ(values::readLow32(parsed), value);
            }
        }
    }
    EXPECT_GT(literals, 0u);
}

// Each field is read from a record whose fields differ from the default and written into
// a default record; the rebuilt record equals the first.
template <class Record>
void expectFieldsRoundTrip(const meta::DataType& type, const Record& record)
{
    const meta::DatatypeSerializer* serializer = meta::PropertySerializerRegistry::getInstance()->getDatatypeSerializer(type);
    ASSERT_NE(serializer, nullptr);
    ASSERT_FALSE(record == Record());
    const Value original = values::makeSingleValue<Record>(type, record);
    Value rebuilt = serializer->createDefaultValue();
    ASSERT_FALSE(type.impl()->getFields().empty());
    for (const ModelElement& field : type.impl()->getFields()) {
        const meta::Property property = meta::handleCast<meta::Property>(field);
        rebuilt = serializer->setPropertyValue(rebuilt, property, serializer->getPropertyValue(original, property));
    }
    EXPECT_TRUE(rebuilt.getValue<Record>() == record);
}

TEST(SerializerRoundTrip, EveryFieldOfBothValueTypesComesBackThroughItsDatatypeSerializer)
{
    const Meta* mp = Meta::getInstance();
    expectFieldsRoundTrip(mp->type_RateInfo, ZodovIroInfoRepo::RateInfo()
                                                 .setPeriod(0.125)
                                                 .setOffset(2.5)
                                                 .setNonFcnCallPartitionName(u"partition")
                                                 .setClockedByExternalRuntimeEvent(true)
                                                 .setTaskedExplicitly(true)
                                                 .setRateIdx(7)
                                                 .setPriority(-3)
                                                 .setCompiled(true)
                                                 .setNeedAbsoluteTime(true)
                                                 .setIsEmpty(true));
    expectFieldsRoundTrip(mp->type_ServicePortKey, ZodovIroInfoRepo::ServicePortKey()
                                                       .setPortIdx(4)
                                                       .setPortType(u"server")
                                                       .setBlockPath(u"top/sub/block")
                                                       .setStartElemIdx(9));
}
