#pragma once
// One entry of the data-type table: a type's id, name and what kind of type it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/fxp_data_type_prop.hpp"

namespace CVTypeSys {

// Kind codes of entries. A code outside these is a kind the compile code does not tell
// apart; it is kept as given.
namespace kind {
inline constexpr std::int32_t Plain = 0;
inline constexpr std::int32_t Pointer = 1;
inline constexpr std::int32_t Enum = 3;
inline constexpr std::int32_t Bus = 4;
inline constexpr std::int32_t String = 6;
} // namespace kind

// What an opaque type stands for on the other side (a handle type of generated code).
struct OpaqueTypeDescriptor {
    std::string handleType;
};

// "string" or "stringtype(N)" with N from 1: the expressions a string type is written as.
bool isStringTypeExpression(std::string_view expression) noexcept;

class DataType {
public:
    // What a table is filled with. A name may be left out: the table then hands out an
    // entry without a name, which every reader of names has to refuse.
    struct Description {
        std::optional<std::string> name{};
        std::int32_t kindCode = kind::Plain;
        std::optional<int> aliasOf{};                   // the id this alias stands for
        std::optional<fxpDataTypeProp> fixpt{};         // set for numeric types
        bool isImage = false;
        std::optional<std::string> stringExpression{};  // set for kind String
        std::optional<OpaqueTypeDescriptor> opaque{};
    };

    DataType(int id, Description description);

    int getId() const noexcept { return m_id; }
    // Null for an entry made without a name.
    const char* getName() const noexcept { return m_d.name ? m_d.name->c_str() : nullptr; }
    std::int32_t getKindCode() const noexcept { return m_d.kindCode; }
    bool isNumeric() const noexcept { return m_d.fixpt.has_value(); }
    // std::logic_error for an entry that is not numeric.
    const fxpDataTypeProp& getFixptProp() const;
    const OpaqueTypeDescriptor* getOpaqueTypeDescriptor() const noexcept { return m_d.opaque ? &*m_d.opaque : nullptr; }
    bool isAlias() const noexcept { return m_d.aliasOf.has_value(); }
    std::optional<int> aliasOf() const noexcept { return m_d.aliasOf; }
    bool isImage() const noexcept { return m_d.isImage; }
    const std::optional<std::string>& stringExpression() const noexcept { return m_d.stringExpression; }

    // The name without the class word that names of data-type objects may start with
    // ("Bus: Engine" gives "Engine"); a name without one unchanged. std::logic_error for an
    // entry without a name.
    std::string getNameStripDTOPrefix() const;

private:
    int m_id;
    Description m_d;
};

} // namespace CVTypeSys
