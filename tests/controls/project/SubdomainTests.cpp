/*
 * Checks how a collection of sub-models is written to XML and read back, when a sub-model may
 * change its project, and what a logged collection records for undo. Reading clears the
 * collection, then adds the elements in order; an element whose id is not its position or whose
 * name is already taken stops the read, and those added before it stay. The plain fixture works
 * without a history, while the logged one passes one logger to both builder and collection.
 * Partitions refer to names of the test project, so a read must use a builder over the same root
 * to find them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePartitionWriter.h"
#include "controls/project/SubdomainCollection.h"
#include "controls/project/ProjectTestSupport.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Actions::ActionLogger;
using Corvanta::Base::XmlException;
using Corvanta::Names::Name;
using Corvanta::Xml::XmlReader;

namespace {

struct SubdomainTest : ::testing::Test {
    TestProject project;
    SubdomainCollection subdomains{std::make_shared<SubdomainBuilder>(*project.root)};

    // The sub-model is named but not yet in the collection, so a test can define its partition
    // first or use it alone.
    std::shared_ptr<Subdomain> Make(const std::string& text) {
        auto s = subdomains.Builder()->CreateSubdomain();
        s->SetName(Name::FromText(text));
        return s;
    }
    std::string Write() {
        return Written([&](auto& w) { subdomains.WriteXml(w); });
    }
    // The result tells whether the reader stood on the subdomains section; false means that the
    // collection was left alone.
    bool Read(const std::string& text) {
        auto reader = XmlReader::FromString(text);
        return subdomains.ReadXml(reader);
    }
    // Catches XmlException alone, so an error of another type escapes and fails the test instead
    // of passing for a message. The result of Read is dropped: a section that is not recognised
    // also gives "no error".
    std::string ReadError(const std::string& text) {
        try {
            Read(text);
        } catch (const XmlException& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(SubdomainTest, AnEmptyCollectionWritesNothing) {
    // Not even the comment that precedes the section may appear.
    EXPECT_EQ(Write(), "");
}

TEST_F(SubdomainTest, SubModelsWriteTheirPositionNamesAndPartitions) {
    auto first = Make("Sub-Model 1");
    first->Partition().Select(project.tank.get());
    subdomains.Add(first);
    subdomains.Add(Make("Fast part"));
    // The expected partition text comes from the partition writer itself, so this test fixes where
    // the partition stands and not how it is written.
    const std::string partition = Flat(
        Written([&](auto& w) { Corvanta::Names::NamePartitionWriter::WriteXml(w, first->Partition()); }));
    // An empty text here would let the comparison below pass without any partition in the output.
    ASSERT_NE(partition, "");
    EXPECT_EQ(Flat(Write()),
              "<!-- This section defines the subdomains --><subdomains>"
              "<subdomain id=\"1\" text-id=\"" + Name::FromText("Sub-Model 1").CanonicalText() +
                  "\" text=\"Sub-Model 1\">" + partition +
                  "</subdomain>"
                  "<subdomain id=\"2\" text-id=\"Fast_part\" text=\"Fast part\"><partition/></subdomain>"
                  "</subdomains>");

    // And back: the names, their order and the definition.
    const std::string text = Write();
    // A second collection over the same root: the partition's names must resolve to the very
    // objects of this project for the checks on tank and pipe to mean something.
    SubdomainCollection other{std::make_shared<SubdomainBuilder>(*project.root)};
    auto reader = XmlReader::FromString(text);
    ASSERT_TRUE(other.ReadXml(reader));
    EXPECT_EQ(Texts(other), (Strings{"Sub-Model 1", "Fast part"}));
    EXPECT_TRUE(other.SubdomainAt(0)->Partition().Contains(project.tank.get()).Selected);
    EXPECT_FALSE(other.SubdomainAt(0)->Partition().Contains(project.pipe.get()).Activated);
}

TEST_F(SubdomainTest, AnIdThatIsNotThePositionIsRefusedByItsText) {
    struct Case {
        const char* file;
        const char* id;
    } cases[] = {
        {"<subdomains><subdomain id=\"2\" text=\"a\"/></subdomains>", "2"},
        {"<subdomains><subdomain id=\"01\" text=\"a\"/></subdomains>", "01"},
        {"<subdomains><subdomain id=\"1\" text=\"a\"/><subdomain id=\"1\" text=\"b\"/>"
         "</subdomains>",
         "1"},
        {"<subdomains><subdomain id=\"99999999999999999999999\" text=\"a\"/></subdomains>",
         "99999999999999999999999"},
        {"<subdomains><subdomain id=\"-1\" text=\"a\"/></subdomains>", "-1"},
        {"<subdomains><subdomain text=\"a\"/></subdomains>", ""},
    };
    // The ids are compared as text. "01" is refused although its number is 1, the id of 23 digits
    // is reported as written and not as an overflow, and a missing id ends the message with
    // nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadError(c.file),
                  std::string("The model file contains the following invalid subdomain id: ") +
                      c.id)
            << c.file;
    }
    // The sub-models read before the wrong one stay.
    ReadError(cases[2].file);
    // The first element, with id 1 at position 1, was added before the second one repeated id 1
    // where 2 was due.
    EXPECT_EQ(Texts(subdomains), (Strings{"a"}));
}

TEST_F(SubdomainTest, TheInvalidIdMessageFollowsTheUserInterfaceLanguage) {
    // The scope lasts to the end of the test, so the read below builds its message under the
    // Russian culture.
    Corvanta::Base::CurrentUICultureScope russian(
        Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(ReadError("<subdomains><subdomain id=\"7\"/></subdomains>"),
              "Файл модели содержит следующий недопустимый идентификатор подмодели: 7");
}

TEST_F(SubdomainTest, ASubModelWithoutTextIsNamedAfterItsId) {
    // An empty text and a missing one are treated alike: the name is made from the id, so id 2
    // gives "Domain 2". A text-id does not serve as a name.
    ASSERT_TRUE(Read("<subdomains><subdomain id=\"1\" text=\"a\"/><subdomain id=\"2\" text=\"\"/>"
                     "<subdomain id=\"3\" text-id=\"ignored\"/></subdomains>"));
    EXPECT_EQ(Texts(subdomains), (Strings{"a", "Domain 2", "Domain 3"}));
}

TEST_F(SubdomainTest, ReadingReplacesWhatWasThereAndAnEmptySectionClears) {
    subdomains.Add(Make("old"));
    // The comment and the unknown element are passed over and do not count as positions, so the
    // sub-model after them still has id 1.
    ASSERT_TRUE(Read("<subdomains><!-- c --><other/><subdomain id=\"1\" text=\"new\"/>"
                     "</subdomains>"));
    EXPECT_EQ(Texts(subdomains), (Strings{"new"}));
    ASSERT_TRUE(Read("<subdomains/>"));
    EXPECT_EQ(subdomains.Count(), 0u);
    subdomains.Add(Make("old"));
    EXPECT_FALSE(Read("<graphs/>"));  // not the section: nothing changes
    EXPECT_EQ(Texts(subdomains), (Strings{"old"}));
}

TEST_F(SubdomainTest, EqualNamesFailWithTheCanonicalText) {
    // The two texts differ, but both have the canonical text Fast_part, and that is what must be
    // unique.
    EXPECT_EQ(ReadError("<subdomains><subdomain id=\"1\" text=\"Fast part\"/>"
                        "<subdomain id=\"2\" text=\"Fast_part\"/></subdomains>"),
              "Repeated subdomain name: Fast_part");
    EXPECT_EQ(Texts(subdomains), (Strings{"Fast part"}));
}

TEST_F(SubdomainTest, TheReaderStaysInsideTheSection) {
    for (const char* section :
         {"<subdomains/>", "<subdomains><subdomain id=\"1\" text=\"a\"><partition/></subdomain>"
                           "</subdomains>"}) {
        auto reader = XmlReader::FromString(std::string("<project>") + section + "<next/></project>");
        reader.ReadStartElement("project");
        ASSERT_TRUE(subdomains.ReadXml(reader));
        // ReadXml must stop on the last node of the section, so that exactly one Read leads to the
        // next element. This holds for the empty element, which has no end tag, as well as for the
        // full one.
        ASSERT_TRUE(reader.Read());
        EXPECT_TRUE(reader.IsStartElement("next")) << section;
    }
}

TEST_F(SubdomainTest, HostileSectionsGiveClearErrors) {
    // Thousands of one name.
    std::string same = "<subdomains>";
    // The ids are all right, from 1 to 3000, so the repeated name is the one thing left to fail,
    // and it does so at the second element.
    for (int i = 1; i <= 3000; ++i)
        same += "<subdomain id=\"" + std::to_string(i) + "\" text=\"Same\"/>";
    same += "</subdomains>";
    EXPECT_EQ(ReadError(same), "Repeated subdomain name: Same");

    // Nesting beyond the reader's limit inside a partition.
    std::string deep = "<subdomains><subdomain id=\"1\" text=\"a\"><partition>";
    // None of these elements is closed. The limit of 1000 levels is passed before the end of the
    // text is reached, so the depth is reported and not the missing end tags.
    for (int i = 0; i < 1200; ++i) deep += "<activation text-id=\"Model_1\">";
    EXPECT_EQ(ReadError(deep), "Invalid input data\r\nThe document is nested deeper than 1000 elements.");

    // Partitions that name unknown names: passed over.
    ASSERT_TRUE(Read("<subdomains><subdomain id=\"1\" text=\"a\"><partition>"
                     "<activation text-id=\"Model_1\"><selection text-id=\"Nowhere\"/>"
                     "<selection text-id=\"Tank\"/></activation></partition></subdomain>"
                     "</subdomains>"));
    // The unknown name before Tank must not end the reading of the activation that holds both.
    EXPECT_TRUE(subdomains.SubdomainAt(0)->Partition().Contains(project.tank.get()).Selected);
}

TEST_F(SubdomainTest, TheProjectBindsOnlyItsOwnInactiveSubModels) {
    auto s = Make("a");
    SubdomainEventArgs e(s, 0);
    int changing = 0, changed = 0;
    auto c1 = s->ProjectChanging([&](void*, const SubdomainEventArgs&) { ++changing; });
    auto c2 = s->ProjectChanged([&](void*, const SubdomainEventArgs&) { ++changed; });
    s->SetProject(project.root.get(), e);
    EXPECT_EQ(s->Project(), project.root.get());
    // Seen through the interface, the sub-model must give the same partition object, not a second
    // one.
    Corvanta::Names::INameDomain& domain = *s;
    EXPECT_EQ(&domain.Partition(), &s->Partition());
    // One event before the change and one after it.
    EXPECT_EQ(changing + changed, 2);

    s->Partition().Select(project.tank.get());
    // A sub-model with a selection is active and cannot leave its project; Deactivate has to come
    // first.
    EXPECT_THROW(s->SetProject(nullptr, e), Corvanta::Base::InvalidOperationException);
    s->Deactivate();
    s->SetProject(nullptr, e);
    EXPECT_EQ(s->Project(), nullptr);

    TestProject another;
    // The sub-model is inactive and unbound by now, so the refusal comes from the root alone: its
    // partition was built over the first project's names.
    EXPECT_THROW(s->SetProject(another.root.get(), e), Corvanta::Base::InvalidOperationException);
}

// The history goes first: the sub-models it holds release their partitions
// over the project's names.
struct LoggedSubdomainTest : ::testing::Test {
    TestProject project;
    ActionLogger logger;
    // Builder and collection get the same logger, so a rename inside a sub-model and a removal
    // from the collection land in one history in the order they happen.
    LoggingSubdomainCollection subdomains{
        std::make_shared<LoggingSubdomainBuilder>(*project.root, logger), logger};
};

TEST_F(LoggedSubdomainTest, RenamesDeactivationsAndClearsAreUndoable) {
    auto s = subdomains.Builder()->CreateSubdomain();
    ASSERT_TRUE(dynamic_cast<LoggingSubdomain*>(s.get()));
    s->SetName(Name::FromText("a"));
    subdomains.Add(s);
    s->Partition().Select(project.tank.get());
    // Drops the entries of the setup, so the indices into the history below start at the rename.
    logger.Clear();

    s->SetName(Name::FromText("b"));
    EXPECT_EQ(History(logger), (Strings{"Rename a to b"}));
    s->Deactivate();
    // The deactivation is a bracket of entries: its title follows the rename at index 1, and
    // "Closing" ends it. One Undo takes back the whole bracket, and the next one reaches the
    // rename.
    EXPECT_EQ(History(logger).at(1), "Deactivating the sub-domain");
    EXPECT_EQ(History(logger).back(), "Closing");
    EXPECT_FALSE(s->Partition().Contains(project.tank.get()).Activated);
    logger.Undo();
    EXPECT_TRUE(s->Partition().Contains(project.tank.get()).Selected);
    logger.Undo();
    EXPECT_EQ(s->GetName().Text(), "a");

    logger.Clear();
    subdomains.Clear();
    // The name is a again because of the second Undo above. The removal stands inside the bracket,
    // so one Undo restores the list.
    EXPECT_EQ(History(logger),
              (Strings{"Clearing the subdomains", "Remove name a at index 0", "Closing"}));
    logger.Undo();
    EXPECT_EQ(Texts(subdomains), (Strings{"a"}));
}

TEST_F(LoggedSubdomainTest, ALoggedReadIsUndoneToWhatWasThere) {
    auto s = subdomains.Builder()->CreateSubdomain();
    s->SetName(Name::FromText("old"));
    subdomains.Add(s);
    logger.Clear();
    auto reader = XmlReader::FromString(
        "<subdomains><subdomain id=\"1\" text=\"x\"/><subdomain id=\"2\" text=\"y\"/></subdomains>");
    ASSERT_TRUE(subdomains.ReadXml(reader));
    const Strings history = History(logger);
    // Guards the fixed indices 0 and 2 below.
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[0], "Clearing the subdomains");
    // The clearing is closed before the new sub-models are added: index 0 opens it, 1 removes old
    // and 2 closes it. The adds are entries of their own, so it takes several undo steps to get
    // back to the old list.
    EXPECT_EQ(history[2], "Closing");
    EXPECT_EQ(history.back(), "Add new name y at index 1");
    while (logger.CanUndo()) logger.Undo();
    EXPECT_EQ(Texts(subdomains), (Strings{"old"}));
}

}  // namespace
