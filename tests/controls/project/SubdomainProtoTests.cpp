/*
 * Checks an editable list of sub-models against the project collection it is bound to. While the
 * list holds no edits it follows the project's changes; after an edit it keeps its own lines, and
 * a project change then marks it out of date. Synchronize writes the edits to the project and
 * leaves the list unmodified again. The tests share a fixture whose history is empty at the start,
 * so the number of undo steps a test needs shows how the changes were grouped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "basis/base/Errors.h"
#include "controls/project/ProjectTestSupport.h"
#include "controls/project/SubdomainProtoCollection.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Actions::ActionLogger;
using Corvanta::Actions::ActionOperator;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Names::Name;
using Corvanta::Names::NamePartition;

namespace {

// A logged project with the sub-models A (which takes Tank), B and C, and
// an editable copy bound to them.
struct ProtoTest : ::testing::Test {
    TestProject project;  // outlives the history, which holds sub-models
    ActionLogger logger;
    LoggingSubdomainCollection subdomains{
        std::make_shared<LoggingSubdomainBuilder>(*project.root, logger), logger};
    SubdomainProtoCollection copy;
    int modifiedChanges = 0;
    // Counts the events, not the edits: the handler runs when the modified state flips, so a run
    // of several edits adds 1 and a later reset adds another.
    Corvanta::Base::Subscription watch =
        copy.ModifiedChanged([this](void*) { ++modifiedChanges; });

    // The history and the counter are cleared last, after the adds and the binding. A test can
    // then take CanUndo() being false to mean that the state A, B, C is reached again.
    void SetUp() override {
        for (const char* text : {"A", "B", "C"}) Add(text);
        subdomains.SubdomainAt(0)->Partition().Select(project.tank.get());
        copy.SetSyncSubdomains(&subdomains);
        logger.Clear();
        modifiedChanges = 0;
    }
    // Adds to the project's collection, not to the copy. The returned pointer lets a test check
    // later that the same object is still in place.
    std::shared_ptr<Subdomain> Add(const std::string& text) {
        auto s = subdomains.Builder()->CreateSubdomain();
        s->SetName(Name::FromText(text));
        subdomains.Add(s);
        return s;
    }
    // Changes the copy's line alone; the project's sub-model keeps its name until Synchronize
    // runs.
    void Rename(int line, const std::string& text) {
        copy.Line(line)->SetName(Name::FromText(text));
    }
    // The apply as the editor runs it: one operation.
    void Apply() {
        // The bracket groups the removals, adds and renames of one Synchronize, so that a single
        // Undo takes them back together.
        ActionOperator::StartOperation(logger, "Updating the sub-models...");
        copy.Synchronize();
        ActionOperator::CompleteOperation(logger, "Updating the sub-models...");
    }
    bool Takes(int index, Corvanta::Names::INamed* name) {
        return subdomains.SubdomainAt(index)->Partition().Contains(name).Selected;
    }
};

TEST_F(ProtoTest, BindingMirrorsTheProjectAndAnUnmodifiedCopyFollowsIt) {
    EXPECT_EQ(Texts(copy), (Strings{"A", "B", "C"}));
    EXPECT_EQ(copy.Line(1)->GetSubdomain(), subdomains.SubdomainAt(1));
    EXPECT_FALSE(copy.Modified());

    subdomains.SubdomainAt(1)->SetName(Name::FromText("B2"));
    // The project goes from A, B2, C to C, A, B2, then D is appended and index 1, now A, is
    // removed, which leaves C, B2, D.
    subdomains.Move(2, 0);
    auto d = Add("D");
    subdomains.RemoveAt(1);
    EXPECT_EQ(Texts(copy), (Strings{"C", "B2", "D"}));
    EXPECT_EQ(copy.Line(2)->GetSubdomain(), d);
    EXPECT_FALSE(copy.Modified());
    // Following the project is no edit, so the event must not have been raised even once.
    EXPECT_EQ(modifiedChanges, 0);

    copy.SetSyncSubdomains(nullptr);
    EXPECT_EQ(copy.Count(), 0u);
    subdomains.RemoveAt(0);  // no longer followed
    EXPECT_EQ(copy.Count(), 0u);
}

TEST_F(ProtoTest, OneApplyRemovesAddsAndRenamesAndIsOneUndo) {
    auto a = subdomains.SubdomainAt(0);
    auto c = subdomains.SubdomainAt(2);
    // The lines go from A, B, C to B, C, then to New, B, C, so index 2 is C when it is renamed.
    copy.RemoveAt(0);
    EXPECT_TRUE(copy.Modified());
    copy.Insert(0, Name::FromText("New"));
    Rename(2, "C renamed");
    // Three edits, one event: only the first of them changed the modified state.
    EXPECT_EQ(modifiedChanges, 1);

    Apply();
    EXPECT_EQ(Texts(subdomains), (Strings{"New", "B", "C renamed"}));
    EXPECT_EQ(subdomains.SubdomainAt(2), c);  // kept, with its new name
    EXPECT_FALSE(a->Partition().Contains(project.root.get()).Activated);  // deactivated first
    // After the apply the inserted line is bound to the sub-model that was created for it.
    EXPECT_EQ(copy.Line(0)->GetSubdomain(), subdomains.SubdomainAt(0));
    EXPECT_FALSE(copy.Modified());

    logger.Undo();
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B", "C"}));
    EXPECT_EQ(subdomains.SubdomainAt(0), a);
    // The selection of Tank was lost when A was deactivated, so the undo has to restore the
    // definition as well as the list entry.
    EXPECT_TRUE(Takes(0, project.tank.get()));
    EXPECT_FALSE(logger.CanUndo());
    // The copy followed the undo.
    EXPECT_EQ(Texts(copy), (Strings{"A", "B", "C"}));
    logger.Redo();
    EXPECT_EQ(Texts(subdomains), (Strings{"New", "B", "C renamed"}));
}

TEST_F(ProtoTest, SubModelsMaySwapNamesAndANewLineMayTakeAFreedName) {
    auto b = subdomains.SubdomainAt(1);
    auto c = subdomains.SubdomainAt(2);
    // X only parks the line while the names change places: A B C, A X C, A X B, A C B, and then Z
    // C B. In the project, C is still the third sub-model's name when the second is to take it, so
    // the apply must cope with names that are taken for the moment.
    Rename(1, "X");
    Rename(2, "B");
    Rename(1, "C");
    Rename(0, "Z");
    copy.Add(Name::FromText("A"));  // A is still the first sub-model's name in the project
    Apply();
    EXPECT_EQ(Texts(subdomains), (Strings{"Z", "C", "B", "A"}));
    // The objects keep their positions; the names moved between them, not the sub-models.
    EXPECT_EQ(subdomains.SubdomainAt(1), b);
    EXPECT_EQ(subdomains.SubdomainAt(2), c);
    logger.Undo();
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B", "C"}));
    EXPECT_EQ(subdomains.SubdomainAt(1), b);
}

TEST_F(ProtoTest, AnApplyWithUndefinedOrRepeatedNamesIsRefusedBeforeAnyChange) {
    // A valid removal is pending beside the bad name. Finding C still in the project afterwards
    // shows that the names are checked before the removal is carried out.
    copy.RemoveAt(2);
    Rename(0, "");
    try {
        Apply();
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The sub-model name must be defined");
    }
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B", "C"}));
    EXPECT_TRUE(copy.Modified());
    // The copy still follows nothing while it holds edits, and can be applied
    // once its names are right.
    Rename(0, "A2");
    copy.Synchronize();
    EXPECT_EQ(Texts(subdomains), (Strings{"A2", "B"}));
}

TEST_F(ProtoTest, AnEditedDefinitionReplacesTheSubModelsOnApply) {
    auto edited = std::make_shared<NamePartition>(project.root.get());
    edited->Select(project.pipe.get());
    // The line holds the new definition until the apply; the project's sub-model B is untouched so
    // far.
    copy.Line(1)->SetNamePartition(edited);
    EXPECT_TRUE(copy.Modified());
    auto fresh = std::make_shared<NamePartition>(project.root.get());
    fresh->Select(project.tank.get());
    copy.Add(Name::FromText("D"))->SetNamePartition(fresh);
    Apply();
    EXPECT_TRUE(Takes(1, project.pipe.get()));
    EXPECT_TRUE(Takes(3, project.tank.get()));
    // A null partition on the line means that no edited definition is waiting.
    EXPECT_EQ(copy.Line(1)->GetNamePartition(), nullptr);
    // The apply disposes the partition it was handed, although the test still holds a pointer to
    // it, so a caller must not go on using it.
    EXPECT_TRUE(edited->IsDisposed());
    logger.Undo();
    EXPECT_FALSE(subdomains.SubdomainAt(1)->Partition().Contains(project.pipe.get()).Activated);
    EXPECT_EQ(subdomains.Count(), 3u);
}

TEST_F(ProtoTest, AProjectChangeWhileModifiedMarksTheCopyOutOfDate) {
    // The edit comes first, because an unmodified copy would simply follow the two project changes
    // below.
    Rename(1, "B2");
    int outOfDate = 0;
    auto s = copy.OutOfDateChanged([&](void*) { ++outOfDate; });
    auto removed = subdomains.SubdomainAt(2);
    auto d = Add("D");               // completes: no error inside the project's events
    subdomains.RemoveAt(2);          // C, which still has a line
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B", "D"}));
    EXPECT_TRUE(copy.IsOutOfDate());
    // The add and the removal both leave the copy behind, but the state flips once and so does the
    // event.
    EXPECT_EQ(outOfDate, 1);
    EXPECT_EQ(Texts(copy), (Strings{"A", "B2", "C"}));  // the user's lines stay
    EXPECT_TRUE(copy.Modified());

    // The apply does what still has a target: C's line has none, and D,
    // which the copy never showed, stays.
    copy.Synchronize();
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B2", "D"}));
    EXPECT_EQ(Texts(copy), (Strings{"A", "B2", "D"}));
    EXPECT_FALSE(copy.IsOutOfDate());
    EXPECT_FALSE(copy.Modified());
}

TEST_F(ProtoTest, ResettingAndRebindingDiscardTheEdits) {
    Rename(0, "Z");
    copy.RemoveAt(1);
    Add("D");
    EXPECT_TRUE(copy.IsOutOfDate());
    copy.ResetUnmodified();
    EXPECT_EQ(Texts(copy), (Strings{"A", "B", "C", "D"}));
    EXPECT_FALSE(copy.Modified());
    EXPECT_FALSE(copy.IsOutOfDate());
    // One event for the first edit and one for the reset; the second edit and the project's add
    // raised none.
    EXPECT_EQ(modifiedChanges, 2);

    Rename(0, "Z");
    copy.SetSyncSubdomains(nullptr);
    EXPECT_FALSE(copy.Modified());
    copy.Add(Name::FromText("unbound"));  // no edit while unbound
    EXPECT_FALSE(copy.Modified());
    // With no collection bound the apply has no target and leaves the project as it was.
    copy.Synchronize();
    EXPECT_EQ(Texts(subdomains), (Strings{"A", "B", "C", "D"}));
}

}  // namespace
