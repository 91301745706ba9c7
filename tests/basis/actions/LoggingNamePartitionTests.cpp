/*
 * Drives a logged name partition through selection, tree edits, replicas and failures, and checks
 * that Undo and Redo bring back both its states and its events. The fixture's lists and partition
 * share one logger, so a tree change and the partition's reaction to it land in the same history.
 * PartitionLog turns events into text, States takes snapshots to compare, and Texts reads back the
 * logged actions. The tree is built with logging suspended, so a test starts from an empty
 * history. Several tests also destroy names between logging and replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/actions/LoggingNameList.h"
#include "basis/actions/LoggingNamePartition.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePartitionReader.h"
#include "basis/names/PartitionLog.h"
#include "basis/names/ProtoNamePartition.h"
#include "basis/names/TestTree.h"
#include "basis/xml/XmlReader.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Actions::ActionLogger;
using Corvanta::Actions::CloseAction;
using Corvanta::Actions::OpenAction;
using Strings = std::vector<std::string>;

namespace {

// A name space whose subnames are a logged list; its items learn where
// they are from the list itself, so undo and redo move them too.
class LoggedNode : public TreeItem, public INameSpace {
public:
    LoggedNode(ActionLogger& logger, const std::string& text) : TreeItem(text), list_(logger) {
        added_ = list_.NameAdded([this](void*, const IndexedNameEventArgs& e) {
            // The cast gives null for a named object that is not a TreeItem, and such an item is
            // passed over.
            if (auto* t = dynamic_cast<TreeItem*>(e.Named())) t->SetParent(this);
        });
        removed_ = list_.NameRemoved([this](void*, const IndexedNameEventArgs& e) {
            if (auto* t = dynamic_cast<TreeItem*>(e.Named())) t->SetParent(nullptr);
        });
    }
    INameCollection* Subnames() override { return &list_; }
    LoggingNameList& List() { return list_; }

private:
    LoggingNameList list_;
    // Declared after list_, so the subscriptions are destroyed before the list they listen to.
    // Their handlers capture this, which means a node must not be copied or moved while they are
    // active.
    Corvanta::Base::Subscription added_, removed_;
};

// Keeps the logger's order, oldest action first, which is why tests can look at front() for the
// action that opened an operation.
Strings Texts(const ActionLogger& logger) {
    Strings out;
    for (const auto& a : logger.Actions()) out.push_back(a->ToString());
    return out;
}

// Inverts EventText by trying each event value in turn. Text that matches no event comes back as
// Including.
PartitionEvent Parse(const std::string& t) {
    for (int i = 0; i < PartitionStateEventCount; ++i)
        if (t == EventText(static_cast<PartitionEvent>(i))) return static_cast<PartitionEvent>(i);
    return PartitionEvent::Including;
}

// The events that undo should raise for a logged sequence: in reverse, each
// mirrored.
Strings Mirrored(const Strings& log) {
    Strings out;
    // Walking backwards matters because mirroring also swaps the before and after events.
    // {"NameSelecting R", "NameSelected R"} is read from its end and gives {"NameDeselecting R",
    // "NameDeselected R"}, so the "ing" event still comes first.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        const std::string& s = *it;
        // Splits "SubnameSelected x" into the head "SubnameSelected" and the rest " x". The rest
        // keeps its leading space and is appended unchanged, so names and ranges pass through as
        // they are.
        std::size_t space = s.find(' ');
        std::string head = s.substr(0, space);
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        // Whatever remains after the scope is the event text that Parse looks up.
        std::string scope = head.rfind("Subrange", 0) == 0  ? "Subrange"
                            : head.rfind("Subname", 0) == 0 ? "Subname"
                                                            : "Name";
        PartitionEvent e = Parse(head.substr(scope.size()));
        out.push_back(scope + EventText(LoggingNamePartition::Mirror(e)) + s.substr(space));
    }
    return out;
}

// R holds A and B; A holds x, y and z.
struct LoggingPartitionTest : ::testing::Test {
    // Comes first because the nodes and the partition below are constructed with a reference to
    // it; it is also destroyed last.
    ActionLogger logger;
    std::shared_ptr<LoggedNode> r = std::make_shared<LoggedNode>(logger, "R");
    std::shared_ptr<LoggedNode> a = std::make_shared<LoggedNode>(logger, "A");
    std::shared_ptr<LoggedNode> b = std::make_shared<LoggedNode>(logger, "B");
    std::shared_ptr<TreeItem> x = Leaf("x");
    std::shared_ptr<TreeItem> y = Leaf("y");
    std::shared_ptr<TreeItem> z = Leaf("z");
    // Takes a plain pointer to R and is created while R is still empty, so the partition sees the
    // nodes arrive during SetUp. Being the last member, it is destroyed before the tree.
    LoggingNamePartition partition{logger, r.get()};

    void SetUp() override {
        logger.SuspendLogging();
        r->List().Add(a);
        r->List().Add(b);
        a->List().Add(x);
        a->List().Add(y);
        a->List().Add(z);
        logger.ResumeLogging();
    }
    // The results stand in the fixed order R, A, B, x, y, z, so two snapshots can be compared as
    // whole vectors. Tests that reset one of these pointers query the surviving names themselves
    // instead.
    std::vector<NamePartitionResult> States(const NamePartition& p) const {
        std::vector<NamePartitionResult> out;
        for (INamed* n : std::vector<INamed*>{r.get(), a.get(), b.get(), x.get(), y.get(), z.get()})
            out.push_back(p.Contains(n));
        return out;
    }
};

TEST_F(LoggingPartitionTest, UndoReplaysTheMirroredEventsAndRedoTheSame) {
    auto before = States(partition);
    PartitionLog log(partition, false);
    partition.Select(a.get());
    // A copy is needed because the log is cleared before Undo and the same events are expected
    // again from Redo.
    const Strings done = log.log;
    auto after = States(partition);
    log.Clear();
    // One Undo takes back everything Select(a) did, including the effects on R and on x, y and z,
    // because the selection was logged as one group.
    logger.Undo();
    EXPECT_EQ(log.log, Mirrored(done));
    EXPECT_EQ(States(partition), before);
    log.Clear();
    logger.Redo();
    EXPECT_EQ(log.log, done);
    EXPECT_EQ(States(partition), after);

    // Selecting a root whose subnames are all selected is the root's own step.
    partition.Select(b.get());
    // Drops the events of selecting B, so the log that follows holds the step on R alone.
    log.Clear();
    partition.Select(r.get());
    EXPECT_EQ(log.log, (Strings{"NameSelecting R", "NameSelected R"}));
    log.Clear();
    logger.Undo();
    EXPECT_EQ(log.log, (Strings{"NameDeselecting R", "NameDeselected R"}));
    log.Clear();
    logger.Redo();
    EXPECT_EQ(log.log, (Strings{"NameSelecting R", "NameSelected R"}));
}

TEST_F(LoggingPartitionTest, ActionsTellWhatTheyDid) {
    // A root without subnames gives the shortest possible group: an opening action, a before and
    // after pair for activating, the same pair for selecting, and the closing action.
    auto single = Leaf("x");
    LoggingNamePartition leaf(logger, single.get());
    leaf.Select(single.get());
    Strings texts = Texts(logger);
    EXPECT_EQ(texts, (Strings{"Select a name for the partition", "Activating partition name x",
                              "Activated partition name x", "Selecting partition name x",
                              "Selected partition name x", "Closing"}));
    // Empties the history so that the searches below cannot match an action of the leaf's
    // partition.
    logger.Clear();
    partition.Select(a.get());
    partition.Unselect(a.get());
    texts = Texts(logger);
    // The 3 stands for x, y and z, which are taken back as one range rather than name by name.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Deselected the partition subrange (3)"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Selected partition subname A"), texts.end());

    logger.Clear();
    auto reader = Corvanta::Xml::XmlReader::FromString("<partition/>");
    // The test stops here if nothing was read, since front() below needs at least one action.
    ASSERT_TRUE(NamePartitionReader::ReadXml(reader, partition));
    EXPECT_EQ(Texts(logger).front(), "Reading the name partition");
}

// Two paths must leave the history empty: a real selection made while logging is suspended, and
// replica pairs with no change between start and completion made while logging is on.
TEST_F(LoggingPartitionTest, NothingIsLoggedWhileLoggingIsSuspended) {
    logger.SuspendLogging();
    partition.Select(a.get());
    logger.ResumeLogging();
    EXPECT_TRUE(logger.Actions().empty());
    // An empty replica leaves nothing behind.
    partition.StartReplica();
    partition.CompleteReplica();
    partition.StartSemiReplica();
    partition.CompleteSemiReplica();
    EXPECT_TRUE(logger.Actions().empty());
}

TEST_F(LoggingPartitionTest, AdditionToASelectedSpaceIsUndoneWithTheAddition) {
    partition.Select(a.get());
    auto w = std::make_shared<LoggedNode>(logger, "w");
    auto inner = Leaf("inner");
    // Filling w is kept out of the history, so the addition of w to A is the first tree change
    // that gets logged.
    logger.SuspendLogging();
    w->List().Add(inner);
    logger.ResumeLogging();
    // The group is opened by hand so that the list's addition and the partition's reaction to it
    // fall between Open and Close. A single Undo then reverts both.
    logger.Log(std::make_shared<OpenAction>("Add w"));
    a->List().Add(w);
    logger.Log(std::make_shared<CloseAction>());
    // A was selected with all its subnames, so a name added to it is selected as well, and the
    // selection reaches down to w's own subname.
    EXPECT_TRUE(partition.Contains(w.get()).Selected);
    EXPECT_TRUE(partition.Contains(inner.get()).Selected);
    Strings texts = Texts(logger);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Add a subname to the partition (append)"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Starting a replica"), texts.end());

    int started = 0, completed = 0;
    // Subscribed after the addition, so the counters see only what Undo and Redo raise. The
    // returned subscriptions are held in locals to stay active until the test ends.
    auto s1 = partition.ReplicaStarted([&](void*) { ++started; });
    auto s2 = partition.ReplicaCompleted([&](void*) { ++completed; });
    logger.Undo();
    EXPECT_EQ(a->List().Count(), 3u);
    EXPECT_FALSE(partition.Contains(w.get()).Activated);
    EXPECT_FALSE(partition.Contains(inner.get()).Activated);
    EXPECT_TRUE(partition.Contains(a.get()).Selected);
    // Back to x, y and z. After Redo the count is 4, not 5, because inner is counted under w and
    // not under A.
    EXPECT_EQ(partition.GetAgent(a.get())->AsSpace()->SelectedCount(), 3);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    logger.Redo();
    EXPECT_TRUE(partition.Contains(inner.get()).Selected);
    EXPECT_TRUE(partition.Contains(inner.get()).Included);
    EXPECT_EQ(partition.GetAgent(a.get())->AsSpace()->SelectedCount(), 4);
}

TEST_F(LoggingPartitionTest, SemiReplicaIsReplayedByRedoOnly) {
    partition.Select(x.get());
    partition.Select(y.get());
    // Selecting x and y was logged before this group, so undoing the group brings x back with the
    // selection it had and leaves y alone.
    logger.Log(std::make_shared<OpenAction>("Remove x"));
    a->List().Remove(x.get());
    logger.Log(std::make_shared<CloseAction>());
    EXPECT_FALSE(partition.Contains(x.get()).Activated);
    EXPECT_TRUE(partition.Contains(y.get()).Selected);

    int started = 0, completed = 0;
    auto s1 = partition.ReplicaStarted([&](void*) { ++started; });
    auto s2 = partition.ReplicaCompleted([&](void*) { ++completed; });
    logger.Undo();
    // Both counters are still zero after Undo, so the counts of 1 further down can come only from
    // Redo.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(partition.Contains(x.get()).Selected);
    EXPECT_TRUE(partition.Contains(x.get()).Included);
    logger.Redo();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(partition.Contains(x.get()).Activated);
}

TEST_F(LoggingPartitionTest, RemovingTheLastBranchReleasesTheAncestors) {
    // x is the only activated name in the tree, so its removal leaves A without an activated
    // subname, and then R without one too.
    partition.Select(x.get());
    logger.Log(std::make_shared<OpenAction>("Remove x"));
    a->List().Remove(x.get());
    logger.Log(std::make_shared<CloseAction>());
    EXPECT_FALSE(partition.Contains(a.get()).Activated);
    EXPECT_FALSE(partition.Contains(r.get()).Activated);
    logger.Undo();
    EXPECT_TRUE(partition.Contains(x.get()).Selected);
    EXPECT_TRUE(partition.Contains(r.get()).Included);
    // Exactly one again: x is restored, while y and z were never activated.
    EXPECT_EQ(partition.GetAgent(a.get())->ActivatedCount(), 1);
}

TEST_F(LoggingPartitionTest, FailedOperationClosesItsGroupAndTakesItBack) {
    // An earlier selection gives the rollback something to preserve: the failed operation must
    // return to this state and this number of actions, not to an empty partition.
    partition.Select(b.get());
    auto before = States(partition);
    const std::size_t actions = logger.Actions().size();
    bool fail = true;
    // The listener reads fail by reference, so it can be switched off later without ending the
    // subscription.
    auto s = partition.SubnameSelected([&](void*, const SubnameEventArgs&) {
        if (fail) throw Corvanta::Base::Exception("listener failed");
    });
    EXPECT_THROW(partition.Select(x.get()), Corvanta::Base::Exception);
    // A depth of 0 shows that the group was closed although the exception passed through it, and
    // the unchanged action count shows that its steps were removed as well.
    EXPECT_EQ(logger.OpenDepth(), 0);
    EXPECT_EQ(logger.Actions().size(), actions);
    EXPECT_EQ(States(partition), before);

    // Malformed input is refused before anything is opened or changed.
    fail = false;
    // Neither element is closed, so the reader meets the end of the text inside the selection.
    auto reader = Corvanta::Xml::XmlReader::FromString("<partition><selection text-id=\"R\">");
    EXPECT_THROW(NamePartitionReader::ReadXml(reader, partition), Corvanta::Base::XmlException);
    EXPECT_EQ(logger.OpenDepth(), 0);
    EXPECT_EQ(logger.Actions().size(), actions);
    EXPECT_EQ(States(partition), before);
}

TEST_F(LoggingPartitionTest, FailedFollowUpClosesItsAppendedGroup) {
    partition.Select(a.get());
    // Throws for w only, which makes the partition fail in its reaction to the list's addition and
    // not in an operation the test started on the partition itself.
    auto s = partition.SubnameSelected([&](void*, const SubnameEventArgs& e) {
        if (e.Named()->GetName().Text() == "w") throw Corvanta::Base::Exception("listener failed");
    });
    logger.Log(std::make_shared<OpenAction>("Add w"));
    // Taken after the user's group is opened, so it includes that group; the comparison below then
    // detects any group the follow-up might leave open.
    const int depth = logger.OpenDepth();
    auto w = Leaf("w");
    EXPECT_THROW(a->List().Add(w), Corvanta::Base::Exception);
    // Only the user's own group is still open; the follow-up was taken back.
    EXPECT_EQ(logger.OpenDepth(), depth);
    EXPECT_FALSE(partition.Contains(w.get()).Activated);
    // No replica may stay open after the failure, and A's count is still the three names selected
    // before.
    EXPECT_EQ(partition.ReplicaCount(), 0);
    EXPECT_EQ(partition.GetAgent(a.get())->AsSpace()->SelectedCount(), 3);
    // The user's group survives the exception and has to be closed by whoever opened it.
    logger.Log(std::make_shared<CloseAction>());
}

TEST_F(LoggingPartitionTest, UntouchedCopyFollowsUndoAndStaysUnmodified) {
    ProtoNamePartition proto(r.get());
    // From here the copy takes over changes of the partition as long as it has no edits of its
    // own.
    proto.SetSyncNamePartition(&partition);
    int modified = 0;
    auto s = proto.ModifiedChanged([&](void*) { ++modified; });
    partition.Select(x.get());
    EXPECT_TRUE(proto.Contains(x.get()).Selected);
    PartitionLog log(proto, false);
    logger.Undo();
    EXPECT_FALSE(proto.Contains(x.get()).Activated);
    EXPECT_FALSE(log.log.empty());
    EXPECT_EQ(log.log.front(), "SubnameDeselecting x");
    // Following the source, both on Select and on Undo, does not count as an edit, so Modified
    // stays false and its event is not raised.
    EXPECT_FALSE(proto.Modified());
    EXPECT_EQ(modified, 0);

    // Applying an edited copy goes through the source, which logs it.
    proto.Select(z.get());
    EXPECT_EQ(modified, 1);
    // Writes the edit to the source partition, where it is logged as one group that a single Undo
    // reverts in both partitions.
    proto.Synchronize();
    EXPECT_TRUE(partition.Contains(z.get()).Selected);
    // The copy is the oldest action left, because logging after an Undo drops the undone selection
    // of x from the history.
    EXPECT_EQ(Texts(logger).front().rfind("Copy a partition to another one", 0), 0u);
    logger.Undo();
    EXPECT_FALSE(partition.Contains(z.get()).Activated);
    EXPECT_FALSE(proto.Contains(z.get()).Activated);
}

// A name that left the tree unlogged and was destroyed has no state left to
// bring back: the steps logged for it do nothing, the others still replay.
TEST_F(LoggingPartitionTest, StepsOfADestroyedNameDoNothing) {
    partition.Select(x.get());
    partition.Select(y.get());
    logger.SuspendLogging();
    a->List().Remove(x.get());
    logger.ResumeLogging();
    // A count of 1 proves that neither the list, the partition nor the logged actions share
    // ownership of x, so reset() really destroys it.
    ASSERT_EQ(x.use_count(), 1);
    x.reset();
    Strings texts = Texts(logger);
    // The text ends after the space because an action asks its name for the text when it is read,
    // and this name is gone.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Selected partition subname "), texts.end());

    // The first Undo reverts y's selection, the second reaches the steps logged for x. A and R
    // must still end up with the default result, with nothing left over from x.
    logger.Undo();
    logger.Undo();
    for (INamed* n : std::vector<INamed*>{r.get(), a.get(), y.get()})
        EXPECT_EQ(partition.Contains(n), NamePartitionResult{});
    logger.Redo();
    logger.Redo();
    EXPECT_TRUE(partition.Contains(y.get()).Selected);
    EXPECT_TRUE(partition.Contains(r.get()).Included);
    // Only y counts; redoing x's group must not leave an activation behind in A.
    EXPECT_EQ(partition.GetAgent(a.get())->ActivatedCount(), 1);
}

TEST_F(LoggingPartitionTest, RangeStepsReplayOnlyTheNamesStillThere) {
    partition.Select(a.get());
    logger.SuspendLogging();
    // Selecting A logged x, y and z as one range. Taking x away unlogged means that the range of
    // three has to be replayed with two names.
    a->List().Remove(x.get());
    logger.ResumeLogging();
    ASSERT_EQ(x.use_count(), 1);
    x.reset();
    PartitionLog log(partition, false);
    logger.Undo();
    EXPECT_NE(std::find(log.log.begin(), log.log.end(), "SubrangeDeselecting [y,z]"),
              log.log.end());
    for (INamed* n : std::vector<INamed*>{r.get(), a.get(), y.get(), z.get()})
        EXPECT_EQ(partition.Contains(n), NamePartitionResult{});
    logger.Redo();
    EXPECT_TRUE(partition.Contains(a.get()).Selected);
    EXPECT_TRUE(partition.Contains(z.get()).Included);
    // Two instead of three, since A now holds only y and z.
    EXPECT_EQ(partition.GetAgent(a.get())->AsSpace()->SelectedCount(), 2);
}

TEST_F(LoggingPartitionTest, StepsUnderADestroyedNameSpaceDoNothing) {
    partition.Select(b.get());
    partition.Select(x.get());
    logger.SuspendLogging();
    // Unlogged, so the history still contains the steps for x under A while A is no longer in the
    // tree.
    r->List().Remove(a.get());
    logger.ResumeLogging();
    ASSERT_EQ(a.use_count(), 1);
    a.reset();
    // A's list held the other reference to x, so x is destroyed only here, after A.
    x.reset();
    auto before = partition.Contains(b.get());
    PartitionLog log(partition, false);
    // Reaches the group for x, the latest one. The older group for B is not touched, so B keeps
    // its state and R stays activated through it.
    logger.Undo();
    logger.Redo();
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(partition.Contains(b.get()), before);
    EXPECT_TRUE(partition.Contains(r.get()).Activated);
}

}  // namespace
