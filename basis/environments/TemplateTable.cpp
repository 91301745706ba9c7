/*
 * Loads numbered legacy templates as two lists of formats and texts, filled together so that equal
 * positions belong to one template.
 */
#include "basis/environments/TemplateTable.h"

#include <vector>

namespace Corvanta::Environments {

const TemplateTable& TemplateTable::Empty() {
    // The writable temporary goes away, so no handle is left that could fill these lists.
    static const TemplateTable table = TemplateTable().ReadOnly();
    return table;
}

TemplateTable TemplateTable::ReadOnly() const {
    TemplateTable view;
    view.lists_ = lists_.ReadOnly();
    return view;
}

bool TemplateTable::ReadXml(Xml::XmlReader& reader) {
    lists_.Assign({}, {});
    std::vector<std::string> formats;
    std::vector<std::string> texts;
    const bool found = Detail::ReadSection(reader, "templates", "template", "Invalid template id: ",
                                           [&](Xml::XmlReader& r, const std::string&) {
                                               // The attribute must be read while the reader still
                                               // stands on the start tag.
                                               formats.push_back(r.GetAttribute("format").value_or(""));
                                               texts.push_back(r.ReadElementText());
                                           });
    lists_.Assign(std::move(formats), std::move(texts));
    return found;
}

}  // namespace Corvanta::Environments
