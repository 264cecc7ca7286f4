// The three text forms of every enumeration of the package: any text either reads as a
// literal or is refused with boost::bad_lexical_cast, and any enumerator a literal has is
// written as a text that reads back as the same enumerator; one no literal has is refused.
#include "fuzz_check.hpp"
#include "fuzz_text.hpp"

#include "framework/values/enum_property_serializers.hpp"
#include "framework/values/enumerations.hpp"
#include "framework/values/exception.hpp"
#include "framework/values/value_cells.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include <boost/lexical_cast.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace meta = qf::zero::meta;
namespace values = qf::zero::values;
using qf::zero::Value;
namespace repo = ZodovIroInfoRepo;

enum Form { AsName, AsValue, AsPublicId, kForms };

struct Serializers {
    meta::Enum type;
    std::array<std::unique_ptr<meta::PropertySerializer>, kForms> forms;
};

template <class E>
Serializers serializersOf(const meta::Enum& type)
{
    Serializers s{type, {}};
    s.forms[AsName] = std::make_unique<meta::EnumPropertySerializerAsName<E>>(type);
    s.forms[AsValue] = std::make_unique<meta::EnumPropertySerializerAsValue<E>>(type);
    s.forms[AsPublicId] = std::make_unique<meta::EnumPropertySerializerAsPublicId<E>>(type);
    return s;
}

const std::array<Serializers, 8>& allEnumerations()
{
    static const std::array<Serializers, 8> all = [] {
        const auto& mp = *MetaPackageCv_zodoviro_info::getInstance();
        return std::array<Serializers, 8>{
            serializersOf<repo::DataClass>(mp.enum_DataClass),
            serializersOf<repo::DenormalBehavior>(mp.enum_DenormalBehavior),
            serializersOf<repo::MessagePortType>(mp.enum_MessagePortType),
            serializersOf<repo::ModelWideEventType>(mp.enum_ModelWideEventType),
            serializersOf<repo::QueuePriorityOrder>(mp.enum_QueuePriorityOrder),
            serializersOf<repo::QueueType>(mp.enum_QueueType),
            serializersOf<repo::SolverMode>(mp.enum_SolverMode),
            serializersOf<repo::cvSolverType>(mp.enum_cvSolverType),
        };
    }();
    return all;
}

bool isLiteralValue(const meta::Enum& type, std::int32_t enumerator)
{
    for (const auto& [name, literal] : type.impl()->getLiterals()) {
        if (literal.impl()->getValue() == enumerator) {
            return true;
        }
    }
    return false;
}

// The enumerator a text reads as, or nothing when the form refuses it.
std::optional<std::int32_t> parsed(const meta::PropertySerializer& form, const meta::Enum& type, const std::u16string& text,
                                   bool optional)
{
    try {
        const Value value = optional ? form.parseOptionalValue(text, type) : form.parseValue(text, type);
        return values::readLow32(value);
    } catch (const boost::bad_lexical_cast&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto& all = allEnumerations();
    const Serializers& e = all[input.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)];
    const int formIndex = input.ConsumeIntegralInRange<int>(0, kForms - 1);
    const meta::PropertySerializer& form = *e.forms[formIndex];
    const bool optional = input.ConsumeBool();

    // Writing: an enumerator, literal or not.
    const std::int32_t enumerator =
        input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>() : input.ConsumeIntegralInRange<std::int32_t>(-2, 12);
    // A value no literal has has no text that reads back: writing it is refused.
    if (isLiteralValue(e.type, enumerator)) {
        const std::u16string written = form.serializeValue(values::makeEnumeratorValue(e.type, enumerator));
        FUZZ_REQUIRE(parsed(form, e.type, written, optional) == enumerator);
    } else {
        bool refused = false;
        try {
            (void)form.serializeValue(values::makeEnumeratorValue(e.type, enumerator));
        } catch (const foundation::core::except::Exception<qf0::messages::NoSuchEnumLiteral, std::exception, void>&) {
            refused = true;
        }
        FUZZ_REQUIRE(refused);
    }

    // Reading: any text. What is read is a literal's value and is written as a text that
    // reads back as it.
    const std::u16string text = fuzz_text::utf16(input);
    if (const std::optional<std::int32_t> read = parsed(form, e.type, text, optional)) {
        FUZZ_REQUIRE(isLiteralValue(e.type, *read));
        const std::u16string again = form.serializeValue(values::makeEnumeratorValue(e.type, *read));
        FUZZ_REQUIRE(parsed(form, e.type, again, !optional) == read);
    }
    return 0;
}
