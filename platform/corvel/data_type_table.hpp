#pragma once
// The data-type table: every data type the block diagram knows, by id. Id -1 is the
// inherited type ("take the type from the context"); registered types have ids from 0.
// Not safe for use from two threads at once, as the compile code that fills it is not.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/data_type.hpp"

namespace CVTypeSys {

inline constexpr int INHERITED_DATA_TYPE_ID = -1;
// Answered by lookups that find no type; never an id of an entry.
inline constexpr int INVALID_DATA_TYPE_ID = -2;

class DataTypeTable {
public:
    DataTypeTable() = default;
    DataTypeTable(const DataTypeTable&) = delete;
    DataTypeTable& operator=(const DataTypeTable&) = delete;

    // Files an entry under `id`. std::invalid_argument, leaving the table unchanged, for an id
    // below -1 or already taken, a name another entry has, an alias of an id without entry
    // (or of itself), an invalid fixed-point record, or a string kind without a valid
    // string expression.
    const DataType& add(int id, DataType::Description description);
    // Files an entry under the next id after the highest one in use (0 in a table without
    // registered types) and returns the id; checked as `add`.
    int append(DataType::Description description);

    // Null for an id without entry.
    const DataType* find(int id) const noexcept;
    // The entry of `id`; std::out_of_range for an id without entry, so never null.
    const DataType& getDataType(int id) const;
    std::optional<int> findIdByName(std::string_view name) const noexcept;
    // The numeric entry that is not an alias and holds exactly `prop`.
    std::optional<int> findNumericId(const fxpDataTypeProp& prop) const noexcept;
    // The string entry that is not an alias and has `expression`.
    std::optional<int> findStringId(std::string_view expression) const noexcept;

    std::size_t size() const noexcept { return m_entries.size(); }

private:
    std::map<int, DataType> m_entries;
};

// Image types are found by their name.
class ImageDataType {
public:
    // The id of the image type named `name`, INVALID_DATA_TYPE_ID when the table has no image
    // type of that name. std::invalid_argument for a null table.
    static int ImageNameToDataTypeId(const std::string& name, DataTypeTable* table);
};

} // namespace CVTypeSys

// Queries of the compile code. A null table is a caller's mistake: std::invalid_argument.
// An id without entry is not valid, no alias, no image type.
bool DtIsDataTypeIdValid(const CVTypeSys::DataTypeTable* table, int id);
bool DtIsAliasType(const CVTypeSys::DataTypeTable* table, int id);
bool DtIsImageType(const CVTypeSys::DataTypeTable* table, int id);
// The expression of the string type `id`; std::invalid_argument for an id that is not a
// string type.
std::string DtGetStringDataTypeExpression(const CVTypeSys::DataTypeTable* table, int id);
