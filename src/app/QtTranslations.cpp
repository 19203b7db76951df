/*
 * Keeps at most one Qt catalogue installed in the application. SwitchTo removes the current one
 * before it loads and installs the new one, and the destructor removes whatever is left.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zefo {

QtTranslations::QtTranslations(QString folder) : folder_(std::move(folder)) {}

QtTranslations::~QtTranslations() { Remove(); }

QString QtTranslations::DefaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool QtTranslations::SwitchTo(const QLocale& locale)
{
    // Removing first means a failed switch leaves no catalogue installed, so Qt falls back to
    // English rather than the old language.
    Remove();
    auto catalogue = std::make_unique<QTranslator>();
    // "qt" names the catalogue that gathers every Qt module's texts.
    if (!catalogue->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder_) ||
        !QCoreApplication::installTranslator(catalogue.get()))
        return false;
    // The translator is kept only after it has been installed, so Remove never uninstalls one that
    // was never installed.
    installed_ = std::move(catalogue);
    return true;
}

void QtTranslations::Remove()
{
    if (installed_)
        QCoreApplication::removeTranslator(installed_.get());
    installed_.reset();
}

} // namespace zefo
