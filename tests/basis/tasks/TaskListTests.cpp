/*
 * Runs a task server, its list and its channel through adds, edits and removals and compares the
 * reports with exact expected sequences. Recorder subscribes to the list and the channel and
 * writes each report as a line in one shared log, so a test checks the order between the two as
 * well as the content. The server tests cover a live channel and a suspended one, while the later
 * tests use a TaskList or a Task alone for ownership, walking, sorting and change events. A
 * Recorder must be built before the actions it is meant to see, because tasks added earlier leave
 * no lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/tasks/TaskServer.h"
#include "tests/support/EnUsCulture.h"

using namespace Corvanta::Tasks;
using Corvanta::Names::Name;
using Corvanta::Names::NamePath;
using Corvanta::Names::NameSource;

namespace {

// Names the source by the last element of the path and keeps the whole path beside it. The path
// must parse and have at least one element: the result is dereferenced unchecked, and Count() - 1
// is used as an index.
TaskSource Source(const std::string& path) {
    auto p = NamePath::FromString(path);
    return std::make_shared<const NameSource>((*p)[p->Count() - 1], p);
}

// Records every report of a task server, in order.
struct Recorder {
    std::vector<std::string> log;
    // Kept for as long as the recorder lives. Being declared after the log, they are destroyed
    // before the log their handlers write to.
    std::vector<Corvanta::Base::Subscription> subs;

    // Joins the texts with commas and no spaces, so tasks A and B give "A,B".
    static std::string Names(const std::vector<std::shared_ptr<Task>>& tasks) {
        std::string s;
        for (const auto& t : tasks) s += (s.empty() ? "" : ",") + t->Text();
        return s;
    }

    // The handlers capture this recorder's address, so it must stay where it was built and not be
    // copied or moved. Declaring it after the server also makes it go first.
    explicit Recorder(TaskServer& server) {
        auto& list = server.GetTaskList();
        auto& ch = server.GetTaskChannel();
        // The sender is a generic parameter because the same handler serves the list's events and
        // the channel's, whose senders differ in type. Capturing the label as a bare pointer is
        // enough, since string literals live for the whole program.
        auto single = [this](const char* what) {
            return [this, what](auto&, const TaskEventArgs& e) {
                log.push_back(std::string(what) + " " + e.GetTask()->Text());
            };
        };
        auto range = [this](const char* what) {
            return [this, what](TaskChannel&, const TaskRangeEventArgs& e) {
                log.push_back(std::string(what) + " " + Names(e.Tasks()));
            };
        };
        subs.push_back(list.TaskAdded(single("list added")));
        subs.push_back(list.TaskRemoved(single("list removed")));
        subs.push_back(list.TaskTextChanged(single("list text")));
        subs.push_back(list.TaskPriorityChanged(single("list priority")));
        subs.push_back(ch.TaskAdded(single("channel added")));
        subs.push_back(ch.TaskRemoved(single("channel removed")));
        subs.push_back(ch.TaskTextChanged(single("channel text")));
        subs.push_back(ch.TaskPriorityChanged(single("channel priority")));
        subs.push_back(ch.TasksAdded(range("TasksAdded")));
        subs.push_back(ch.TasksRemoved(range("TasksRemoved")));
        subs.push_back(ch.TasksUpdated(range("TasksUpdated")));
        subs.push_back(ch.Suspended([this](TaskChannel&) { log.push_back("Suspended"); }));
        subs.push_back(ch.Resumed([this](TaskChannel&) { log.push_back("Resumed"); }));
    }
};

using Log = std::vector<std::string>;

TEST(TaskServer, LiveChannelReportsAfterTheList) {
    TaskServer server;
    Recorder r(server);
    auto a =
        server.GetTaskList().Add(TaskCategory::Error, TaskPriority::High, Source("Model.x"), "A");
    a->SetText("A2");
    server.GetTaskList().Remove(a.get());
    // Each change appears as a pair, the list first and then the channel. The text is read when
    // the report arrives, so the removal shows A2 and not A.
    EXPECT_EQ(r.log, (Log{"list added A", "channel added A", "list text A2", "channel text A2",
                          "list removed A2", "channel removed A2"}));
    EXPECT_EQ(server.GetTaskList().Count(), 0u);
}

// Four tasks cover the four outcomes of a batch: A is added and then changed, and counts as added
// only; B is added and removed, and vanishes; C is changed twice but is listed once; D existed
// before and is removed.
TEST(TaskServer, SuspendedChannelBatchesEachTaskOnce) {
    TaskServer server;
    auto& list = server.GetTaskList();
    auto c = list.Add(TaskCategory::Error, TaskPriority::Normal, nullptr, "C");
    auto d = list.Add(TaskCategory::Error, TaskPriority::Normal, nullptr, "D");
    // Built after C and D are added, so their additions are not in the log.
    Recorder r(server);
    // Suspensions nest: two calls give a single "Suspended" line and need two Resume calls before
    // the channel reports again.
    server.GetTaskChannel().Suspend();
    server.GetTaskChannel().Suspend();
    auto a = list.Add(TaskCategory::Error, TaskPriority::Normal, nullptr, "A");
    auto b = list.Add(TaskCategory::Error, TaskPriority::Normal, nullptr, "B");
    a->SetText("A");  // the same text: nothing at all
    a->SetPriority(TaskPriority::Low);
    list.Remove(b.get());
    c->SetPriority(TaskPriority::High);
    c->SetPriority(TaskPriority::Low);
    list.Remove(d.get());
    // The list goes on reporting at once during the suspension, including both priority changes of
    // C.
    Log listOnly{"Suspended",      "list added A",    "list added B",    "list priority A",
                 "list removed B", "list priority C", "list priority C", "list removed D"};
    EXPECT_EQ(r.log, listOnly);
    server.GetTaskChannel().Resume();  // still suspended once: nothing
    EXPECT_EQ(r.log, listOnly);
    server.GetTaskChannel().Resume();
    // The last Resume announces itself first and then hands over the batches as removed, updated
    // and added.
    Log expected = listOnly;
    expected.insert(expected.end(),
                    {"Resumed", "TasksRemoved D", "TasksUpdated C", "TasksAdded A"});
    EXPECT_EQ(r.log, expected);

    // With nothing pending, no empty ranges are raised. This also shows that the earlier batch was
    // not kept for a second delivery.
    r.log.clear();
    server.GetTaskChannel().Suspend();
    server.GetTaskChannel().Resume();
    EXPECT_EQ(r.log, (Log{"Suspended", "Resumed"}));
}

TEST(TaskServer, ChangedThenRemovedIsReportedAsRemovedOnly) {
    TaskServer server;
    auto& list = server.GetTaskList();
    auto c = list.Add(TaskCategory::Warning, TaskPriority::Normal, nullptr, "C");
    Recorder r(server);
    server.GetTaskChannel().Suspend();
    c->SetText("C2");
    list.Remove(c.get());
    c.reset();  // the pending report keeps the task alive
    // Drops the lines of the suspension and the list's own reports, leaving just what Resume
    // brings.
    r.log.clear();
    server.GetTaskChannel().Resume();
    EXPECT_EQ(r.log, (Log{"Resumed", "TasksRemoved C2"}));
}

TEST(TaskServer, ResumeWithoutSuspendIsRefused) {
    TaskServer server;
    EXPECT_THROW(server.GetTaskChannel().Resume(), Corvanta::Base::InvalidOperationException);
}

// Remove ignores another list's task, null, a task already removed and a task built outside any
// list, without throwing. One of the calls is a real removal, so the counter ends at 1.
TEST(TaskList, RemoveActsOnlyOnItsOwnTasks) {
    TaskList first, second;
    auto t = first.Add(TaskCategory::Error, TaskPriority::High, nullptr, "T");
    int removed = 0, changed = 0;
    auto s1 = first.TaskRemoved([&](TaskCollection&, const TaskEventArgs&) { ++removed; });
    auto s2 = first.TaskTextChanged([&](TaskCollection&, const TaskEventArgs&) { ++changed; });
    second.Remove(t.get());  // not the second list's task
    EXPECT_EQ(first.Count(), 1u);
    t->SetText("T2");
    EXPECT_EQ(changed, 1);  // still reports to its own list
    first.Remove(nullptr);
    first.Remove(t.get());
    first.Remove(t.get());  // removed already
    EXPECT_EQ(removed, 1);
    t->SetText("T3");
    EXPECT_EQ(changed, 1);  // a removed task no longer reaches the list
    Task plain(TaskCategory::Error, TaskPriority::High, nullptr, "plain");
    first.Remove(&plain);  // not made by a list
}

TEST(TaskList, ChangingTheListWhileWalkingIsCaught) {
    TaskList list;
    auto a = list.Add(TaskCategory::Error, TaskPriority::High, nullptr, "a");
    auto b = list.Add(TaskCategory::Error, TaskPriority::High, nullptr, "b");
    std::vector<std::string> seen;
    list.ForEach([&](Task& t) { seen.push_back(t.Text()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    try {
        // The callback removes b while the walk stands at a. The walk notices that the list's
        // version has moved and throws.
        list.ForEach([&](Task&) { list.Remove(b.get()); });
        FAIL();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "version == list.Version");
    }
    // Only the walk is broken off. The removal itself stands, which leaves one of the two tasks.
    EXPECT_EQ(list.CopyTo().size(), 1u);
}

TEST(Task, OrderAndTextForm) {
    Task warning(TaskCategory::Warning, TaskPriority::Highest, nullptr, "w");
    Task error(TaskCategory::Error, TaskPriority::Lowest, nullptr, "e");
    // Category outweighs priority: a warning of the highest priority still sorts after an error of
    // the lowest.
    EXPECT_GT(warning.CompareTo(&error), 0);
    EXPECT_LT(error.CompareTo(&warning), 0);
    EXPECT_EQ(error.CompareTo(nullptr), 1);

    TaskList list;
    std::vector<std::shared_ptr<Task>> tasks{
        list.Add(TaskCategory::Warning, TaskPriority::Normal, Source("Model.a"), "Inconsistent"),
        list.Add(TaskCategory::Error, TaskPriority::Normal, Source("Model.b"), "Unresolved"),
        list.Add(TaskCategory::Error, TaskPriority::High, Source("Model.c"), "Undefined"),
        list.Add(TaskCategory::Error, TaskPriority::High, Source("Model.b"), "Undefined"),
        list.Add(TaskCategory::Error, TaskPriority::High, nullptr, "Disconnected"),
        list.Add(TaskCategory::Error, TaskPriority::High, Source("Model.b"), "Disconnected"),
    };
    // No two of the six tasks agree in category, priority, text and source together, so it does
    // not matter that std::sort is not stable.
    std::sort(tasks.begin(), tasks.end(),
              [](const auto& x, const auto& y) { return x->CompareTo(y.get()) < 0; });
    std::vector<std::string> order;
    for (const auto& t : tasks) order.push_back(t->ToString());
    // Errors of high priority come first, then the normal error, then the warning. Among the high
    // errors the text and the source path both rise, and a missing source comes before a present
    // one.
    EXPECT_EQ(order, (std::vector<std::string>{"Disconnected ()", "Disconnected (Model.b)",
                                               "Undefined (Model.b)", "Undefined (Model.c)",
                                               "Unresolved (Model.b)", "Inconsistent (Model.a)"}));

    Task undefined(TaskCategory::Error, TaskPriority::High, Source("Model.x"), "Undefined");
    EXPECT_EQ(undefined.ToString(), "Undefined (Model.x)");
    EXPECT_EQ(Task(TaskCategory::Error, TaskPriority::High, nullptr, "Undefined").ToString(),
              "Undefined ()");
}

TEST(Task, SettersRaiseOnlyForChanges) {
    auto source = Source("Model.x");
    Task t(TaskCategory::Error, TaskPriority::High, source, "Undefined", 42);
    int text = 0, priority = 0, src = 0;
    auto s1 = t.TextChanged([&](Task&) { ++text; });
    auto s2 = t.PriorityChanged([&](Task&) { ++priority; });
    auto s3 = t.SourceChanged([&](Task&) { ++src; });
    t.SetText("Undefined");
    t.SetPriority(TaskPriority::High);
    // The very same shared source is passed back, so this counts as no change.
    t.SetSource(source);
    // The counters only go up, so a sum of zero means that none of the three events was raised.
    EXPECT_EQ(text + priority + src, 0);
    t.SetText("Unresolved");
    t.SetPriority(TaskPriority::Normal);
    t.SetSource(nullptr);
    EXPECT_EQ(text, 1);
    EXPECT_EQ(priority, 1);
    EXPECT_EQ(src, 1);
    EXPECT_EQ(t.Text(), "Unresolved");
    // The cast must name the stored type exactly: 42 was passed as an int, and any other type
    // would throw.
    EXPECT_EQ(std::any_cast<int>(t.Data()), 42);
    EXPECT_EQ(t.Category(), TaskCategory::Error);
}

}  // namespace
