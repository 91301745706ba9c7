#include "controls/nodes/LabelNode.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Errors.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/graph/Scopes.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/TextMeasure.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Nodes {

using Layers::LabelAlignment;
using Layers::LabelLayerMember;

namespace {

// Decodes one UTF-8 sequence at i; a malformed byte stands for itself.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        length = 1;
        return b;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t >> 6) != 0x2) {
            length = 1;
            return b;
        }
        c = (c << 6) | (t & 0x3F);
    }
    length = n;
    return c;
}

bool IsWhiteSpace(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// ceiling(v), within the 32-bit range, up to the next multiple of 5.
double GridCeiling(double v) {
    double c = std::ceil(v);
    if (std::isnan(c)) c = 0;
    constexpr double max = std::numeric_limits<std::int32_t>::max();
    if (c > max) c = max;
    if (c < -max) c = -max;
    const auto i = static_cast<std::int64_t>(c);
    const std::int64_t rest = ((i % 5) + 5) % 5;
    return static_cast<double>(rest == 0 ? i : i + 5 - rest);
}

[[noreturn]] void InvalidAlignment(LabelAlignment a) {
    throw Base::ArgumentException("Invalid alignment: " +
                                  std::to_string(static_cast<std::int32_t>(a)));
}

bool Has(RectangleNodeOrientation s, RectangleNodeOrientation bit) noexcept {
    return (static_cast<std::int32_t>(s) & static_cast<std::int32_t>(bit)) != 0;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
    std::size_t i = 0, begin = std::string_view::npos, end = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        if (!IsWhiteSpace(DecodeAt(text, i, n))) {
            if (begin == std::string_view::npos) begin = i;
            end = i + n;
        }
        i += n;
    }
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, end - begin));
}

const Base::StringTable& LabelNode::Texts() {
    static const Base::StringTable table("LabelNode", {
        {"adjustingLabelSize", "Adjusting the label size...", "Подгонка размера надписи..."},
        {"adjustingRectangle", "Adjusting the rectangle...", "Подгонка прямоугольника..."},
    });
    return table;
}

HorizontalAlignment LabelNode::GetHorizontalAlignment(LabelAlignment a) {
    switch (a) {
        case LabelAlignment::TopLeft:
        case LabelAlignment::MiddleLeft:
        case LabelAlignment::BottomLeft: return HorizontalAlignment::Left;
        case LabelAlignment::TopCenter:
        case LabelAlignment::MiddleCenter:
        case LabelAlignment::BottomCenter: return HorizontalAlignment::Center;
        case LabelAlignment::TopRight:
        case LabelAlignment::MiddleRight:
        case LabelAlignment::BottomRight: return HorizontalAlignment::Right;
    }
    InvalidAlignment(a);
}

VerticalAlignment LabelNode::GetVerticalAlignment(LabelAlignment a) {
    switch (a) {
        case LabelAlignment::TopLeft:
        case LabelAlignment::TopCenter:
        case LabelAlignment::TopRight: return VerticalAlignment::Top;
        case LabelAlignment::MiddleLeft:
        case LabelAlignment::MiddleCenter:
        case LabelAlignment::MiddleRight: return VerticalAlignment::Center;
        case LabelAlignment::BottomLeft:
        case LabelAlignment::BottomCenter:
        case LabelAlignment::BottomRight: return VerticalAlignment::Bottom;
    }
    InvalidAlignment(a);
}

Controls::LabelTextAlignment LabelNode::GetTextAlignment(LabelAlignment a) {
    switch (GetHorizontalAlignment(a)) {
        case HorizontalAlignment::Left: return Controls::LabelTextAlignment::Left;
        case HorizontalAlignment::Center: return Controls::LabelTextAlignment::Center;
        case HorizontalAlignment::Right: return Controls::LabelTextAlignment::Right;
    }
    InvalidAlignment(a);
}

void LabelNode::OnConstructed() {
    ShapeNode::OnConstructed();
    labelChanging_ = LabelLayer().LabelLayerChanging().Subscribe(
        [this](Layers::LabelLayer&, LabelLayerMember m) { OnLabelLayerChanging(m); });
    labelChanged_ = LabelLayer().LabelLayerChanged().Subscribe(
        [this](Layers::LabelLayer&, LabelLayerMember m) { OnLabelLayerChanged(m); });
}

std::unique_ptr<Controls::DiagramComponent> LabelNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

Geometric::Size LabelNode::MeasureString(std::string_view text) const {
    const Environments::FontPtr& font = LabelLayer().Font();
    Controls::Font f;
    if (font) {
        f.Family = font->Name();
        f.Size = font->Size();
    }
    return Controls::Measure::find(text, f);
}

std::int32_t LabelNode::MeasureOffset() const {
    const Layers::ShapeLayer& shape = ShapeLayer();
    if (!shape.IsBordered()) return 0;
    const std::int64_t o = (static_cast<std::int64_t>(shape.BorderWeight()) + 1) / 2;
    return o > 0 ? static_cast<std::int32_t>(o) : 0;
}

Geometric::Size LabelNode::GetPreferredSize(std::string_view text) const {
    const Geometric::Size m = MeasureString(text);
    const double o = MeasureOffset();
    return {GridCeiling(m.Width + 2 * o), GridCeiling(m.Height + 2 * o)};
}

Geometric::Rect LabelNode::GetPreferredBounds(std::string_view text) const {
    const Geometric::Size size = GetPreferredSize(text);
    const double w = size.Width, h = size.Height;
    const RectangleNodeOrientation s = GetOrientation();
    double x, y;
    if (Has(s, RectangleNodeOrientation::Left))
        x = Left() + Width() - w;
    else if (Has(s, RectangleNodeOrientation::Right))
        x = Left();
    else
        x = Left() - (w - Width()) / 2;
    if (Has(s, RectangleNodeOrientation::Above))
        y = Top() + Height() - h;
    else if (Has(s, RectangleNodeOrientation::Below))
        y = Top();
    else
        y = Top() - (h - Height()) / 2;
    return {x, y, w, h};
}

Geometric::Rect LabelNode::GetActualBounds(std::string_view text) const {
    Geometric::Rect r = GetPreferredBounds(text);
    const Utils::SizeD stored = LabelLayer().Size();
    const double o = MeasureOffset();
    const LabelAlignment a = LabelLayer().Alignment();
    if (Width() > std::max(r.Width, stored.Width)) {
        switch (GetHorizontalAlignment(a)) {
            case HorizontalAlignment::Left: r.X = Left() + o; break;
            case HorizontalAlignment::Right: r.X = Left() + Width() - r.Width - o; break;
            case HorizontalAlignment::Center: r.X = Left() + (Width() - r.Width) / 2; break;
        }
    }
    if (Height() > std::max(r.Height, stored.Height)) {
        switch (GetVerticalAlignment(a)) {
            case VerticalAlignment::Top: r.Y = Top() + o; break;
            case VerticalAlignment::Bottom: r.Y = Top() + Height() - r.Height - o; break;
            case VerticalAlignment::Center: r.Y = Top() + (Height() - r.Height) / 2; break;
        }
    }
    return r;
}

// In each dimension a node larger than both the stored label size and the
// new preferred size keeps its extent and position; otherwise it takes the
// preferred one.
void LabelNode::CalibrateLayout() {
    if (!IsAttached() || !IsInteractive()) return;
    const std::string& text = LabelLayer().Text();
    if (text.empty()) return;
    const Geometric::Rect preferred = GetPreferredBounds(text);
    const Utils::SizeD stored = LabelLayer().Size();
    if (stored.Width != preferred.Width || stored.Height != preferred.Height) {
        Graphs::OperationScope<Graphs::Node> scope(*this, Texts().Text("adjustingLabelSize"), true);
        LabelLayer().SetSize({preferred.Width, preferred.Height});
        scope.End();
    }
    Geometric::Rect target = preferred;
    if (Width() > std::max(stored.Width, preferred.Width)) {
        target.X = Left();
        target.Width = Width();
    }
    if (Height() > std::max(stored.Height, preferred.Height)) {
        target.Y = Top();
        target.Height = Height();
    }
    if (target == Rectangle()) return;
    Graphs::OperationScope<Graphs::Node> scope(*this, Texts().Text("adjustingRectangle"), true);
    SetRectangle(target.X, target.Y, target.Width, target.Height);
    scope.End();
}

void LabelNode::OnLabelLayerChanged(LabelLayerMember member) {
    if (member == LabelLayerMember::Text || member == LabelLayerMember::Font) CalibrateLayout();
    DiagramComponent().Invalidate();
}

void LabelNode::OnShapeLayerChanged(Layers::ShapeLayerMember member) {
    ShapeNode::OnShapeLayerChanged(member);
    if (member == Layers::ShapeLayerMember::IsBordered ||
        member == Layers::ShapeLayerMember::BorderWeight)
        CalibrateLayout();
    DiagramComponent().Invalidate();
}

void LabelNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    if (IsAttached() && IsPrototype()) {
        Actions::LoggingSuspension suspended(*this);
        CalibrateLayout();
    }
    ShapeNode::OnAttachedChanged(e);
}

void LabelNode::OnPrototypeChanged(const Graphs::EventArgs& e) {
    if (IsAttached() && !IsPrototype()) {
        Actions::LoggingSuspension suspended(*this);
        CalibrateLayout();
    }
    ShapeNode::OnPrototypeChanged(e);
}

// ---- drawing ----

Controls::Renderable LabelNode::SubDiagramComponent::Render() {
    return Controls::Rendering::Combine(ShapeNode::SubDiagramComponent::Render(), RenderText());
}

Controls::Renderable LabelNode::SubDiagramComponent::RenderText() {
    return Controls::Rendering::FromDelegate([this](Controls::Canvas& canvas) {
        const LabelNode& n = *label_;
        const Layers::LabelLayer& layer = n.LabelLayer();
        if (n.LabelEditing() || layer.Text().empty()) return Base::Subscription();
        const Geometric::Rect actual = n.GetActualBounds(layer.Text());
        const double w = actual.Width, h = actual.Height, o = n.MeasureOffset();
        const LabelAlignment a = layer.Alignment();
        double x = 0, y = 0;
        Controls::TextAlignment across = Controls::TextAlignment::Center;
        Controls::TextVerticalAlignment down = Controls::TextVerticalAlignment::Center;
        switch (GetHorizontalAlignment(a)) {
            case HorizontalAlignment::Left:
                x = n.Left() + o;
                across = Controls::TextAlignment::Left;
                break;
            case HorizontalAlignment::Right:
                x = n.Left() + n.Width() - w - o;
                across = Controls::TextAlignment::Right;
                break;
            case HorizontalAlignment::Center: x = n.Left() + (n.Width() - w) / 2; break;
        }
        switch (GetVerticalAlignment(a)) {
            case VerticalAlignment::Top:
                y = n.Top() + o;
                down = Controls::TextVerticalAlignment::Top;
                break;
            case VerticalAlignment::Bottom:
                y = n.Top() + n.Height() - h - o;
                down = Controls::TextVerticalAlignment::Bottom;
                break;
            case VerticalAlignment::Center: y = n.Top() + (n.Height() - h) / 2; break;
        }
        Controls::Font font;
        if (layer.Font()) {
            font.Family = layer.Font()->Name();
            font.Size = layer.Font()->Size();
        }
        auto text = Controls::TextShape::Create(layer.Text(), font, {x, y, w, h});
        text->SetAlignment(across, down);
        if (layer.Color()) text->SetFill(Controls::ColorModule::toUiColor(*layer.Color()));
        text->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&textProvider_));
        text->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
            n.Geometry().Z(), Controls::RenderingZOrder::BasicZOrder));
        canvas.Add(text);
        return Base::Subscription(
            [&canvas, text] { Controls::Control::removeProbablyLast(*text, canvas); });
    });
}

// ---- in-place editing ----

namespace {

Controls::IDiagramPanel* PanelOf(Graphs::Node& node) {
    auto* shown = Controls::IDiagramNode::Of(node);
    if (shown == nullptr) return nullptr;
    Controls::Diagram* diagram = shown->DiagramComponent().DiagramOrNull();
    return diagram != nullptr ? diagram->DiagramPanelOrNull() : nullptr;
}

}  // namespace

TextNode::~TextNode() {
    // The box goes without applying anything; the commands resume.
    box_.reset();
    suspension_.Release();
}

bool TextNode::LabelEditing() const { return box_ && box_->IsVisible(); }

std::unique_ptr<Controls::DiagramComponent> TextNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

void TextNode::OnNormalizing(const Graphs::EventArgs& e) {
    if (IsPrototype() && LabelInitialized()) CreateLabelBox();
    LabelNode::OnNormalizing(e);
}

void TextNode::CreateLabelBox() {
    Controls::IDiagramPanel* panel = PanelOf(*this);
    if (panel == nullptr) return;
    const Geometric::Point center = panel->VisibleDiagramCenter();
    if (!box_) {
        Controls::ILabelBoxHost* host = panel->LabelBoxHost();
        if (host == nullptr) return;
        const Layers::LabelLayer& layer = LabelLayer();
        Controls::LabelBoxRequest request;
        request.Text = layer.Text();
        request.Bounds = GetActualBounds(request.Text);
        if (layer.Font()) {
            request.FontFamily = layer.Font()->Name();
            request.FontPixelSize = layer.Font()->Size();
        }
        request.Alignment = GetTextAlignment(layer.Alignment());
        std::weak_ptr<Graphs::Node> self = weak_from_this();
        auto with = [self](auto f) {
            return [self, f](auto&&... args) {
                if (auto node = std::static_pointer_cast<TextNode>(self.lock())) f(*node, args...);
            };
        };
        request.TextChanged = with([](TextNode& n, const std::string&) { n.UpdateLabelBox(); });
        request.Apply = with([](TextNode& n, const std::string&) {
            if (n.LabelEditing()) n.CloseLabelBox();
        });
        request.Cancel = with([](TextNode& n) { n.RemoveLabelBox(); });
        box_ = host->OpenLabelBox(std::move(request));
        if (!box_) return;
        if (Controls::DiagramCommander* commander = panel->Commander())
            suspension_ = Controls::EditSuspension(*commander);
    }
    box_->SetText(LabelLayer().Text());
    UpdateLabelBox();
    DiagramComponent().Invalidate();
    panel->SetVisibleDiagramCenter(center);
}

void TextNode::OnLabelLayerChanged(Layers::LabelLayerMember member) {
    LabelNode::OnLabelLayerChanged(member);
    // A new node's box opens with the kind's text, and the name is made
    // unique after that ("Variable" becomes "Variable 2"): the box shows
    // what the label now says.
    if (member == Layers::LabelLayerMember::Text && box_) {
        box_->SetText(LabelLayer().Text());
        UpdateLabelBox();
    }
}

void TextNode::UpdateLabelBox() {
    if (!box_) return;
    box_->Place(GetActualBounds(box_->Text()));
}

void TextNode::CloseLabelBox() { DropLabelBox(true); }
void TextNode::RemoveLabelBox() { DropLabelBox(false); }

void TextNode::DropLabelBox(bool apply) {
    if (!box_) return;
    // The commands resume however this ends.
    Controls::EditSuspension suspension = std::move(suspension_);
    const std::string text = apply ? TrimWhiteSpace(box_->Text()) : std::string();
    box_.reset();
    DiagramComponent().Invalidate();
    if (!text.empty()) LabelLayer().SetText(text);
}

void TextNode::SubDiagramComponent::OnDoubleClick(const Controls::DiagramMouseEventArgs& e) {
    LabelNode::SubDiagramComponent::OnDoubleClick(e);
    if (e.Handled()) return;
    text_->CreateLabelBox();
    e.SetHandled(true);
}

}  // namespace Corvanta::Diagrams::Nodes
