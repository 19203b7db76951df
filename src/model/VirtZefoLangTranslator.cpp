#include "VirtZefoLangTranslator.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

TVirtZefoLangTranslator::TVirtZefoLangTranslator(const QString& fileName, const QByteArray& codePage)
    : codePage_(codePage)
{
    if (!QStringDecoder(codePage_.constData()).isValid())
        throw std::invalid_argument("TVirtZefoLangTranslator: unknown code page " + codePage_.toStdString());
    SetLanguageFile(fileName);
}

void TVirtZefoLangTranslator::SetLanguageFile(const QString& fileName)
{
    fileName_ = fileName;
    reload_ = 1;
}

void TVirtZefoLangTranslator::Reload()
{
    lines_.clear();
    loaded_ = 0;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringDecoder decode(codePage_.constData());
    while (!file.atEnd()) {
        QByteArray physical = file.readLine();
        // A carriage return before the line feed is part of the line end.
        if (physical.endsWith("\r\n"))
            physical.remove(physical.size() - 2, 1);
        // Pieces are cut on the file's bytes, which are the characters of a
        // single-byte code page.
        for (qsizetype at = 0; at < physical.size(); at += MaxLineLength)
            lines_.push_back(decode(physical.mid(at, MaxLineLength)));
    }
    loaded_ = 1;
}

QString TVirtZefoLangTranslator::Translate(const QString& key)
{
    if (reload_ == 1) {
        reload_ = 0;
        if (!fileName_.isEmpty())
            Reload();
    }
    if (loaded_ == 1) {
        const QString prefix = key + u'=';
        for (const QString& line : lines_) {
            if (!line.startsWith(prefix, Qt::CaseSensitive))
                continue;
            QString text = line.mid(line.indexOf(u'=') + 1);
            if (text.endsWith(u'\n'))
                text.chop(1);
            return text;
        }
    }
    return key + " -Err in transl.";
}
