#pragma once
// The project window as the file commands see it: a logged project over a
// real undo log, tabs that follow the graphs, popups answered from a queue
// and recorded, pickers that answer what the test put there, a busy cursor
// that counts, and optionally a computation system with a model in it.
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "controls/project/ProjectFixture.h"
#include "controls/project/ProjectWindow.h"
#include "diagrams/graph/NodeFactory.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/SyntacticCompiler.h"

namespace Corvanta::Projects::Testing {

// A counting solution that can refuse to set the model's built-ins, as a
// model may refuse what a plain project takes.
class RefusingSolution : public FakeSolution {
public:
    // How many of the next settings fail.
    int refusals = 0;
    void SetBuiltIn(std::string_view name, double value) override {
        if (refusals > 0 && refusals-- > 0) throw Base::InvalidOperationException("The model refused.");
        FakeSolution::SetBuiltIn(name, value);
    }
};

// The window's project: LoggedProject over the refusing solution.
struct WindowProject {
    std::shared_ptr<RefusingSolution> solution = std::make_shared<RefusingSolution>();
    std::shared_ptr<LogRegister> reg = std::make_shared<LogRegister>();
    std::shared_ptr<Diagrams::Graphs::Testing::TableContext> context =
        std::make_shared<Diagrams::Graphs::Testing::TableContext>();
    std::shared_ptr<LoggingProject> project = LoggingProject::Create(FactoryOf(solution), reg, context);
    Actions::ActionLogger& log = reg->log;

    ~WindowProject() { log.Clear(); }
};

class FakeProjectWindow : public IProjectWindow {
public:
    WindowProject p;
    int selected = -1;
    int verified = 0, regulated = 0, synchronized = 0, stopped = 0, cleared = 0, canClearOff = 0;
    bool running = false;
    std::vector<std::string> questions, messages, titles;
    // The answers to the next questions; an empty queue answers No.
    std::deque<bool> answers;
    std::optional<std::string> saveChoice, openChoice;
    std::vector<SaveFilePicker> savePickers;
    std::vector<OpenFilePicker> openPickers;
    int busy = 0, busiest = 0;
    std::unique_ptr<Lang::Computations::CompSystem> model;

    LoggingProject& Project() override { return *p.project; }
    Actions::ActionLogger& Logger() override { return p.log; }
    void ClearOperationContext() override {
        p.context->active.clear();
        p.context->referenced.clear();
        p.context->counts.clear();
    }
    int TabCount() override { return p.project->Graphs().Count(); }
    void SelectTab(int index) override { selected = index; }
    void VerifyDocuments() override { ++verified; }
    void RegulateDocuments() override { ++regulated; }
    void SynchronizeDisplayControl() override { ++synchronized; }
    void CreateDiagram() override {
        auto& graphs = p.project->Graphs();
        int n = 1;
        while (graphs.IndexOf(Names::Name::FromText("Diagram " + std::to_string(n))) >= 0) ++n;
        auto graph = graphs.Builder()->CreateGraph(Diagrams::Graphs::NodeFactory::genId());
        graph->SetName(Names::Name::FromText("Diagram " + std::to_string(n)));
        graphs.Add(graph);
    }
    bool CanStopSimulation() override { return running; }
    void StopSimulation() override {
        ++stopped;
        running = false;
    }
    void ClearSimulation() override { ++cleared; }
    void SwitchOffCanClear() override { ++canClearOff; }
    Lang::Computations::CompDomain* ComputationDomain() override {
        return model ? &model->RootDomain() : nullptr;
    }
    void Ask(const std::string& question, std::function<void(bool)> answer) override {
        questions.push_back(question);
        bool yes = false;
        if (!answers.empty()) {
            yes = answers.front();
            answers.pop_front();
        }
        answer(yes);
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void SetTitle(const std::string& title) override { titles.push_back(title); }
    std::shared_ptr<void> ShowBusyCursor() override {
        busiest = std::max(busiest, ++busy);
        return std::shared_ptr<void>(nullptr, [this](void*) { --busy; });
    }
    std::optional<std::string> PickSaveFile(const SaveFilePicker& picker) override {
        savePickers.push_back(picker);
        return saveChoice;
    }
    std::optional<std::string> PickOpenFile(const OpenFilePicker& picker) override {
        openPickers.push_back(picker);
        return openChoice;
    }

    std::string Title() const { return titles.empty() ? "" : titles.back(); }
    std::string Xml() {
        std::ostringstream out;
        p.project->SaveXml(out);
        return out.str();
    }
    // A model whose unit uses an external module.
    void UseExternalModule() {
        namespace C = Lang::Computations;
        model = std::make_unique<C::CompSystem>(std::make_shared<Lang::Exprs::ExprFactory>());
        C::CompSystems::Initialize(*model);
        auto& units = model->RootDomain().Space().Units();
        C::CompUnit* u = units.Allocate("m");
        u->SetCounter(1);
        auto tree = Lang::Syntacsis::SyntacticParser().ParseExpression(
            "[<assembly(\"tank.dll\")>][<class(Models.Tank)>] "
            "extern module (a: float) { y: Dynamics<float>; }");
        u->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
            nullptr, Lang::Terms::SyntacticCompiler().CompileExpr(*tree)));
    }
};

}  // namespace Corvanta::Projects::Testing
