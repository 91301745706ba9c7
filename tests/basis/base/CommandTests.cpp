#include <gtest/gtest.h>

#include <vector>

#include "basis/base/Command.h"

using namespace Corvanta::Base;

namespace {

// A command whose answer comes from a state of its own, as the file and
// simulation commands compute theirs.
class CountdownCommand final : public ICommand {
public:
    explicit CountdownCommand(int left) : left_(left) {}
    bool CanExecute() const override { return left_ > 0; }
    int Left() const { return left_; }

protected:
    void ExecuteCore() override {
        if (--left_ == 0) RaiseCanExecuteChanged();
    }

private:
    int left_;
};

// What a toolkit action bound to the command would show.
struct Binding {
    explicit Binding(ICommand& command)
        : command(command),
          enabled{command.CanExecute()},
          subscription(command.CanExecuteChanged().Subscribe(
              [this] { enabled.push_back(this->command.CanExecute()); })) {}
    ICommand& command;
    std::vector<bool> enabled;
    Subscription subscription;
};

}  // namespace

TEST(Command, ExecuteDoesNothingWhileItCannotExecute) {
    int runs = 0;
    DelegateCommand command([&] { ++runs; }, false);
    command.Execute();
    EXPECT_EQ(runs, 0);
    command.SetEnabled(true);
    command.Execute();
    command.Execute();
    EXPECT_EQ(runs, 2);

    CountdownCommand countdown(1);
    ICommand& asInterface = countdown;
    asInterface.Execute();
    asInterface.Execute();
    EXPECT_EQ(countdown.Left(), 0);

    DelegateCommand empty(nullptr);
    EXPECT_FALSE(empty.CanExecute());
    empty.Execute();
}

TEST(Command, BindingSeesEveryChangeOfCanExecute) {
    DelegateCommand command([] {});
    Binding binding(command);
    for (bool enabled : {false, false, true, false, true, true}) command.SetEnabled(enabled);
    // Only real changes are raised, and each of them is seen.
    EXPECT_EQ(binding.enabled, (std::vector<bool>{true, false, true, false, true}));

    CountdownCommand countdown(2);
    Binding follows(countdown);
    countdown.Execute();
    countdown.Execute();
    EXPECT_EQ(follows.enabled, (std::vector<bool>{true, false}));

    // A binding that is gone hears nothing more.
    binding.subscription.Dispose();
    command.SetEnabled(false);
    EXPECT_EQ(binding.enabled.size(), 5u);
}
