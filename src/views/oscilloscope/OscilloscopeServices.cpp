/*
 * Gives the oscilloscope's open and save commands Qt file dialogs. Each command builds a modal
 * QFileDialog over the active window, and a shared helper runs it and turns a cancel or an empty
 * choice into an empty name.
 */
#include "OscilloscopeServices.h"

#include <QApplication>
#include <QFileDialog>

namespace zefo {
namespace {

constexpr const char* kDefaultSuffix = "osc";

class QtFileDialogs final : public OscilloscopeFileDialogs {
public:
    QString ChooseFileToOpen(const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow(), QString(), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog);
    }

    QString ChooseFileToSave(const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow(), QString(), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name the user saves without a suffix gets .osc added to it.
        dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
        return Run(dialog);
    }

private:
    static QString Run(QFileDialog& dialog)
    {
        // Cancel and an accept with nothing selected both give the empty name that callers read as
        // cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }
};

} // namespace

std::unique_ptr<OscilloscopeFileDialogs> MakeQtFileDialogs() { return std::make_unique<QtFileDialogs>(); }

} // namespace zefo
