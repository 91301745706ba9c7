#pragma once
// Compares the parameters that a node with an equation declares (the names
// it expects through its links) with those its equation applies (the names
// it uses), in one merge walk over two collections in ascending name order
// (sorted collections), and tells whether and where they disagree.
// Stateless.  Implicit parameters (IFunctionalParameter::IsImplicit) are
// never declared and are passed over; a parameter that names the node
// itself is passed over when it denotes the node's own item.
#include <optional>
#include <string>
#include <string_view>

#include "basis/base/StringTable.h"
#include "basis/parameters/IParameterCollection.h"

namespace Corvanta::Parameters {

enum class ParameterConsistencyState {
    Consistent = 0,
    // A name occurs twice on one side.
    Duplicated = 1,
    // A name occurs on one side only.
    Unmatched = 2,
    // Equal names denote different items.
    Ambiguous = 3,
};

class ParameterConsistencyCheck {
public:
    ParameterConsistencyCheck() = delete;

    // node: the node's own name and item (ParameterName, ParameterTarget).
    static ParameterConsistencyState Compare(const IParameter& node,
                                             const IParameterCollection& declared,
                                             const IParameterCollection& applied);
    // The same walk: no value when consistent, else the message of the first
    // problem, in the language of the user-interface culture.
    static std::optional<std::string> Analyse(const IParameter& node,
                                              const IParameterCollection& declared,
                                              const IParameterCollection& applied);

    static bool IsParameterImplicit(const IParameter& parameter);
    // The format with every "{0}" replaced by the text of the parameter's
    // name.
    static std::string GetConsistencyIssue(std::string_view format, const IParameter& parameter);

    // duplicateName, undeclaredName, unappliedName, ambiguousName.
    static const Base::StringTable& Texts();
};

}  // namespace Corvanta::Parameters
