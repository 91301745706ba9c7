/*
 * Stores a flow's settings by source and target end and translates them, and their change notices,
 * into inflow and outflow terms. Each notice passes through the layer, which forwards it to the
 * adapter if one exists; the adapter picks the matching member by the inversion flag. Reading,
 * copying and resetting write the fields directly and send no notices. The logger turns a changed
 * member into an action that can work through the layer's own getter and setter.
 */
#include "controls/sfm/FlowLayer.h"

#include <algorithm>
#include <optional>

#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::SFM {

namespace LayerXml = Diagrams::Layers::LayerXml;

// Both are defined here because the header only declares FlowAdapter ahead of the layer, and the
// unique pointer needs the complete type to destroy it.
FlowLayer::FlowLayer() = default;
FlowLayer::~FlowLayer() = default;

FlowAdapter& FlowLayer::Adapter() {
    // Until the first call there is no adapter, and OnChanging and OnChanged skip that step. The
    // adapter points back to this layer and is owned by it, so a reference to it must not outlive
    // the layer.
    if (!adapter_) adapter_ = std::make_unique<FlowAdapter>(*this);
    return *adapter_;
}

void FlowLayer::OnChanging(FlowLayerMember member) {
    MemberLayer::OnChanging(member);
    if (adapter_) adapter_->FlowLayerChanging(member);
}

void FlowLayer::OnChanged(FlowLayerMember member) {
    // The adapter comes first here and last in OnChanging, so the two notices nest around the
    // change.
    if (adapter_) adapter_->FlowLayerChanged(member);
    MemberLayer::OnChanged(member);
}

// These values must agree with the field initializers in the header and with the defaults that
// WriteContents leaves out.
void FlowLayer::UnsafeInitContents() {
    bidirectional_ = true;
    inverted_ = false;
    sourcePrioritized_ = targetPrioritized_ = false;
    sourcePriority_ = targetPriority_ = 0;
    sourceSpecialized_ = targetSpecialized_ = false;
    sourceSpeciality_ = targetSpeciality_ = FlowSpeciality::None;
}

// The adapter is not copied: it stays bound to its own layer, along with its subscribers. A new
// stored field must be added here too, or reading would lose it, since ReadInnerContents commits
// through this method.
void FlowLayer::UnsafeCopyContents(const Layers::ILayer& source) {
    const auto& o = SameKind<FlowLayer>(source);
    bidirectional_ = o.bidirectional_;
    inverted_ = o.inverted_;
    sourcePrioritized_ = o.sourcePrioritized_;
    targetPrioritized_ = o.targetPrioritized_;
    sourcePriority_ = o.sourcePriority_;
    targetPriority_ = o.targetPriority_;
    sourceSpecialized_ = o.sourceSpecialized_;
    targetSpecialized_ = o.targetSpecialized_;
    sourceSpeciality_ = o.sourceSpeciality_;
    targetSpeciality_ = o.targetSpeciality_;
}

namespace {

FlowSpeciality ReadSpeciality(Xml::XmlReader& reader) {
    return FlowSpecialityConverter::FromString(LayerXml::ReadText(reader));
}

}  // namespace

bool FlowLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("flow")) return false;
    // Read into a copy first: a malformed child leaves the layer as it was.
    FlowLayer read;
    // Starting from the current values means that a setting with no child element keeps what the
    // layer already holds, not the default.
    read.UnsafeCopyContents(*this);
    LayerXml::Once once;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (!once.Take(name)) return;
        if (name == "bidirectional") read.bidirectional_ = LayerXml::ReadBoolean(r);
        else if (name == "inverted") read.inverted_ = LayerXml::ReadBoolean(r);
        else if (name == "source-prioritized") read.sourcePrioritized_ = LayerXml::ReadBoolean(r);
        else if (name == "target-prioritized") read.targetPrioritized_ = LayerXml::ReadBoolean(r);
        else if (name == "source-priority") read.sourcePriority_ = LayerXml::ReadInteger(r);
        else if (name == "target-priority") read.targetPriority_ = LayerXml::ReadInteger(r);
        else if (name == "source-specialized") read.sourceSpecialized_ = LayerXml::ReadBoolean(r);
        else if (name == "target-specialized") read.targetSpecialized_ = LayerXml::ReadBoolean(r);
        else if (name == "source-speciality") read.sourceSpeciality_ = ReadSpeciality(r);
        else if (name == "target-speciality") read.targetSpeciality_ = ReadSpeciality(r);
    });
    // Reached only when no child has thrown, so the settings are replaced all together or not at
    // all.
    UnsafeCopyContents(read);
    return true;
}

void FlowLayer::WriteContents(Xml::XmlWriter& writer) const {
    // Flags and values are tested separately, so a priority of 3 is kept even while its
    // prioritized flag is off. If every setting has its default, no element is written at all.
    const bool any = !bidirectional_ || inverted_ || sourcePrioritized_ || sourcePriority_ != 0 ||
                     targetPrioritized_ || targetPriority_ != 0 || sourceSpecialized_ ||
                     sourceSpeciality_ != FlowSpeciality::None || targetSpecialized_ ||
                     targetSpeciality_ != FlowSpeciality::None;
    if (!any) return;
    writer.WriteStartElement("flow");
    // Each child is written only when it differs from its default, so a boolean that is written
    // has just one possible value: false here, true for the other flags.
    if (!bidirectional_) LayerXml::WriteBoolean(writer, "bidirectional", false);
    if (inverted_) LayerXml::WriteBoolean(writer, "inverted", true);
    if (sourcePrioritized_) LayerXml::WriteBoolean(writer, "source-prioritized", true);
    if (sourcePriority_ != 0) LayerXml::WriteInteger(writer, "source-priority", sourcePriority_);
    if (targetPrioritized_) LayerXml::WriteBoolean(writer, "target-prioritized", true);
    if (targetPriority_ != 0) LayerXml::WriteInteger(writer, "target-priority", targetPriority_);
    if (sourceSpecialized_) LayerXml::WriteBoolean(writer, "source-specialized", true);
    if (sourceSpeciality_ != FlowSpeciality::None)
        LayerXml::WriteText(writer, "source-speciality",
                            FlowSpecialityConverter::ToString(sourceSpeciality_));
    if (targetSpecialized_) LayerXml::WriteBoolean(writer, "target-specialized", true);
    if (targetSpeciality_ != FlowSpeciality::None)
        LayerXml::WriteText(writer, "target-speciality",
                            FlowSpecialityConverter::ToString(targetSpeciality_));
    writer.WriteEndElement();
}

std::unique_ptr<Layers::LayerLogging> FlowLayer::CreateLogger() {
    return std::make_unique<FlowLayerLogging>(*this);
}

// ---- FlowAdapter --------------------------------------------------------

bool FlowAdapter::IsOutflowSpecialized() const {
    // An inverted flow leaves at its target end, so the target's setting answers for the outflow.
    return layer_->IsInverted() ? layer_->IsTargetSpecialized() : layer_->IsSourceSpecialized();
}

FlowSpeciality FlowAdapter::OutflowSpeciality() const {
    return layer_->IsInverted() ? layer_->TargetSpeciality() : layer_->SourceSpeciality();
}

void FlowAdapter::SetOutflowSpeciality(FlowSpeciality speciality) {
    // Goes through the layer's setter, so the change is announced as a change of the layer's own
    // member, which then comes back to this adapter as OutflowSpeciality.
    if (layer_->IsInverted())
        layer_->SetTargetSpeciality(speciality);
    else
        layer_->SetSourceSpeciality(speciality);
}

// The inversion is passed in, so the mapping depends on nothing stored. SourcePriority gives
// OutflowPriority when not inverted and InflowPriority when inverted; TargetPriority gives the
// opposite in both cases.
FlowAdapterMember FlowAdapter::Convert(FlowLayerMember member, bool inverted) {
    using L = FlowLayerMember;
    using A = FlowAdapterMember;
    // A source member stands for the outflow end unless inverted.
    auto pick = [inverted](bool source, A outflow, A inflow) {
        // Source and not inverted, or target and inverted, are the two combinations that mean
        // outflow; the inequality is true for exactly those.
        return source != inverted ? outflow : inflow;
    };
    switch (member) {
        case L::IsSourcePrioritized: return pick(true, A::IsOutflowPrioritized, A::IsInflowPrioritized);
        case L::IsTargetPrioritized: return pick(false, A::IsOutflowPrioritized, A::IsInflowPrioritized);
        case L::SourcePriority: return pick(true, A::OutflowPriority, A::InflowPriority);
        case L::TargetPriority: return pick(false, A::OutflowPriority, A::InflowPriority);
        case L::IsSourceSpecialized: return pick(true, A::IsOutflowSpecialized, A::IsInflowSpecialized);
        case L::IsTargetSpecialized: return pick(false, A::IsOutflowSpecialized, A::IsInflowSpecialized);
        case L::SourceSpeciality: return pick(true, A::OutflowSpeciality, A::InflowSpeciality);
        case L::TargetSpeciality: return pick(false, A::OutflowSpeciality, A::InflowSpeciality);
        // IsBidirectional and IsInverted have no single counterpart and end in the error below;
        // the notice methods deal with both before they call Convert.
        default: break;
    }
    throw Base::InvalidOperationException();
}

// Lists a pair only if its two ends differ, because exchanging equal values changes nothing a
// subscriber could see. With priorities 2 and 5 and all else equal, the result is InflowPriority
// and OutflowPriority. The tests are symmetric and read source and target, which an inversion
// leaves alone, so the list is the same before and after it.
std::vector<FlowAdapterMember> FlowAdapter::ExchangedPairs() const {
    using A = FlowAdapterMember;
    const FlowLayer& l = *layer_;
    std::vector<A> members;
    if (l.IsSourcePrioritized() != l.IsTargetPrioritized())
        members.insert(members.end(), {A::IsInflowPrioritized, A::IsOutflowPrioritized});
    if (l.IsSourceSpecialized() != l.IsTargetSpecialized())
        members.insert(members.end(), {A::IsInflowSpecialized, A::IsOutflowSpecialized});
    if (l.SourcePriority() != l.TargetPriority())
        members.insert(members.end(), {A::InflowPriority, A::OutflowPriority});
    if (l.SourceSpeciality() != l.TargetSpeciality())
        members.insert(members.end(), {A::InflowSpeciality, A::OutflowSpeciality});
    return members;
}

void FlowAdapter::FlowLayerChanging(FlowLayerMember member) {
    // The direction setting belongs to neither end, so adapter subscribers are not told of it.
    if (member == FlowLayerMember::IsBidirectional) return;
    if (member == FlowLayerMember::IsInverted) {
        // One inversion can raise several notices, or none when both ends have the same settings.
        for (FlowAdapterMember m : ExchangedPairs()) changing_.Raise(*this, m);
        return;
    }
    changing_.Raise(*this, Convert(member, layer_->IsInverted()));
}

void FlowAdapter::FlowLayerChanged(FlowLayerMember member) {
    if (member == FlowLayerMember::IsBidirectional) return;
    if (member == FlowLayerMember::IsInverted) {
        auto members = ExchangedPairs();
        // Reversed so that the notices after the change mirror those before it: InflowPriority
        // then OutflowPriority before, OutflowPriority then InflowPriority after.
        std::reverse(members.begin(), members.end());
        for (FlowAdapterMember m : members) changed_.Raise(*this, m);
        return;
    }
    // Setting an end's member does not touch the inversion, so this names the same adapter member
    // as the notice before the change.
    changed_.Raise(*this, Convert(member, layer_->IsInverted()));
}

// ---- FlowLayerLogging ---------------------------------------------------

std::shared_ptr<Actions::IAction> FlowLayerLogging::Capture(FlowLayerMember member, bool isNew) {
    // Each case picks the action type whose getter and setter belong to that member. A new layer
    // member needs a case here and an alias in the header; without them it falls through to
    // Unknown.
    switch (member) {
        case FlowLayerMember::IsBidirectional:
            return std::make_shared<BidirectionalChanging>(*this, isNew);
        case FlowLayerMember::IsInverted: return std::make_shared<InvertedChanging>(*this, isNew);
        case FlowLayerMember::IsSourcePrioritized:
            return std::make_shared<SourcePrioritizedChanging>(*this, isNew);
        case FlowLayerMember::IsTargetPrioritized:
            return std::make_shared<TargetPrioritizedChanging>(*this, isNew);
        case FlowLayerMember::SourcePriority:
            return std::make_shared<SourcePriorityChanging>(*this, isNew);
        case FlowLayerMember::TargetPriority:
            return std::make_shared<TargetPriorityChanging>(*this, isNew);
        case FlowLayerMember::IsSourceSpecialized:
            return std::make_shared<SourceSpecializedChanging>(*this, isNew);
        case FlowLayerMember::IsTargetSpecialized:
            return std::make_shared<TargetSpecializedChanging>(*this, isNew);
        case FlowLayerMember::SourceSpeciality:
            return std::make_shared<SourceSpecialityChanging>(*this, isNew);
        case FlowLayerMember::TargetSpeciality:
            return std::make_shared<TargetSpecialityChanging>(*this, isNew);
    }
    // Nothing is returned after this call, so Unknown must not come back.
    Unknown(member);
}

}  // namespace Corvanta::SFM
