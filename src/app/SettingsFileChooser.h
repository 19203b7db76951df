#pragma once

#include <QString>

class QWidget;

namespace zefo {

// Asks the user for a controller settings file. The program shows file
// dialogs; tests answer without a window.
class SettingsFileChooser {
public:
    struct Request {
        QString filter;        // e.g. "Settings (*.ust)"
        QString defaultSuffix; // appended to a name typed without one
        QString folder;        // where the dialog starts; empty: its own choice
    };

    virtual ~SettingsFileChooser() = default;
    // The chosen path; empty when the user cancels.
    virtual QString ChooseOpen(const Request& request) = 0;
    virtual QString ChooseSave(const Request& request) = 0;
};

// The modal open and save dialogs of the platform (QFileDialog).
class DialogSettingsFileChooser final : public SettingsFileChooser {
public:
    QString ChooseOpen(const Request& request) override;
    QString ChooseSave(const Request& request) override;
};

} // namespace zefo
