/*
 * Gives tests an action that notes in a journal when it is undone, redone or destroyed after it
 * stopped being alive. A Step keeps a plain pointer to its Journal, so the journal must outlive
 * the steps that use it.
 */
#pragma once
// Small actions that write what happens to them into a journal.
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"

namespace Corvanta::Actions::Testing {

struct Journal {
    std::vector<std::string> log;
    std::vector<std::string> disposed;
};

class Step : public Action {
public:
    Step(Journal& journal, std::string id) : journal_(&journal), id_(std::move(id)) {}
    ~Step() override {
        // A step destroyed while still alive adds no entry.
        if (!IsAlive()) journal_->disposed.push_back(id_);
    }
    void Undo() override {
        // Throws before the base class is called, so neither the action's state nor the journal
        // changes.
        if (failUndo) throw Base::Exception("undo of " + id_ + " failed");
        Action::Undo();
        journal_->log.push_back("undo " + id_);
    }
    void Redo() override {
        if (failRedo) throw Base::Exception("redo of " + id_ + " failed");
        Action::Redo();
        journal_->log.push_back("redo " + id_);
    }
    std::string ToString() const override { return id_; }
    const std::string& Id() const noexcept { return id_; }

    bool failUndo = false;
    bool failRedo = false;

private:
    Journal* journal_;
    std::string id_;
};

inline std::shared_ptr<Step> MakeStep(Journal& j, const std::string& id) {
    return std::make_shared<Step>(j, id);
}

}  // namespace Corvanta::Actions::Testing
