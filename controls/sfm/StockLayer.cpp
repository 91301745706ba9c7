/*
 * Turns a stock's type into its stored name and back, reads and writes it as XML, and logs a
 * change of it as an undoable group. A reservoir is the unwritten case, so a layer read without
 * the element keeps the type it already has. Logging works in two halves, one before and one after
 * the change, and both must run or both be skipped.
 */
#include "controls/sfm/StockLayer.h"

#include "basis/actions/Action.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::SFM {

namespace LayerXml = Diagrams::Layers::LayerXml;

std::string StockTypeConverter::ToString(StockType type) {
    switch (type) {
        case StockType::Reservoir: return "Reservoir";
        case StockType::Conveyer: return "Conveyer";
        case StockType::Queue: return "Queue";
        case StockType::Oven: return "Oven";
    }
    // Reached by a value cast from outside the enumeration, since the four cases cover its
    // members.
    throw Base::InvalidOperationException();
}

StockType StockTypeConverter::FromString(std::string_view text) {
    if (text == "Reservoir") return StockType::Reservoir;
    if (text == "Conveyer") return StockType::Conveyer;
    if (text == "Queue") return StockType::Queue;
    if (text == "Oven") return StockType::Oven;
    throw Base::InvalidOperationException("Invalid stock type: " + std::string(text));
}

bool StockLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("stock")) return false;
    // The type goes through a local and reaches type_ once all children are read, so a throw from
    // the converter changes nothing.
    SFM::StockType type = type_;
    bool taken = false;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        // Once the first type is taken, a later one is passed over unread, so bad text there
        // raises no error.
        if (name != "type" || taken) return;
        taken = true;
        type = StockTypeConverter::FromString(LayerXml::ReadText(r));
    });
    type_ = type;
    return true;
}

void StockLayer::WriteContents(Xml::XmlWriter& writer) const {
    if (type_ == StockType::Reservoir) return;
    writer.WriteStartElement("stock");
    LayerXml::WriteText(writer, "type", StockTypeConverter::ToString(type_));
    writer.WriteEndElement();
}

std::unique_ptr<Layers::LayerLogging> StockLayer::CreateLogger() {
    return std::make_unique<StockLayerLogging>(*this);
}

const Base::StringTable& StockLayerLogging::Texts() {
    static const Base::StringTable table("StockLayerLogging", {
        {"changingStockType", "Changing the stock type", "Изменение типа накопителя"},
    });
    return table;
}

void StockLayerLogging::LogChanging(StockLayerMember member) {
    if (IsQuiet()) return;
    // Capturing comes before the group opens, so a member that Capture refuses leaves no open
    // group behind.
    auto action = Capture(member, false);
    Happen(std::make_shared<Actions::OpenAction>(Texts().Text("changingStockType"), false));
    Happen(std::move(action));
}

void StockLayerLogging::LogChange(StockLayerMember member) {
    if (IsQuiet()) return;
    Happen(Capture(member, true));
    Happen(std::make_shared<Actions::CloseAction>(false));
}

std::shared_ptr<Actions::IAction> StockLayerLogging::Capture(StockLayerMember member, bool isNew) {
    if (member == StockLayerMember::StockType) return std::make_shared<StockTypeChanging>(*this, isNew);
    Unknown(member);
}

}  // namespace Corvanta::SFM
