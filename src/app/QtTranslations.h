#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

namespace zefo {

// Qt's own texts (the standard buttons of message boxes, the file dialogs) in
// the program's language, from Qt's translation catalogues.
class QtTranslations {
public:
    explicit QtTranslations(QString folder = DefaultFolder());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the installed catalogue with Qt's catalogue for the locale's
    // language; false, and Qt's English texts, when Qt has none for it.
    bool SwitchTo(const QLocale& locale);
    // The installed catalogue; null while Qt speaks English.
    const QTranslator* Installed() const { return installed_.get(); }

    // Where the system keeps Qt's catalogues.
    static QString DefaultFolder();

private:
    void Remove();

    QString folder_;
    std::unique_ptr<QTranslator> installed_;
};

} // namespace zefo
