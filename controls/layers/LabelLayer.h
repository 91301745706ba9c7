#pragma once
// The text a label node shows, with the size of its box, its font, colour
// and alignment.  The text is also an editable text entry: a change is
// first offered to the probing handlers, which may refuse it.  Fonts and
// colours are shared objects: a default is one object per class.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basis/environments/Font.h"
#include "basis/environments/TextEntry.h"
#include "controls/layers/LayerChange.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Layers {

enum class LabelAlignment : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The enumeration names, exactly (ordinal, case-sensitive); anything else:
// ArgumentException "Invalid label alignment: " followed by it.
namespace LabelAlignmentConverter {
std::string ToString(LabelAlignment alignment);
LabelAlignment FromString(std::string_view text);
}  // namespace LabelAlignmentConverter

enum class LabelLayerMember : std::int32_t {
    Text = 0,
    Size = 1,
    Font = 2,
    Color = 3,
    Alignment = 4,
};

class LabelLayer : public MemberLayer<LabelLayer, LabelLayerMember>,
                   public Environments::ITextEntry {
public:
    using LabelLayerListener = Listener;

    // "Label", Arial 13 and black here.
    virtual const std::string& DefaultText() const;
    virtual const Environments::FontPtr& DefaultFont() const;
    virtual const Primitives::ColorPtr& DefaultColor() const;

    const std::string& Text() const override { return text_; }
    // Probing (a handler may refuse), TextChanging, the change protocol,
    // TextChanged.
    void SetText(std::string text) override;
    Utils::SizeD Size() const noexcept { return size_; }
    void SetSize(Utils::SizeD v) { Assign(size_, v, LabelLayerMember::Size); }
    const Environments::FontPtr& Font() const noexcept { return font_; }
    void SetFont(Environments::FontPtr v) { Assign(font_, std::move(v), LabelLayerMember::Font); }
    const Primitives::ColorPtr& Color() const noexcept { return color_; }
    void SetColor(Primitives::ColorPtr v) { Assign(color_, std::move(v), LabelLayerMember::Color); }
    LabelAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(LabelAlignment v) { Assign(alignment_, v, LabelLayerMember::Alignment); }

    Base::Subscription TextProbing(Environments::TextProbeHandler handler) override {
        return probing_.Subscribe(std::move(handler));
    }
    Base::Subscription TextChanging(Environments::TextChangeHandler handler) override {
        return textChanging_.Subscribe(std::move(handler));
    }
    Base::Subscription TextChanged(Environments::TextChangeHandler handler) override {
        return textChanged_.Subscribe(std::move(handler));
    }
    ChangeEvent& LabelLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& LabelLayerChanged() noexcept { return ChangedEvent(); }
    void OnLabelLayerChanging(LabelLayerMember m) { OnChanging(m); }
    void OnLabelLayerChanged(LabelLayerMember m) { OnChanged(m); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const ILayer& source) override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;

private:
    std::string text_;
    Utils::SizeD size_;
    Environments::FontPtr font_;
    Primitives::ColorPtr color_;
    LabelAlignment alignment_ = LabelAlignment::MiddleCenter;
    Base::Event<Environments::ITextEntry&, Environments::TextProbeArgs&> probing_;
    Base::Event<Environments::ITextEntry&, const Environments::TextChangeArgs&> textChanging_;
    Base::Event<Environments::ITextEntry&, const Environments::TextChangeArgs&> textChanged_;
};

class LabelLayerLogging : public MemberLogging<LabelLayerMember> {
public:
    explicit LabelLayerLogging(LabelLayer& layer)
        : MemberLogging(layer, "Invalid label layer member: ") {}

    // The text's value is its own flag: two absent texts are alike.
    using TextChanging = PropertyChange<LabelLayer, std::string, &LabelLayer::Text,
                                        &LabelLayer::SetText, ChangeMerge::Always,
                                        ChangeEmpty::Optional>;
    using SizeChanging =
        PropertyChange<LabelLayer, Utils::SizeD, &LabelLayer::Size, &LabelLayer::SetSize>;
    using FontChanging = PropertyChange<LabelLayer, Environments::FontPtr, &LabelLayer::Font,
                                        &LabelLayer::SetFont, ChangeMerge::UntilCaptured,
                                        ChangeEmpty::Raw>;
    using ColorChanging = PropertyChange<LabelLayer, Primitives::ColorPtr, &LabelLayer::Color,
                                         &LabelLayer::SetColor>;
    using AlignmentChanging = PropertyChange<LabelLayer, LabelAlignment, &LabelLayer::Alignment,
                                             &LabelLayer::SetAlignment>;

protected:
    std::shared_ptr<Actions::IAction> Capture(LabelLayerMember member, bool isNew) override;
};

using LabelLayerBuilder = LayerBuilderOf<LabelLayer>;

}  // namespace Corvanta::Diagrams::Layers
