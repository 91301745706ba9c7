#pragma once
// The constructs of the language not yet built as terms of their own: module
// instances, their properties and their definitions.
//
// One table-driven class holds them as data and text: the construct, its
// operands in field order (an absent operand is null), its texts (property
// or class names) and a number.  Their resolution, translation and
// generation come with the constructs' own machinery; until then they refuse
// with NotSupportedException naming the construct, never silently.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class Construct : std::int32_t {
    ModuleInstance,            // operands: the definition, then the arguments
    ModuleInstanceProperty,    // texts: the property name
    ModuleInstanceDefinition,  // texts: class name; number 1 for an initial definition
};

class ConstructTerm final : public CompTerm {
public:
    struct Data {
        Construct construct;
        CompTermList operands;
        std::vector<std::string> texts;
        std::int32_t number = 0;
    };

    ConstructTerm(Key, Data data);

    static std::shared_ptr<const ConstructTerm> Make(Construct c, CompTermList operands = {},
                                                     std::vector<std::string> texts = {},
                                                     std::int32_t number = 0);

    TermKind Kind() const noexcept override { return TermKind::Construct; }
    Construct Of() const noexcept { return data_.construct; }
    const CompTermList& Operands() const noexcept { return data_.operands; }
    const CompTermPtr& Operand(std::size_t i) const;
    const std::vector<std::string>& Texts() const noexcept { return data_.texts; }
    std::int32_t Number() const noexcept { return data_.number; }

    // The class name of the construct, e.g. "ModuleInstanceTerm".
    std::string ClassName() const;
    std::string ToString() const override;

    // Not yet built: NotSupportedException naming the construct.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

private:
    [[noreturn]] void Refuse() const;
    Data data_;
};

using ConstructTermPtr = std::shared_ptr<const ConstructTerm>;

}  // namespace Corvanta::Lang::Terms
