/*
 * Holds the points and settings of a lookup table and derives from them a language term, model
 * texts, a model attribute and the project file's XML. The constructor checks and stores the
 * values; the term and the texts are then built on first request, each under its own once_flag.
 * WriteXml leaves out what equals the default, and ReadXml restores it by starting from a default
 * descriptor, so changing a default changes the meaning of files already written.
 */
#include "basis/data/Table.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "basis/xml/XmlChildren.h"
#include "basis/xml/XmlConvert.h"
#include "diagrams/geometric/DataConvert.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/ModuleTerms.h"

namespace Corvanta::Data {

namespace Terms = Lang::Terms;
namespace DataConvert = Utils::DataConvert;
using Xml::XmlConvert::ToDouble;
using Xml::XmlConvert::ToInt32;

namespace {

// A NaN anywhere differs from the default.
bool IsDefault(const Utils::RectangleD& bounds) noexcept {
    return bounds == TableDescriptor::DefaultXYBounds;
}

// The limit of the short model text, in points.
constexpr std::int32_t kShortLimit = 64;

}  // namespace

Table::Table(const TableDescriptor& descriptor, std::vector<double> xs, std::vector<double> ys,
             std::vector<std::int32_t> ids)
    : template_(descriptor.Template),
      epsilon_(descriptor.Epsilon),
      type_(descriptor.Type),
      card_(descriptor.Card),
      bounds_(descriptor.Bounds) {
    // Equal lengths are an invariant of the class: WriteXml indexes all three lists with one
    // counter. The checks come before the moves, while the arguments still hold their contents.
    if (xs.size() != ids.size()) Base::ThrowAssertion("xcoll.Count == rowcoll.Count");
    if (ys.size() != ids.size()) Base::ThrowAssertion("ycoll.Count == rowcoll.Count");
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    ids_ = std::move(ids);
}

TableDescriptor Table::Descriptor() const {
    TableDescriptor d;
    d.Template = template_;
    d.Epsilon = epsilon_;
    d.Type = type_;
    d.Card = card_;
    d.Bounds = bounds_;
    return d;
}

bool Table::HasDefaultSettings() const noexcept {
    // Points and template do not count here, so a table that has them but default settings still
    // gets no model attribute. IsBlank tests those two separately.
    return type_ == TableType::Linear && card_ == TableDescriptor::DefaultCard &&
           epsilon_ == TableDescriptor::DefaultEpsilon && IsDefault(bounds_);
}

Terms::CompTermPtr Table::ToTerm() const {
    // Threads that ask at the same time wait for one builder and then share its result. If the
    // builder throws, the flag stays unset and the next call tries again.
    std::call_once(termOnce_, [this] {
        // The flag is still set, and term_ stays null for good.
        if (IsEmpty()) return;
        Terms::CompTermPtr table = Terms::TableTerm::FromXY(xs_, ys_);
        switch (type_) {
            case TableType::Linear:
                term_ = std::move(table);
                return;
            case TableType::Piecewise:
                term_ = Terms::CompTerm::New<Terms::DiscreteTerm>(
                    Terms::CompTerm::New<Terms::TableFuncTerm>(std::move(table), 0));
                return;
        }
        // Reached when type_ is neither of the two cases; both of them return above.
        throw Base::InvalidOperationException();
    });
    return term_;
}

Terms::CompTermPtr Table::ApplyTo(Terms::CompTermPtr expression) const {
    // Returning early for an empty table also ensures that the null term from ToTerm never becomes
    // the callee of the call built below.
    if (IsEmpty() || !expression) return expression;
    return Terms::CompTerm::New<Terms::ModuleInstanceTerm>(ToTerm(),
                                                          Terms::CompTermList{std::move(expression)});
}

std::string Table::PointsText(std::int32_t limit) const {
    // The limit affects the points alone; the "step (...)" wrapper is added after any cut, so its
    // closing bracket is never lost. ToString passes 0 for the full text.
    std::string points = Terms::TableTerm::ToString(xs_, ys_, limit);
    switch (type_) {
        case TableType::Linear: return points;
        case TableType::Piecewise: return "step (" + points + ")";
    }
    throw Base::InvalidOperationException();
}

const std::string& Table::ToString() const {
    std::call_once(textOnce_, [this] {
        if (!IsEmpty()) text_ = PointsText(0);
    });
    return text_;
}

const std::string& Table::ToShortString() const {
    std::call_once(shortTextOnce_, [this] {
        if (!IsEmpty()) shortText_ = PointsText(kShortLimit);
    });
    return shortText_;
}

const std::optional<std::string>& Table::ToAttributeString() const {
    std::call_once(attributeOnce_, [this] {
        if (HasDefaultSettings()) return;
        // The range is written even when it is the default, once another setting differs: card 5
        // alone gives "[<graph (range=[0, 100]x[0, 100], card=5)>]".
        std::string text = "[<graph (range=" + GetString(bounds_);
        if (type_ != TableType::Linear) text += ", type=" + TableTypeConverter::ToLowerString(type_);
        if (card_ != TableDescriptor::DefaultCard) text += ", card=" + Base::FormatInt(card_);
        if (epsilon_ != TableDescriptor::DefaultEpsilon) text += ", epsilon=" + Base::FormatDouble(epsilon_);
        attribute_ = text + ")>]";
    });
    return attribute_;
}

std::string Table::GetString(const Utils::RectangleD& bounds) {
    // The upper ends are sums, so rounding can show in the text: X 0.1 with Width 0.2 ends at
    // "0.30000000000000004".
    return "[" + Base::FormatDouble(bounds.X) + ", " + Base::FormatDouble(bounds.X + bounds.Width) + "]x[" +
           Base::FormatDouble(bounds.Y) + ", " + Base::FormatDouble(bounds.Y + bounds.Height) + "]";
}

void Table::WriteXml(Xml::XmlWriter& writer, std::string_view element) const {
    const bool bounds = !IsDefault(bounds_);
    const bool typed = type_ != TableType::Linear;
    const bool card = card_ != TableDescriptor::DefaultCard;
    const bool epsilon = epsilon_ != TableDescriptor::DefaultEpsilon;
    // Card and epsilon are attributes of the data element, so either one forces that element even
    // when there are no points.
    const bool data = card || epsilon || !IsEmpty();
    // Tested before the start tag is written, since an opened element could not be taken back.
    if (!bounds && !typed && !template_ && !data) return;
    writer.WriteStartElement(element);
    if (bounds) {
        writer.WriteStartElement("bounds");
        writer.WriteElementString("p", DataConvert::ToString(Utils::PointD{bounds_.X, bounds_.Y}));
        writer.WriteElementString("dp", DataConvert::ToString(Utils::SizeD{bounds_.Width, bounds_.Height}));
        writer.WriteEndElement();
    }
    if (typed) writer.WriteElementString("type", TableTypeConverter::ToString(type_));
    if (template_) {
        writer.WriteStartElement("template");
        writer.WriteAttributeString("format", template_->Format());
        writer.WriteString(template_->Text());
        writer.WriteEndElement();
    }
    if (data) {
        writer.WriteStartElement("data");
        // Attributes must be written before the points, while the start tag is still open.
        if (card) writer.WriteAttributeString("card", Xml::XmlConvert::ToString(card_));
        if (epsilon) writer.WriteAttributeString("epsilon", Xml::XmlConvert::ToString(epsilon_));
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            writer.WriteStartElement("p");
            writer.WriteAttributeString("id", Xml::XmlConvert::ToString(ids_[i]));
            writer.WriteString(DataConvert::ToString(Utils::PointD{xs_[i], ys_[i]}));
            writer.WriteEndElement();
        }
        writer.WriteEndElement();
    }
    writer.WriteEndElement();
}

TablePtr Table::ReadXml(Xml::XmlReader& reader, std::string_view element) {
    if (!reader.IsStartElement(element) || reader.IsEmptyElement()) return nullptr;
    // Whatever the file leaves out keeps the default set here.
    TableDescriptor descriptor;
    std::vector<double> xs, ys;
    std::vector<std::int32_t> ids;
    Xml::ForEachFirstChildElement(reader, [&](const std::string& name) {
        if (name == "bounds") {
            // The two parts fill separate fields, so a bounds element with only "p" at 5; 5 keeps
            // the width and height of 100.
            Xml::ForEachFirstChildElement(reader, [&](const std::string& part) {
                if (part == "p") {
                    const Utils::PointD p = DataConvert::ToPointD(reader.ReadElementText());
                    descriptor.Bounds.X = p.X;
                    descriptor.Bounds.Y = p.Y;
                } else if (part == "dp") {
                    const Utils::SizeD s = DataConvert::ToSizeD(reader.ReadElementText());
                    descriptor.Bounds.Width = s.Width;
                    descriptor.Bounds.Height = s.Height;
                }
            });
        } else if (name == "type") {
            descriptor.Type = TableTypeConverter::FromString(reader.ReadElementText());
        } else if (name == "template") {
            // The attribute is fetched before the element's text, because reading the text moves
            // the reader off the start tag. The same order holds for "id" below.
            std::string format = reader.GetAttribute("format").value_or("");
            descriptor.Template.emplace(std::move(format), reader.ReadElementText());
        } else if (name == "data") {
            if (auto card = reader.GetAttribute("card")) descriptor.Card = ToInt32(*card);
            if (auto epsilon = reader.GetAttribute("epsilon")) descriptor.Epsilon = ToDouble(*epsilon);
            // Points share the name "p", so this loop must visit every child; the
            // first-of-each-name loop used elsewhere would keep one point.
            Xml::ForEachChildElement(reader, [&](const std::string& point) {
                if (point != "p") return;
                const std::optional<std::string> id = reader.GetAttribute("id");
                if (!id) throw Base::ArgumentNullException();
                const std::int32_t number = ToInt32(*id);
                const Utils::PointD p = DataConvert::ToPointD(reader.ReadElementText());
                // The three lists grow together, after the id and the point have both parsed, so
                // the constructor's length checks hold.
                xs.push_back(p.X);
                ys.push_back(p.Y);
                ids.push_back(number);
            });
        }
    });
    return std::make_shared<const Table>(descriptor, std::move(xs), std::move(ys), std::move(ids));
}

}  // namespace Corvanta::Data
