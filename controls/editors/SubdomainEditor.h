#pragma once
// The sub-model editor: the project's sub-models as a list that the user
// extends, trims, reorders and renames, and the definition of the selected
// one as a check-box tree of the model's names.  It works on an editable
// copy of the project's sub-models and on one working copy of the shown
// definition; OK and Apply bring both into the project as one undoable
// operation, Cancel throws them away.
//
// The editor is bound while it has a project window with a project and is
// active; unbound it shows an empty list and a disabled definition.  Its
// own updates of the controls run with its suspension counter raised (a
// Suspension scope), and the controls' notifications that arrive meanwhile
// are not taken for the user's edits.
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/names/Name.h"
#include "basis/names/ProtoNamePartition.h"
#include "controls/editors/NameListEditor.h"
#include "controls/editors/NamePartitionEditor.h"
#include "controls/project/SubdomainProtoCollection.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Corvanta::Projects {
class LoggingProject;
}

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::Editors {

class SubdomainEditor : public QWidget {
    Q_OBJECT
public:
    // The list with its buttons: adding makes a line with a free name, and
    // every button first stores what the user typed for the selected line.
    class SubListEditor : public NameListEditor {
    public:
        explicit SubListEditor(SubdomainEditor& editor);

    protected:
        void OnAddButtonClick() override;
        void OnRemoveButtonClick() override;
        void OnUpButtonClick() override;
        void OnDownButtonClick() override;

    private:
        SubdomainEditor& editor_;
    };

    // Raises the suspension counter for its life; the check of Modified
    // runs when the counter returns to 0.
    class [[nodiscard]] Suspension {
    public:
        explicit Suspension(SubdomainEditor& editor) : editor_(editor) { ++editor_.suspension_; }
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

    private:
        SubdomainEditor& editor_;
    };

    explicit SubdomainEditor(QWidget* parent = nullptr);
    ~SubdomainEditor() override;

    static const Base::StringTable& Texts();

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    // The current form again does nothing.
    void SetProjectForm(Shell::IProjectForm* form);
    bool Active() const noexcept { return active_; }
    void SetActive(bool active);
    // The project while the editor is bound, else null.
    Projects::LoggingProject* BoundProject() const;

    // The copy holds edits or the shown definition was changed.
    bool Modified() const noexcept { return modified_; }
    int SuspensionCount() const noexcept { return suspension_; }

    Projects::SubdomainProtoCollection& Subdomains() noexcept { return subdomains_; }
    Names::ProtoNamePartition* WorkingPartition() const noexcept { return working_.get(); }
    SubListEditor& ListEditor() const noexcept { return *list_; }
    NamePartitionEditor& PartitionEditor() noexcept { return partition_; }
    QLabel* TitleLine() const noexcept { return title_; }
    QLineEdit* NameBox() const noexcept { return nameBox_; }
    // The name check's message, or why the shown copy is out of date.
    QLabel* MessageLine() const noexcept { return message_; }
    QPushButton* OkButton() const noexcept { return ok_; }
    QPushButton* CancelButton() const noexcept { return cancel_; }
    QPushButton* ApplyButton() const noexcept { return apply_; }

    // "Sub-Model " and n, n growing while the list has that name.
    Names::Name GetName(std::int64_t start) const;

Q_SIGNALS:
    void ProjectFormChanging();
    void ProjectFormChanged();
    void ActiveChanging();
    void ActiveChanged();
    void ModifiedChanged();
    void OKCommand();
    void CancelCommand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void SynchEditor();
    void SynchWorkingPartition(Projects::LoggingProject* project);
    void ReleaseWorkingPartition();
    void SynchSubdomain();
    void SynchPartitionView();
    void SynchPartitionTree();
    void SynchPartitionName();
    void SynchPartitionEnabled();
    void SynchMessage();
    void CheckModified();

    // The selected line, or null.
    std::shared_ptr<Projects::SubdomainProtoItem> SelectedLine() const;
    // Both take the line first: a rename that the list takes moves the
    // list box's selection on when the user has just picked another line.
    void UpdatePartitionName(const std::shared_ptr<Projects::SubdomainProtoItem>& line);
    void UpdatePartitionData(const std::shared_ptr<Projects::SubdomainProtoItem>& line);
    // The name and the definition of the selected line.
    void StoreSelected() {
        const std::shared_ptr<Projects::SubdomainProtoItem> line = SelectedLine();
        UpdatePartitionName(line);
        UpdatePartitionData(line);
    }
    void UpdateEditor();
    void ValidateName();

    void OnNameTextChanged();
    void OnSelectedIndexChanging();
    void OnSelectedIndexChanged();
    void OnSelectedNameChanged();
    void OnOk();
    void OnApply();
    void OnCancel();

    Shell::IProjectForm* form_ = nullptr;
    bool active_ = false;
    bool modified_ = false;
    int suspension_ = 0;
    // The message of the last name check; the out-of-date notice shows
    // when there is none.
    std::string nameMessage_;
    bool emptyName_ = false;
    std::string lastText_;

    Projects::SubdomainProtoCollection subdomains_;
    std::unique_ptr<Names::ProtoNamePartition> working_;
    std::vector<Base::Subscription> workingEvents_;
    std::vector<Base::Subscription> copyEvents_;
    NamePartitionEditor partition_;

    SubListEditor* list_;
    QLabel* listLabel_;
    QLabel* title_;
    QWidget* nameRow_;
    QLineEdit* nameBox_;
    QLabel* message_;
    QWidget* definitionRow_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
};

}  // namespace Corvanta::Editors
