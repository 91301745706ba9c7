// Opens the sub-model editor from a project with two sub-models and plays a
// short session on it as a new user would: the first sub-model is renamed,
// a sub-model is added, named and given a name of the model, OK is pressed,
// and the change is undone.  Screenshots of the editor's window (and of the
// project window behind it, isolated while edits are pending) are written
// into the directory given as the first argument, with a line per stage
// telling what the project holds.
// Run under Xvfb: xvfb-run build/controls/controls_subdomain_demo /tmp/shots
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "controls/editors/SubdomainForm.h"
#include "controls/editors/SubdomainTestSupport.h"

using namespace Corvanta::Editors;
using namespace Corvanta::Editors::Testing;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : ".";
    SubdomainWorld world({"Inflow", "Outflow"});

    QWidget* main = world.form.TopLevel();
    main->setWindowTitle("Model 1");
    auto* layout = new QVBoxLayout(main);
    world.project->SetName(Corvanta::Names::Name::FromText("Model 1"));
    layout->addWidget(new QLabel("The project window"));
    // A control of the project window, which the isolation disables.
    auto* start = new QPushButton("Start");
    layout->addWidget(start);
    world.form.Isolation().Add(start);
    layout->addWidget(world.form.Documents().TabControl());
    main->resize(1000, 760);
    main->move(0, 0);
    main->show();

    SubdomainFormHost host(world.form);
    auto state = [&] {
        std::string s;
        for (const std::string& line : world.State()) s += " [" + line + "]";
        return s;
    };
    auto shot = [&](const char* name) {
        SubdomainForm* window = host.Form();
        const std::string path = dir + "/" + name + ".png";
        if (window && window->isVisible())
            window->grab().save(QString::fromStdString(path));
        const std::string behind = dir + "/" + name + "-project.png";
        main->grab().save(QString::fromStdString(behind));
        std::printf("%s: project%s; editor %s; project window %s\n", path.c_str(), state().c_str(),
                    window && window->isVisible() ? "open" : "closed",
                    window && world.form.Isolation().Isolator() == window ? "isolated" : "free");
    };
    auto editor = [&]() -> SubdomainEditor& { return host.Form()->Editor(); };

    std::vector<std::pair<int, std::function<void()>>> script;
    int t = 300;
    auto at = [&](int step, std::function<void()> f) {
        t += step;
        script.emplace_back(t, std::move(f));
    };
    at(0, [&] {
        host.Activate();
        host.Form()->move(main->geometry().center() - host.Form()->rect().center());
    });
    at(400, [&] { shot("0-opened"); });
    at(200, [&] {
        QListWidget* list = editor().ListEditor().ListBox()->List();
        list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        Type(editor().NameBox(), "Inflow Stage");
        PressEnter(editor().NameBox());
    });
    at(300, [&] { shot("1-renamed"); });
    at(200, [&] {
        QListWidget* list = editor().ListEditor().ListBox()->List();
        list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        editor().ListEditor().AddButton()->click();
        if (QTreeWidgetItem* item = editor().PartitionEditor().Navigator().GetItem(world.valve.get()))
            item->setCheckState(0, Qt::Checked);
    });
    at(300, [&] { shot("2-added"); });
    at(200, [&] { Type(editor().NameBox(), ""); });
    at(300, [&] { shot("3-empty-name"); });
    at(200, [&] { Type(editor().NameBox(), "Regulation"); });
    at(300, [&] { shot("4-named"); });
    at(200, [&] { editor().OkButton()->click(); });
    at(300, [&] { shot("5-after-ok"); });
    at(200, [&] { world.form.Logger().Undo(); });
    at(300, [&] { shot("6-after-undo"); });
    at(200, [&] {
        host.Activate();
        host.Form()->move(main->geometry().center() - host.Form()->rect().center());
    });
    at(400, [&] { shot("7-reopened"); });
    at(200, [&] {
        host.Close();
        app.quit();
    });
    for (auto& [when, f] : script) QTimer::singleShot(when, &app, f);
    return app.exec();
}
