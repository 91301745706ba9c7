/*
 * Builds transforms as function objects that pass a result set on to the set operations and own
 * the names they search for. The larger part turns a source name into its essential form: it is
 * split at the dots, each part is judged by its brackets, and the parts that count are joined
 * again.
 */
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace Simulation::Zelmora::Results::ResultTransformModule {
namespace {

bool Encloses(std::string_view part, char open, char close) {
    // An empty part, as in "a..b", must be ruled out first, because front() and back() are
    // undefined on it.
    return !part.empty() && part.front() == open && part.back() == close;
}
bool IsSubscript(std::string_view part) {
    return Encloses(part, '[', ']');
}
bool IsHidden(std::string_view part) {
    return Encloses(part, '(', ')');
}
bool IsNamePart(std::string_view part) {
    return !IsSubscript(part) && !IsHidden(part);
}

// Every part between dots, empty parts included.
std::vector<std::string_view> Split(std::string_view name) {
    // The parts are views into the caller's text and are valid only while that text lives. At
    // least one part comes back: an empty name gives a single empty part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(name.substr(start));
            return parts;
        }
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
}

// The name parts of [first, last), hidden parts left out, joined by ".".
std::string JoinVisible(const std::vector<std::string_view>& parts, std::size_t first,
                        std::size_t last, bool& any) {
    std::string text;
    any = false;
    for (std::size_t i = first; i < last; ++i) {
        if (IsHidden(parts[i])) continue;
        // Tests the flag and not whether the text is empty, since the first visible part may
        // itself be empty: ".x" is joined back as ".x".
        if (any) text += '.';
        text += parts[i];
        any = true;
    }
    return text;
}

}  // namespace

std::optional<std::string> EssentialName(const std::string& name) {
    const std::vector<std::string_view> parts = Split(name);
    if (parts.empty()) return std::nullopt;
    const std::size_t count = parts.size();

    // An array reference: the name part in front of the trailing subscripts.
    if (IsSubscript(parts[count - 1])) {
        // For "m.(h).x.[1].[2]" k goes from 4 down to 2, the prefix becomes "m." and the loop adds
        // "x[1][2]". If all parts are subscripts, or a hidden part stands in front of the trailing
        // ones, there is no array name and the function ends with none.
        std::size_t k = count - 1;
        while (k > 0 && IsSubscript(parts[k])) --k;
        if (!IsSubscript(parts[k]) && IsNamePart(parts[k])) {
            bool anyPrefix = false;
            std::string text = JoinVisible(parts, 0, k, anyPrefix);
            if (anyPrefix) text += '.';
            for (std::size_t i = k; i < count; ++i) text += parts[i];
            return text;
        }
    }

    // The last part decides: "m.(h)" has no essential form, while "(h).x" becomes "x".
    if (!IsNamePart(parts[count - 1])) return std::nullopt;
    bool any = false;
    return JoinVisible(parts, 0, count, any);
}

ResultTransform Empty() {
    return [](const ResultSetPtr&) { return ResultSetModule::Empty(); };
}

ResultTransform Essential() {
    return
        [](const ResultSetPtr& set) { return ResultSetModule::TryRenameAll(&EssentialName, set); };
}

ResultTransform FindByName(std::string name) {
    // The closure owns the name, so the transform does not depend on the caller's string.
    return [name = std::move(name)](const ResultSetPtr& set) {
        return ResultSetModule::FindByName(name, set);
    };
}

ResultTransform FindByNames(std::vector<std::string> names) {
    return [names = std::move(names)](const ResultSetPtr& set) {
        return ResultSetModule::FindByNames(names, set);
    };
}

}  // namespace Simulation::Zelmora::Results::ResultTransformModule
