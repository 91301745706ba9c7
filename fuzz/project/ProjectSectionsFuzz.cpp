// libFuzzer target of the project's list sections: any input is read as a
// "subdomains" section (or, after a leading '~', a "graphs" section) into a
// logged collection over a small project.  Bad input must end in one of the
// system's errors; an accepted section must write out and read back to the
// same text, and undoing everything must leave the collection empty again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "basis/names/NameItem.h"
#include "basis/names/NameList.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/GraphCollection.h"
#include "controls/project/SubdomainCollection.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Projects;

class Named : public Names::NameItem {
public:
    explicit Named(const char* text) : NameItem(Names::Name::FromText(text)) {}
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
};

// "Model 1" holding Tank and Pipe.
class FuzzProject : public Names::NameItem, public Names::INameSpace {
public:
    FuzzProject() : NameItem(Names::Name::FromText("Model 1")) {
        names_.Add(std::make_shared<Named>("Tank"));
        names_.Add(std::make_shared<Named>("Pipe"));
    }
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
    Names::INameCollection* Subnames() override { return &names_; }

private:
    Names::NameList names_;
};

template <class Collection>
std::string Written(const Collection& collection) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    collection.WriteXml(w);
    w.Close();
    return out;
}

template <class Collection>
void Check(Collection& collection, Collection& again, Actions::ActionLogger& history,
           const std::string& text) {
    try {
        auto reader = Xml::XmlReader::FromString(text);
        collection.ReadXml(reader);
    } catch (const Base::Exception&) {
        return;
    }
    const std::string once = Written(collection);
    if (!once.empty()) {
        auto reader = Xml::XmlReader::FromString(once);
        if (!again.ReadXml(reader) || Written(again) != once) std::abort();
    }
    while (history.CanUndo()) history.Undo();
    if (collection.Count() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const bool graphs = !text.empty() && text[0] == '~';
    if (graphs) text.erase(0, 1);

    FuzzProject project;
    Actions::ActionLogger history;
    Actions::ActionLogger other;
    if (graphs) {
        LoggingGraphCollection collection(std::make_shared<GraphBuilder>(), history);
        LoggingGraphCollection again(std::make_shared<GraphBuilder>(), other);
        Check(collection, again, history, text);
    } else {
        LoggingSubdomainCollection collection(
            std::make_shared<LoggingSubdomainBuilder>(project, history), history);
        LoggingSubdomainCollection again(std::make_shared<LoggingSubdomainBuilder>(project, other),
                                         other);
        Check(collection, again, history, text);
    }
    return 0;
}
