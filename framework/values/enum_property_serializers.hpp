#pragma once
// The three text forms of an enumeration value in saved models: the literal's name (key
// ""), its value in decimal ("ID"), and its public identifier ("PublicID", the name for a
// literal without one). A text that names no literal, or no decimal integer, is refused
// with boost::bad_lexical_cast; a value of the wrong type with CannotCastIncompatibleTypes;
// a value no literal has, when written, with NoSuchEnumLiteral.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/optional.hpp>

#include "foundation/i18n/utf.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/typed_values.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/registry/serializers.hpp"

namespace qf::zero::meta {

// Turns values of the enumeration E into text and back, and makes its default, empty and
// combined values; the text form is the derived class's.
template <class E>
class DefaultPropertySerializer : public PropertySerializer {
    static_assert(values::PackageEnumeration<E>, "enumeration serializers are for the package's enumerations");

public:
    explicit DefaultPropertySerializer(const Enum& enumeration) : m_enum(enumeration) {}
    ~DefaultPropertySerializer() override = default;

    // An enumeration holds any 32-bit value, but only a literal's reads back: a value no
    // literal has is refused with NoSuchEnumLiteral rather than written as a text that would
    // load as another value or not at all.
    std::u16string serializeValue(const Value& value) const override
    {
        value.checkCompatible<E>();
        const auto enumerator = static_cast<E>(values::readLow32(value));
        if (!literalWithValue(m_enum, enumerator).getImpl()) {
            const std::string digits = std::to_string(static_cast<std::int32_t>(enumerator));
            reportException(qf0::messages::NoSuchEnumLiteral(m_enum.impl()->getQualifiedName(),
                                                             std::u16string(digits.begin(), digits.end())));
        }
        return serializeEnum(enumerator);
    }

    Value parseValue(const std::u16string& text, const Type& type) const override
    {
        return checkedValue<E>(type, parseEnum(text));
    }

    // A text always gives a single value; an empty text is parsed like any other.
    Value parseOptionalValue(const std::u16string& text, const Type& type) const override
    {
        return checkedValue<boost::optional<E>>(type, parseEnum(text));
    }

    Value createEmptyOptionalValue(const Type& type) const override { return values::makeEmptyOptionalValue(type); }

    Value createDefaultValue(const Type& type) const override { return checkedValue<E>(type, E{}); }

    // Items in their order, duplicates kept.
    Value combineAsUnmanagedSequenceValue(const Type& type, const std::vector<Value>& items) const override
    {
        return values::combineItems<std::vector<E>>(type, items);
    }

    // Each value once, ascending by its signed integer.
    Value combineAsUnmanagedSetValue(const Type& type, const std::vector<Value>& items) const override
    {
        return values::combineItems<std::set<E>>(type, items);
    }

    virtual std::u16string serializeEnum(E value) const = 0;
    virtual E parseEnum(const std::u16string& text) const = 0;

protected:
    // The enumeration, held for the length of one text operation.
    Enum heldEnum() const { return m_enum; }

    // The literal with that value, first in ascending name order; empty when none has it.
    static EnumLiteral literalWithValue(const Enum& enumeration, E value)
    {
        for (const auto& [name, literal] : enumeration.impl()->getLiterals()) {
            if (literal.impl()->getValue() == static_cast<std::int32_t>(value)) {
                return literal;
            }
        }
        return EnumLiteral();
    }

    // The value of a literal a text was read as; a text that found none names no literal.
    static E valueOf(const EnumLiteral& literal)
    {
        if (!literal.getImpl()) {
            throw boost::bad_lexical_cast();
        }
        return static_cast<E>(literal.impl()->getValue());
    }

private:
    // A single value of `type` holding the enumerator, checked as a Check.
    template <class Check>
    static Value checkedValue(const Type& type, E enumerator)
    {
        Value value = values::makeEnumeratorValue(type, static_cast<std::int32_t>(enumerator));
        value.checkCompatible<Check>();
        return value;
    }

    Enum m_enum;
};

// Key "": the literal's name, matched exactly.
template <class E>
class EnumPropertySerializerAsName : public DefaultPropertySerializer<E> {
public:
    using DefaultPropertySerializer<E>::DefaultPropertySerializer;

    // The empty text for a value no literal has.
    std::u16string serializeEnum(E value) const override
    {
        const Enum enumeration = this->heldEnum();
        const EnumLiteral literal = this->literalWithValue(enumeration, value);
        return literal.getImpl() ? literal.impl()->getName() : std::u16string();
    }

    // Case, blanks and every code unit count; nothing is trimmed.
    E parseEnum(const std::u16string& text) const override
    {
        const Enum enumeration = this->heldEnum();
        return this->valueOf(enumeration.impl()->getLiterals()[text]);
    }
};

// Key "ID": the value as a decimal integer, literal or not; only literal values read back.
template <class E>
class EnumPropertySerializerAsValue : public DefaultPropertySerializer<E> {
public:
    using DefaultPropertySerializer<E>::DefaultPropertySerializer;

    std::u16string serializeEnum(E value) const override
    {
        const std::string digits = boost::lexical_cast<std::string>(static_cast<std::int32_t>(value));
        return std::u16string(digits.begin(), digits.end());
    }

    // An optional sign and decimal digits in the 32-bit range; anything else does not convert.
    E parseEnum(const std::u16string& text) const override
    {
        const Enum enumeration = this->heldEnum();
        const std::int32_t parsed = boost::lexical_cast<std::int32_t>(fl::i18n::ustring_to_utf8(text));
        return this->valueOf(this->literalWithValue(enumeration, static_cast<E>(parsed)));
    }
};

// Key "PublicID": the literal's public identifier, or its name when it has none.
template <class E>
class EnumPropertySerializerAsPublicId : public DefaultPropertySerializer<E> {
public:
    using DefaultPropertySerializer<E>::DefaultPropertySerializer;

    std::u16string serializeEnum(E value) const override
    {
        const Enum enumeration = this->heldEnum();
        const EnumLiteral literal = this->literalWithValue(enumeration, value);
        if (!literal.getImpl()) {
            return std::u16string();
        }
        return literal.impl()->hasPublicIdentifier() ? literal.impl()->getPublicIdentifier() : literal.impl()->getName();
    }

    E parseEnum(const std::u16string& text) const override
    {
        const Enum enumeration = this->heldEnum();
        return this->valueOf(enumeration.impl()->getLiteralByPublicIdentifier(text));
    }
};

} // namespace qf::zero::meta
