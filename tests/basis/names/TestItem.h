#pragma once
// A plain named item at the top of its tree.
#include <memory>
#include <string>

#include "basis/names/NameItem.h"

namespace Corvanta::Names::Testing {

class TestItem : public NameItem {
public:
    explicit TestItem(const std::string& text) : NameItem(Name::FromText(text)) {}
    INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(NameEventHandler) override { return {}; }
};

inline std::shared_ptr<TestItem> Item(const std::string& text) {
    return std::make_shared<TestItem>(text);
}

}  // namespace Corvanta::Names::Testing
