#pragma once
// A lookup table (graph function) of a table node: the points of a
// piecewise-linear or step function with the display settings of the table
// editor.  It becomes the language term that the node's equation applies to
// its expression, the model text of that term, and the model attribute
// "[<graph (...)>]" written before the equation; it is read from and written
// to the project file:
//   <table>
//     <bounds><p>0; 0</p><dp>10; 1</dp></bounds>   only when not 0, 0, 100, 100
//     <type>Piecewise</type>                       only when not Linear
//     <template format="...">...</template>        only when there is one
//     <data card="5" epsilon="0.01">               each attribute only when not the default
//       <p id="1">0; 0</p> ...
//     </data>
//   </table>
// (the element's name is the caller's).
//
// A table is an immutable value shared as TablePtr: every change makes a new
// table from a TableDescriptor and point lists.  Its term and its texts are
// made on first request and kept, so every equation that applies the table
// shares one term.  A table may be read from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/data/TableDescriptor.h"
#include "basis/data/TableType.h"
#include "basis/environments/Template.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Data {

class Table;
using TablePtr = std::shared_ptr<const Table>;

class Table {
public:
    // The three lists hold the points in order: their x, their y and the id
    // each point has in the file.  Lists of different lengths raise
    // AssertionException ("xcoll.Count == rowcoll.Count", "ycoll.Count ==
    // rowcoll.Count").
    Table(const TableDescriptor& descriptor, std::vector<double> xs, std::vector<double> ys,
          std::vector<std::int32_t> ids);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // No points.
    bool IsEmpty() const noexcept { return xs_.empty(); }
    const std::vector<double>& Xs() const noexcept { return xs_; }
    const std::vector<double>& Ys() const noexcept { return ys_; }
    const std::vector<std::int32_t>& Ids() const noexcept { return ids_; }

    const std::optional<Environments::Template>& Template() const noexcept { return template_; }
    double Epsilon() const noexcept { return epsilon_; }
    TableType Type() const noexcept { return type_; }
    std::int32_t Card() const noexcept { return card_; }
    const Utils::RectangleD& Bounds() const noexcept { return bounds_; }
    // The settings, to make a changed table from.
    TableDescriptor Descriptor() const;

    // Null for an empty table; the language's table term of the points for a
    // linear one; for a step table the step ("discrete") term over the
    // table function term over that table term.  Always the same term.
    Lang::Terms::CompTermPtr ToTerm() const;
    // The expression as a table node's equation computes it: the call of the
    // table's term with the expression as its one argument; the expression
    // itself when the table is empty or the expression is null.
    Lang::Terms::CompTermPtr ApplyTo(Lang::Terms::CompTermPtr expression) const;

    // The model text: "" for an empty table, "table ((x, y), ...)" for a
    // linear one, "step (table (...))" for a step table.
    const std::string& ToString() const;
    // The same with the points cut to the first 63, ", ..." and the last.
    const std::string& ToShortString() const;
    // The model attribute, "[<graph (range=[x0, x1]x[y0, y1]" and, where not
    // the default, ", type=piecewise", ", card=" n and ", epsilon=" e, then
    // ")>]"; none when every setting is the default.
    const std::optional<std::string>& ToAttributeString() const;

    // "[x, x + width]x[y, y + height]" in the invariant shortest form.
    static std::string GetString(const Utils::RectangleD& bounds);

    // No points, no template and every setting the default.
    bool IsBlank() const noexcept { return IsEmpty() && !template_ && HasDefaultSettings(); }

    // Writes the element of that name with the parts that differ from the
    // defaults (see above); nothing at all for a blank table.
    void WriteXml(Xml::XmlWriter& writer, std::string_view element) const;
    // Reads the element of that name at the reader's next content node; null
    // when the node is not its start or the element is one empty tag.  Its
    // children come in any order, each name once (later repeats are passed
    // over, as are unknown children).  Failures: a type other than the two
    // names (InvalidOperationException "Invalid table type: " + text); a
    // point without "id" (ArgumentNullException); a "card", "epsilon", "id"
    // or point text that is no number (FormatException); a "card" or "id"
    // beyond 32 bits (OverflowException).  The reader ends on the element's
    // end tag.
    static TablePtr ReadXml(Xml::XmlReader& reader, std::string_view element);

private:
    bool HasDefaultSettings() const noexcept;
    std::string PointsText(std::int32_t limit) const;

    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<std::int32_t> ids_;
    std::optional<Environments::Template> template_;
    double epsilon_;
    TableType type_;
    std::int32_t card_;
    Utils::RectangleD bounds_;

    mutable std::once_flag termOnce_, textOnce_, shortTextOnce_, attributeOnce_;
    mutable Lang::Terms::CompTermPtr term_;
    mutable std::string text_;
    mutable std::string shortText_;
    mutable std::optional<std::string> attribute_;
};

}  // namespace Corvanta::Data
