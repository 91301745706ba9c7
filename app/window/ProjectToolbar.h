#pragma once
// The project window's button bar.  Unlike the menu it calls the window's
// parts directly; a button that may not be used is disabled, which shows
// the grey form of its icon.  The bar follows the input isolation itself:
// while a popup is open the whole bar is off.
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/ProjectCommands.h"
#include "app/window/ProjectParts.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"

class QToolButton;

namespace Corvanta::App {

class ProjectToolbar : public QWidget {
    Q_OBJECT
public:
    enum class Button {
        New, Open, SaveAll, Cut, Copy, Paste, Delete, Undo, Redo, ZoomIn, ZoomOut, Print, Feedback, Start, Stop
    };

    explicit ProjectToolbar(QWidget* parent = nullptr);
    ~ProjectToolbar() override;

    static const Base::StringTable& Texts();

    Shell::IProjectForm* ProjectForm() const noexcept { return parts_.form; }
    void SetProjectForm(const ProjectParts& parts);
    Base::Event<> ProjectFormChanging;
    Base::Event<> ProjectFormChanged;

    // Print is built but placed nowhere (it has nothing to do yet).
    QToolButton* ButtonOf(Button button) const { return buttons_.at(button); }
    // Recomputes every button's state.
    void AdjustToDocuments();

private:
    void OnProjectFormChanging();
    void OnProjectFormChanged();
    void Set(Button button, bool on);
    void Clicked(Button button);
    void AdjustIsolated();
    void AdjustHistory();
    void AdjustSimulation();
    void AdjustFile();
    void AdjustDocuments();
    bool Isolated() const;
    bool Editable() const;

    ProjectParts parts_;
    std::map<Button, QToolButton*> buttons_;
    std::vector<std::unique_ptr<Base::ICommand>> commands_;
    Base::ICommand* undo_ = nullptr;
    Base::ICommand* redo_ = nullptr;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::App
