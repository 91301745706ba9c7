#include "app/window/Startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "app/simulation/BasicResults.h"
#include "app/window/ProjectForm.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Guarded.h"
#include "basis/names/Culture.h"
#include "controls/charts/GraphNode.h"
#include "controls/cld/CldNodes.h"
#include "controls/project/ProjectFile.h"
#include "controls/sfm/FlowCopyingTracer.h"
#include "controls/sfm/StockNode.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/NodeRegistry.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"

namespace Corvanta::App {

namespace {

// Warnings and worse go to stderr; Qt's debug and info chatter does not.
void WriteMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    std::fputs(message.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// A SIGTERM or SIGINT (the session ending, a terminal's Ctrl+C) closes the
// window as the user would, so the project window tears down in order.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void CloseOnSignals(QWidget& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        Base::Guarded([&] { window.close(); });
    });
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

const Base::StringTable& StartupTexts() {
    static const Base::StringTable table("Startup", {{"AppTitle", "Corvanta", "Корванта"}});
    return table;
}

void RegisterModelKinds() {
    static const bool done = [] {
        // The ten stock-and-flow kinds, with the level deleting tracer in
        // front of the deleting tracers.
        SFM::RegisterStockAndFlowKinds();
        Diagrams::Graphs::NodeRegistry::Register(Charts::GraphNodeEntity::Kind());
        CLD::RegisterCausalLoopKinds();
        Diagrams::Graphs::CopyingManager::PrependTracer(std::make_shared<SFM::FlowCopyingTracer>());
        ::Simulation::Zelmora::Experiments::Presentation::RegisterChartRenderers();
        return true;
    }();
    (void)done;
}

std::string ApplyUserInterfaceCulture(QApplication& application) {
    const bool russian = QLocale::system().language() == QLocale::Russian;
    const char* name = russian ? "ru-RU" : "en-US";
    auto culture = Base::CultureInfo::GetCultureInfo(name);
    Base::CultureInfo::SetCurrentUICulture(culture);
    Base::CultureInfo::SetDefaultThreadCurrentUICulture(culture);
    if (russian) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        else
            qWarning("Corvanta: Qt's Russian texts (qtbase_ru.qm, package qt6-translations-l10n) are missing.");
    }
    return name;
}

void ApplyLook(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    // Fusion's own palette is light; taken as it is, not from the desktop's
    // theme, so the window looks the same everywhere.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Inter"));
    // 12.5 px at the 96 dpi of a plain desktop (Qt takes whole pixels only).
    font.setPointSizeF(12.5 * 72.0 / 96.0);
    application.setFont(font);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

MainWindow::MainWindow(ProjectForm& form) : form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form.Root());
    setWindowTitle(QString::fromStdString(StartupTexts().Text("AppTitle")));
    setWindowIcon(AppIcon());
    resize(1200, 760);
}

QIcon MainWindow::AppIcon() {
    QIcon icon;
    for (const char* file : {":/window/Corvanta.png", ":/window/Corvanta@2x.png", ":/window/Corvanta@4x.png"})
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

MainWindow::~MainWindow() { form_.DetachViews(); }

int RunApplication(int& argc, char** argv, const AfterLoad& afterLoad) {
    qInstallMessageHandler(WriteMessage);
    // Names sort by the one culture of names, not by the machine's locale
    // (the user interface's language follows the machine).
    Names::Culture::SetDefault();
    QApplication application(argc, argv);
    ApplyUserInterfaceCulture(application);
    ApplyLook(application);
    // The editor windows and dialogs show the same icon as the main window.
    application.setWindowIcon(MainWindow::AppIcon());
    RegisterModelKinds();

    // The form first: the window and everything that listens to the form
    // go before it.
    ProjectForm form(BasicSolution::Factory());
    MainWindow window(form);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &form, [&form] {
        Base::Guarded([&form] { form.TearDown(); });
    });
    form.BindContent(&window);
    CloseOnSignals(window);
    window.show();

    // Qt has taken its own options out of the arguments.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &window, [&form, &window, arguments, afterLoad] {
        Base::Guarded([&] {
            std::vector<std::string> files;
            for (const QString& argument : arguments) files.push_back(argument.toStdString());
            form.File().OpenMany(files);
        });
        if (afterLoad) afterLoad(form, window);
    });
    return application.exec();
}

}  // namespace Corvanta::App
