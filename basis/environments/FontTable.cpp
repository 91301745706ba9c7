/*
 * Loads numbered legacy fonts into two parallel lists, gathering them locally and handing both
 * over in one step.
 */
#include "basis/environments/FontTable.h"

#include <vector>

#include "basis/environments/FontConvert.h"

namespace Corvanta::Environments {

const FontTable& FontTable::Empty() {
    static const FontTable table = FontTable().ReadOnly();
    return table;
}

FontTable FontTable::ReadOnly() const {
    FontTable view;
    // The view drops its own lists for the shared ones, so later reads into this table show
    // through it.
    view.lists_ = lists_.ReadOnly();
    return view;
}

bool FontTable::ReadXml(Xml::XmlReader& reader) {
    // Runs first so that a read-only table throws before the reader moves.
    lists_.Assign({}, {});
    std::vector<FontPtr> fonts;
    std::vector<std::string> names;
    const bool found = Detail::ReadSection(reader, "fonts", "font", "Invalid font id: ",
                                           [&](Xml::XmlReader& r, const std::string&) {
                                               FontPtr font = FontConvert::ReadXml(r);
                                               // The name is copied before the move leaves font
                                               // null.
                                               names.push_back(font->Name());
                                               fonts.push_back(std::move(font));
                                           });
    lists_.Assign(std::move(fonts), std::move(names));
    return found;
}

}  // namespace Corvanta::Environments
