#pragma once
// A page of the document tabs whose selected element the test sets, as the
// design page hands diagram nodes and a chart hands its model.
#include <string>

#include "controls/shell/DocumentPage.h"

namespace Corvanta::Editors::Testing {

template <class T>
class SelectingPage final : public Shell::DocumentPageBase {
public:
    void Select(T* element) {
        selected_ = Shell::DocumentElement::Of(element);
        SelectedElementChanged.Raise();
    }
    std::string ExportName() const override { return {}; }
    std::string PrintName() const override { return {}; }
    Shell::DocumentElement SelectedElement() const override { return selected_; }
    Shell::DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override { return nullptr; }

private:
    Shell::DocumentElement selected_;
};

}  // namespace Corvanta::Editors::Testing
