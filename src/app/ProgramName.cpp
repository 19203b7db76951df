/*
 * Gives the toolkit the program's name and version, both taken from ApplicationServices' file
 * description and file version.
 */
#include "ProgramName.h"

#include "ApplicationServices.h"

#include <QCoreApplication>

namespace zefo {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(ApplicationServices::GetFileDescription());
    QCoreApplication::setApplicationVersion(ApplicationServices::GetFileVersion());
}

} // namespace zefo
