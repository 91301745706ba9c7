/*
 * Walks the declared and the applied parameters side by side and stops at the first disagreement.
 * Walk does the comparing and returns a Finding, which Compare reduces to a state and Analyse
 * turns into a message from the text table. Both collections must be in the order of
 * CompareParameterNames, because the walk judges a name missing as soon as the other side has gone
 * past it.
 */
#include "basis/parameters/ParameterConsistencyCheck.h"

namespace Corvanta::Parameters {

const Base::StringTable& ParameterConsistencyCheck::Texts() {
    // Built on the first call and shared afterwards. The keys must match those chosen in Analyse,
    // and each text needs its {0}, where the parameter's name goes.
    static const Base::StringTable table(
        "ParameterConsistencyCheck",
        {
            {"duplicateName", "Parameter {0} is declared more than once",
             "Параметр {0} объявлен более одного раза"},
            {"undeclaredName", "Parameter {0} is applied but that one is not declared",
             "Параметр {0} применен, но не объявлен"},
            {"unappliedName", "Parameter {0} is declared but that one is not applied",
             "Параметр {0} объявлен, но не применен"},
            {"ambiguousName", "Parameter {0} is ambiguous", "Параметр {0} неоднозначен"},
        });
    return table;
}

namespace {

enum class Issue { None, Duplicate, Undeclared, Unapplied, Ambiguous };

// The parameter is borrowed from the node or from one of the collections, so a finding must not
// outlive them. It is set whenever the issue is not None, and Analyse dereferences it on that
// ground.
struct Finding {
    Issue issue = Issue::None;
    const IParameter* parameter = nullptr;
};

bool SameName(const IParameter& a, const IParameter& b) {
    return NamePath::Equals(a.ParameterName().get(), b.ParameterName().get());
}

// The one walk behind Compare and Analyse, so that both report the same
// first finding.
Finding Walk(const IParameter& node, const IParameterCollection& declared,
             const IParameterCollection& applied) {
    const int dn = declared.Count();
    const int an = applied.Count();
    auto d = [&](int i) -> const IParameter& { return *declared.At(i); };
    auto a = [&](int j) -> const IParameter& { return *applied.At(j); };
    int i = 0;
    int j = 0;
    // Each pass either advances a position or returns, so the walk ends. The order of the tests
    // matters: items to be passed over go first, so that the tests further down see only items
    // that count at i and j.
    for (;;) {
        if (i < dn && ParameterConsistencyCheck::IsParameterImplicit(d(i))) {
            ++i;
            continue;
        }
        if (j < an && ParameterConsistencyCheck::IsParameterImplicit(a(j))) {
            ++j;
            continue;
        }
        // The node's own name is consumed on whichever side it occurs and needs no partner on the
        // other. With another target it is ambiguous, and the node itself is reported.
        if (i < dn && SameName(d(i), node)) {
            if (d(i).ParameterTarget() != node.ParameterTarget()) return {Issue::Ambiguous, &node};
            ++i;
            continue;
        }
        if (j < an && SameName(a(j), node)) {
            if (a(j).ParameterTarget() != node.ParameterTarget()) return {Issue::Ambiguous, &node};
            ++j;
            continue;
        }
        if (i == dn && j == an) return {};
        // Tested before the ends and before the names are matched. With A A declared and A
        // applied, the first pass matches A with A; the second finds the repeated A here, where
        // the test for the end of applied would have called it unapplied.
        if (0 < i && i < dn && SameName(d(i - 1), d(i))) return {Issue::Duplicate, &d(i)};
        if (0 < j && j < an && SameName(a(j - 1), a(j))) return {Issue::Duplicate, &a(j)};
        // Both ends at once were handled above, so the other side still has an item to report.
        if (i == dn) return {Issue::Undeclared, &a(j)};
        if (j == an) return {Issue::Unapplied, &d(i)};
        if (!SameName(d(i), a(j))) {
            // The smaller name cannot turn up later on the other side. With A declared against B
            // applied, A is unapplied; with B declared against A applied, A is undeclared.
            int order = CompareParameterNames(d(i).ParameterName().get(), a(j).ParameterName().get());
            return order < 0 ? Finding{Issue::Unapplied, &d(i)} : Finding{Issue::Undeclared, &a(j)};
        }
        if (d(i).ParameterTarget() != a(j).ParameterTarget()) return {Issue::Ambiguous, &a(j)};
        ++i;
        ++j;
    }
}

}  // namespace

ParameterConsistencyState ParameterConsistencyCheck::Compare(const IParameter& node,
                                                             const IParameterCollection& declared,
                                                             const IParameterCollection& applied) {
    // Which side lacks the name is lost here, as both cases become Unmatched; Analyse keeps them
    // apart.
    switch (Walk(node, declared, applied).issue) {
        case Issue::None: return ParameterConsistencyState::Consistent;
        case Issue::Duplicate: return ParameterConsistencyState::Duplicated;
        case Issue::Undeclared:
        case Issue::Unapplied: return ParameterConsistencyState::Unmatched;
        case Issue::Ambiguous: return ParameterConsistencyState::Ambiguous;
    }
    return ParameterConsistencyState::Consistent;
}

std::optional<std::string> ParameterConsistencyCheck::Analyse(
    const IParameter& node, const IParameterCollection& declared,
    const IParameterCollection& applied) {
    Finding f = Walk(node, declared, applied);
    const char* key = nullptr;
    switch (f.issue) {
        case Issue::None: return std::nullopt;
        case Issue::Duplicate: key = "duplicateName"; break;
        case Issue::Undeclared: key = "undeclaredName"; break;
        case Issue::Unapplied: key = "unappliedName"; break;
        case Issue::Ambiguous: key = "ambiguousName"; break;
    }
    return GetConsistencyIssue(Texts().Text(key), *f.parameter);
}

bool ParameterConsistencyCheck::IsParameterImplicit(const IParameter& parameter) {
    // A parameter that does not implement IFunctionalParameter counts as explicit.
    const auto* functional = dynamic_cast<const IFunctionalParameter*>(&parameter);
    return functional && functional->IsImplicit();
}

std::string ParameterConsistencyCheck::GetConsistencyIssue(std::string_view format,
                                                           const IParameter& parameter) {
    static constexpr std::string_view placeholder = "{0}";
    const std::string name = NamePath::ToString(parameter.ParameterName().get());
    std::string text;
    for (std::size_t at = 0;;) {
        std::size_t next = format.find(placeholder, at);
        // Copies the text up to the next placeholder, or the whole remainder when there is none.
        // The search goes on behind the placeholder in the format, never in the result, so a name
        // that itself contains {0} is not expanded again.
        text.append(format.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) return text;
        text += name;
        at = next + placeholder.size();
    }
}

}  // namespace Corvanta::Parameters
