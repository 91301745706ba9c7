#pragma once
// The settings of a lookup table apart from its points, as the table editor
// changes them: a table is immutable, and every change makes a new one from
// a descriptor and point lists.
#include <cstdint>
#include <optional>

#include "basis/data/TableType.h"
#include "basis/environments/Template.h"
#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::Data {

struct TableDescriptor {
    // The editor's display range: x from 0 to 100, y from 0 to 100.
    static constexpr Utils::RectangleD DefaultXYBounds{0, 0, 100, 100};
    static constexpr double DefaultEpsilon = 0.001;
    static constexpr std::int32_t DefaultCard = 11;

    std::optional<Environments::Template> Template;
    double Epsilon = DefaultEpsilon;
    TableType Type = TableType::Linear;
    std::int32_t Card = DefaultCard;
    Utils::RectangleD Bounds = DefaultXYBounds;
};

}  // namespace Corvanta::Data
