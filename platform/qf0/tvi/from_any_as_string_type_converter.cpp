/*
 * Turns text into enumeration objects in two steps: each text is resolved to its literal's int32
 * value, then one object array is built over all the values. An unusable text throws before that
 * array is built, so there is never a partial result.
 */
#include "qf0/tvi/from_any_as_string_type_converter.hpp"

#include "foundation/i18n/utf.hpp"
#include "kobj/host_error.hpp"

qf::zero::tvi::FromAnyAsStringTypeConverter::FromAnyAsStringTypeConverter(kobj::COSClass* cls, const meta::Enum& enumeration)
    : m_className(cls ? cls->getFullName() : std::string()), m_enum(enumeration)
{
}

std::int32_t qf::zero::tvi::FromAnyAsStringTypeConverter::valueOf(const kyArray_tag* text) const
{
    if (text == nullptr || text->classId != ky::CHAR_CLASS) {
        throw kobj::HostError("Tarvo:class:InvalidConversion", "Only text converts to class '" + m_className + "'.");
    }
    meta::EnumLiteral literal;
    if (m_enum) {
        // Names are tried first, so a text that is one literal's name and another's public
        // identifier means the former.
        literal = m_enum.impl()->getLiteralByName(text->text);
        if (!literal) {
            literal = m_enum.impl()->getLiteralByPublicIdentifier(text->text);
        }
    }
    if (!literal) {
        throw kobj::HostError("Tarvo:class:InvalidEnumerationLiteral",
                              "'" + fl::i18n::ustring_to_utf8(text->text) + "' is no member of class '" + m_className + "'.");
    }
    return literal.impl()->getValue();
}

kyArray_tag* qf::zero::tvi::FromAnyAsStringTypeConverter::convert(const kyArray_tag* input) const
{
    std::vector<const kyArray_tag*> texts;
    if (input != nullptr && input->classId == ky::CELL_CLASS) {
        for (const auto& element : input->elements) {
            texts.push_back(element.get());
        }
    } else {
        texts.push_back(input);
    }
    // The result is a row whatever the cell array's shape, so a 2x2 cell array gives 1x4; an empty
    // one gives 0x0.
    ky::ArrayPtr values(kyCreateNumericMatrix(texts.empty() ? 0 : 1, texts.size(), ky::INT32_CLASS, 0));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        values->cells[i] = valueOf(texts[i]);
    }
    return omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(m_className), values.get());
}
