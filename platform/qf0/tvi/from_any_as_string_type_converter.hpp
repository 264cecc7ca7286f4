#pragma once
// The host conversion from text to an enumeration class: a literal's name (or public
// identifier) becomes an object of the class over the literal's int32 value.
#include "kobj/class_system.hpp"
#include "qf0/meta/enum.hpp"

namespace qf::zero::tvi {

class FromAnyAsStringTypeConverter : public kobj::COSTypeConverter {
public:
    FromAnyAsStringTypeConverter(kobj::COSClass* cls, const meta::Enum& enumeration);
    // Accepts a char array or a cell array of them (one object element per text); any other
    // input, or a text that names no literal, is a host error.
    kyArray_tag* convert(const kyArray_tag* input) const override;

private:
    std::int32_t valueOf(const kyArray_tag* text) const;

    std::string m_className;
    meta::Enum m_enum;
};

} // namespace qf::zero::tvi
