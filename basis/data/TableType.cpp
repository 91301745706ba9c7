/*
 * Maps the two table types to capitalised names for the project file and lower-case names for the
 * model attribute. FromString compares exactly, so it reads back what ToString writes and throws
 * for "linear".
 */
#include "basis/data/TableType.h"

#include "basis/base/Errors.h"

namespace Corvanta::Data::TableTypeConverter {

std::string ToString(TableType type) {
    switch (type) {
        case TableType::Linear: return "Linear";
        case TableType::Piecewise: return "Piecewise";
    }
    // Reached when the value is neither case, such as a number cast to the enum.
    throw Base::InvalidOperationException();
}

std::string ToLowerString(TableType type) {
    switch (type) {
        case TableType::Linear: return "linear";
        case TableType::Piecewise: return "piecewise";
    }
    throw Base::InvalidOperationException();
}

TableType FromString(std::string_view text) {
    if (text == "Linear") return TableType::Linear;
    if (text == "Piecewise") return TableType::Piecewise;
    throw Base::InvalidOperationException("Invalid table type: " + std::string(text));
}

}  // namespace Corvanta::Data::TableTypeConverter
