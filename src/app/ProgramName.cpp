#include "ProgramName.h"

#include "ApplicationServices.h"

#include <QCoreApplication>

namespace zefo {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvantel Nolar"));
    QCoreApplication::setApplicationVersion(ApplicationServices::GetFileVersion());
}

} // namespace zefo
