/*
 * Turns the project window's save and open requests into Qt file dialogs, and their answers into
 * paths. A Make function builds and configures the dialog, Run shows it and waits, and ChosenPath
 * reads the result, so a dialog can also be built and inspected without being shown. Text enters
 * as UTF-8; a path leaves in the encoding Qt uses for file names.
 */
#include "controls/files/FilePickers.h"

#include <QFile>
#include <QGuiApplication>

namespace Corvanta::Files {

namespace {

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Style(QFileDialog& dialog, DialogKind kind) {
    // Qt wants this option set before the dialog's other properties, so both Make functions call
    // Style straight after construction.
    dialog.setOption(QFileDialog::DontUseNativeDialog, kind == DialogKind::Qt);
}

std::optional<std::string> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ChosenPath(dialog);
}

}  // namespace

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const Projects::SaveFilePicker& picker,
                                            DialogKind kind) {
    auto dialog = std::make_unique<QFileDialog>(parent, Q(picker.Title));
    Style(*dialog, kind);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(Q(picker.DefaultExtension));
    if (!picker.SuggestedName.empty()) dialog->selectFile(Q(picker.SuggestedName));
    return dialog;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const Projects::OpenFilePicker& picker,
                                            DialogKind kind) {
    auto dialog = std::make_unique<QFileDialog>(parent, Q(picker.Title));
    Style(*dialog, kind);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(Q(picker.TypeName) + " (" + Q(picker.Pattern) + ")");
    return dialog;
}

std::optional<std::string> ChosenPath(const QFileDialog& dialog) {
    // Checked here as well as in Run, because this function can be given a dialog that was never
    // run or was rejected.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
}

std::optional<std::string> PickSaveFile(QWidget* parent, const Projects::SaveFilePicker& picker,
                                        DialogKind kind) {
    // The temporary owner lives to the end of the full expression, so the dialog outlasts its run
    // and is deleted before control returns to the caller.
    return Run(*MakeSaveDialog(parent, picker, kind));
}

std::optional<std::string> PickOpenFile(QWidget* parent, const Projects::OpenFilePicker& picker,
                                        DialogKind kind) {
    return Run(*MakeOpenDialog(parent, picker, kind));
}

BusyCursor::BusyCursor() {
    // Qt keeps override cursors on a stack, so nested objects each push one and pop one.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace Corvanta::Files
