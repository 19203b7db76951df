/*
 * Both choices go through one helper that runs a modal QFileDialog with no parent; they differ
 * only in accept mode and file mode.
 */
#include "SettingsFileChooser.h"

#include <QFileDialog>

namespace zefo {

namespace {
QString Choose(const SettingsFileChooser::Request& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(nullptr, QString(), request.folder, request.filter);
    dialog.setAcceptMode(mode);
    // Opening requires an existing file; saving accepts any name, new or existing.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A rejected dialog and an empty selection both give an empty path, the value callers read as
    // a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString DialogSettingsFileChooser::ChooseOpen(const Request& request)
{
    return Choose(request, QFileDialog::AcceptOpen);
}

QString DialogSettingsFileChooser::ChooseSave(const Request& request)
{
    return Choose(request, QFileDialog::AcceptSave);
}

} // namespace zefo
