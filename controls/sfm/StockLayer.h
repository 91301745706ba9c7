#pragma once
// The stored setting of a stock: its type, which decides how its equation
// treats the flows (a reservoir integrates, the others order their inflows
// and specialize their outflows).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basis/base/StringTable.h"
#include "controls/layers/Layer.h"
#include "controls/layers/LayerChange.h"

namespace Corvanta::SFM {

namespace Layers = Diagrams::Layers;

enum class StockType : std::int32_t { Reservoir = 0, Conveyer = 1, Queue = 2, Oven = 3 };

class StockTypeConverter {
public:
    // Any other value fails with an invalid-operation error.
    static std::string ToString(StockType type);
    // Exactly the member names; any other text fails with an
    // invalid-operation error "Invalid stock type: " followed by the text.
    static StockType FromString(std::string_view text);
};

enum class StockLayerMember : std::int32_t { StockType = 0 };

class StockLayer : public Layers::MemberLayer<StockLayer, StockLayerMember> {
public:
    SFM::StockType StockType() const noexcept { return type_; }
    void SetStockType(SFM::StockType type) { Assign(type_, type, StockLayerMember::StockType); }

    ChangeEvent& StockLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& StockLayerChanged() noexcept { return ChangedEvent(); }
    void OnStockLayerChanging(StockLayerMember member) { OnChanging(member); }
    void OnStockLayerChanged(StockLayerMember member) { OnChanged(member); }

    void UnsafeInitContents() override { type_ = SFM::StockType::Reservoir; }
    void UnsafeCopyContents(const Layers::ILayer& source) override {
        type_ = SameKind<StockLayer>(source).type_;
    }
    // "stock" with its first "type" child; an unknown type text fails and
    // leaves the layer as it was.
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<Layers::LayerLogging> CreateLogger() override;

private:
    SFM::StockType type_ = SFM::StockType::Reservoir;
};

// A type change is logged as a group of its own, "Changing the stock type",
// so that the stock's own adjustments that follow it join it.
class StockLayerLogging : public Layers::MemberLogging<StockLayerMember> {
public:
    explicit StockLayerLogging(StockLayer& layer)
        : MemberLogging(layer, "Invalid stock layer member: ") {}

    // The group text, "changingStockType".
    static const Base::StringTable& Texts();

    using StockTypeChanging =
        Layers::PropertyChange<StockLayer, StockType, &StockLayer::StockType, &StockLayer::SetStockType>;

    void LogChanging(StockLayerMember member) override;
    void LogChange(StockLayerMember member) override;

protected:
    std::shared_ptr<Actions::IAction> Capture(StockLayerMember member, bool isNew) override;
};

using StockLayerBuilder = Layers::LayerBuilderOf<StockLayer>;

}  // namespace Corvanta::SFM
