/*
 * Keeps one process-wide list of text measurers and answers each size query from its last entry.
 * Install appends to the list and returns a subscription that takes the entry out again.
 */
#include "diagrams/rendering/TextMeasure.h"

#include <vector>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Controls::Measure {

namespace {
// The installed measurers, the current one last; each is removed by its
// own subscription, in whatever order those are disposed.
std::vector<std::shared_ptr<const ITextMeasurer>>& Installed() {
    static std::vector<std::shared_ptr<const ITextMeasurer>> installed;
    return installed;
}
}  // namespace

Base::Subscription Install(std::shared_ptr<const ITextMeasurer> measurer) {
    if (!measurer) throw Base::ArgumentNullException();
    const ITextMeasurer* key = measurer.get();
    Installed().push_back(std::move(measurer));
    // The raw pointer is only compared, since the list's shared_ptr owns the measurer. Searching
    // from the back drops the latest entry when one measurer was installed twice.
    return Base::Subscription([key] {
        auto& installed = Installed();
        for (auto it = installed.end(); it != installed.begin();) {
            --it;
            if (it->get() == key) {
                installed.erase(it);
                return;
            }
        }
    });
}

Size find(std::string_view text) { return find(text, Font{}); }

Size find(std::string_view text, const Font& font) {
    const auto& installed = Installed();
    if (installed.empty()) throw Base::InvalidOperationException();
    return installed.back()->Measure(text, font);
}

}  // namespace Corvanta::Diagrams::Controls::Measure
