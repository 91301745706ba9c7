/*
 * Checks the actions that put a document page's state back around a change: a Start restores when
 * undone, a Complete when redone, and a DocumentPageSelection both times. RecordedState writes its
 * name to a log owned by the test, so the log's content and order show which action restored and
 * when. The merging test gives the states page numbers, which decide whether one state accepts
 * another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"
#include "controls/shell/DocumentPageAction.h"

namespace Corvanta::Shell {
namespace {

// A state that records its restores; it accepts states of the same page.
class RecordedState : public DocumentPageState {
public:
    // The log is held by reference and shared by a test's states, so it has to be declared before
    // them and outlive them.
    RecordedState(std::string name, std::vector<std::string>& log, int page = 0)
        : name_(std::move(name)), log_(log), page_(page) {}
    void Restore() override { log_.push_back(name_); }
    // The cast gives null for another kind of state, which is then refused. A state of page 1
    // takes another of page 1 but not one of page 2.
    bool CanInclude(const DocumentPageState& other) const override {
        auto* o = dynamic_cast<const RecordedState*>(&other);
        return o != nullptr && o->page_ == page_;
    }
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
    int page_;
};

using Start = DocumentPageAction::Start;
using Complete = DocumentPageAction::Complete;

TEST(DocumentPageAction, TextsAndBrackets) {
    std::vector<std::string> log;
    auto state = std::make_shared<RecordedState>("tab 2", log);
    Start start(state);
    Complete complete(state);
    DocumentPageSelection selection(state);
    EXPECT_EQ(start.ToString(), "Start record: tab 2");
    EXPECT_EQ(complete.ToString(), "Complete record: tab 2");
    EXPECT_EQ(selection.ToString(), "Selection: tab 2");

    EXPECT_TRUE(start.IsPrepend());
    EXPECT_FALSE(start.IsAppend());  // no record
    EXPECT_TRUE(complete.IsAppend());
    EXPECT_FALSE(complete.IsPrepend());
    EXPECT_TRUE(selection.IsPrepend());
    EXPECT_FALSE(selection.IsAppend());

    // The record can turn the side round: with these records the Start appends and the Complete
    // prepends, the reverse of the bare ones above.
    Start appending(state, std::make_shared<Actions::OpenAction>("Moving", true));
    Complete prepending(state, std::make_shared<Actions::CloseAction>(true));
    EXPECT_TRUE(appending.IsAppend());
    EXPECT_TRUE(prepending.IsPrepend());
}

TEST(DocumentPageAction, StartRestoresOnUndoAndCompleteOnRedo) {
    std::vector<std::string> log;
    Start start(std::make_shared<RecordedState>("before", log));
    Complete complete(std::make_shared<RecordedState>("after", log));
    // New actions count as done, so Undo comes first, in reverse order. Undoing the Complete logs
    // nothing, which leaves "before" as the single entry.
    complete.Undo();
    start.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    start.Redo();
    complete.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_THROW(start.Redo(), Base::InvalidOperationException);  // already done

    DocumentPageSelection selection(std::make_shared<RecordedState>("line 4", log));
    selection.Undo();
    selection.Redo();
    // Two entries from the brackets, plus one for the selection's Undo and one for its Redo.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "line 4");
}

TEST(DocumentPageAction, MergingRules) {
    std::vector<std::string> log;
    auto here = std::make_shared<RecordedState>("here", log, 1);
    auto there = std::make_shared<RecordedState>("there", log, 2);
    auto open = std::make_shared<Actions::OpenAction>("Edit");
    Start start(here, open);
    Complete complete(here, std::make_shared<Actions::CloseAction>());
    // A separate record with the same text, so the merge accepted below does not depend on sharing
    // one record object.
    Start sameStart(here, std::make_shared<Actions::OpenAction>("Edit"));
    Start otherStart(there);
    DocumentPageSelection selection(here);

    EXPECT_TRUE(start.CanInclude(sameStart));
    EXPECT_TRUE(start.CanInclude(complete));
    EXPECT_FALSE(start.CanInclude(otherStart));  // the state refuses
    EXPECT_FALSE(start.CanInclude(selection));
    // A Complete takes a Start only when its record takes the Start's record.
    EXPECT_FALSE(complete.CanInclude(sameStart));  // a close bracket includes nothing
    // Without a record of its own a Complete refuses this Start as well.
    EXPECT_FALSE(Complete(here).CanInclude(sameStart));
    EXPECT_FALSE(complete.CanInclude(Complete(here)));
    EXPECT_FALSE(selection.CanInclude(start));

    start.Include(sameStart);
    complete.Include(start);
    EXPECT_TRUE(start.IsEmpty());
    EXPECT_TRUE(complete.IsEmpty());
    EXPECT_FALSE(selection.IsEmpty());
}

}  // namespace
}  // namespace Corvanta::Shell
