/*
 * Renders the three module constructs as text and turns every request to resolve or translate them
 * into an exception. ClassName and ToString switch on the stored construct, and Refuse joins their
 * results into the message that the five overrides throw.
 */
#include "lang/terms/ConstructTerm.h"

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Terms {

namespace {

// Starts at index from, so a caller can skip leading operands. With operands def, a, b and from =
// 1 the module instance prints "(new def(a, b))"; with def alone the loop never runs and it prints
// "(new def())".
std::string Join(const CompTermList& items, std::size_t from, const char* separator) {
    std::string out;
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from) out += separator;
        out += TextOf(items[i]);
    }
    return out;
}

}  // namespace

ConstructTerm::ConstructTerm(Key, Data data) : data_(std::move(data)) {}

ConstructTermPtr ConstructTerm::Make(Construct c, CompTermList operands,
                                     std::vector<std::string> texts, std::int32_t number) {
    Data d{c, std::move(operands), std::move(texts), number};
    return New<ConstructTerm>(std::move(d));
}

const CompTermPtr& ConstructTerm::Operand(std::size_t i) const {
    // The method returns a reference, so an index past the end needs a null pointer that outlives
    // the call.
    static const CompTermPtr none;
    return i < data_.operands.size() ? data_.operands[i] : none;
}

std::string ConstructTerm::ClassName() const {
    switch (data_.construct) {
        case Construct::ModuleInstance:
            return "ModuleInstanceTerm";
        case Construct::ModuleInstanceProperty:
            return "ModuleInstancePropertyTerm";
        case Construct::ModuleInstanceDefinition:
            return "ModuleInstanceDefinitionTerm";
    }
    throw Base::InvalidOperationException();
}

std::string ConstructTerm::ToString() const {
    const auto& d = data_;
    auto op = [&](std::size_t i) { return TextOf(Operand(i)); };
    auto text = [&](std::size_t i) { return i < d.texts.size() ? d.texts[i] : std::string(); };
    switch (d.construct) {
        case Construct::ModuleInstance:
            return "(new " + op(0) + "(" + Join(d.operands, 1, ", ") + "))";
        case Construct::ModuleInstanceProperty:
            return op(0) + "->" + text(0);
        case Construct::ModuleInstanceDefinition:
            // Any nonzero number selects the initial form, not just 1.
            return std::string(d.number ? "(initial instance definition of "
                                        : "(instance definition of ") +
                   text(0) + ")";
    }
    throw Base::InvalidOperationException();
}

// Building the message calls ClassName and ToString, so neither may call Refuse. The callers need
// no return statement because this never returns.
void ConstructTerm::Refuse() const {
    throw Base::NotSupportedException("The construct " + ClassName() +
                                      " is not supported yet: " + ToString());
}

CompTermPtr ConstructTerm::GetInitial(CompUnit&) const {
    Refuse();
}
CompTermPtr ConstructTerm::GetResolvent(CompUnit&) const {
    Refuse();
}
std::optional<CompParameter> ConstructTerm::GetParameter() const {
    Refuse();
}
CompSignal ConstructTerm::GetSignal() const {
    Refuse();
}
TranslationSim ConstructTerm::GetTranslation(const TranslationLookup&) const {
    Refuse();
}

}  // namespace Corvanta::Lang::Terms
