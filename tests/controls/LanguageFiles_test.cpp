/*
 * Checks the language files shipped in kLangDir and the table that names their code pages.
 * KeyLinesOf parses a file with the code page its name selects and keeps every key line,
 * duplicates included. KeysOf collapses that to a set for comparing files, and the translator is
 * used where a test needs the text behind a key. The tests cover decoded language names and
 * samples, equal key sets across files, keys the program asks for, one line per key, valid table
 * rows, translated texts for given keys, and no stray Latin words in Russian.
 */
#include "ControlsTestSupport.h"
#include "LanguageFile.h"
#include "QMZefoLangTranslator.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <set>

using controls_test::kLangDir;

namespace {

std::multiset<QString> KeyLinesOf(const QString& name)
{
    QFile file(kLangDir + '/' + name);
    // An unreadable file yields no keys, which the key comparisons and the empty check in
    // GiveEachKeyOnce report.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::multiset<QString> keys;
    for (const QString& line : zefo::ParseLanguageFile(bytes, zefo::FormTextSyntax, zefo::LanguageFileCodePage(name))) {
        const qsizetype equals = line.indexOf(u'=');
        // A line counts only with text before its first '=' and no leading ';': "1400=Warning"
        // gives key 1400, while "=x" and ";1400=x" give none.
        if (equals > 0 && !line.startsWith(u';'))
            keys.insert(line.left(equals));
    }
    return keys;
}

std::set<QString> KeysOf(const QString& name)
{
    const std::multiset<QString> lines = KeyLinesOf(name);
    // Duplicates fold here, so comparisons of key sets do not see them; GiveEachKeyOnce checks for
    // those.
    return {lines.begin(), lines.end()};
}

} // namespace

TEST(ShippedLanguageFiles, EachNamesItsLanguageInItsOwnCodePage)
{
    // The Polish and Russian samples hold letters outside ASCII, so a file read in the wrong code
    // page would change them and fail the comparison.
    const struct {
        const char* file;
        QString language;
        QString sample;         // a text with the language's own letters
        const char* sampleKey;
    } files[] = {
        {"English.lng", "English", "Warning", "1400"},
        {"Polish.lng", "Polski", u"Ostrzeżenie"_qs, "1400"},
        {"Russian.lng", u"Русский"_qs, u"Предупреждение"_qs, "1400"},
    };
    for (const auto& f : files) {
        TQMZefoLangTranslator translator;
        translator.SetLanguageFileName(kLangDir + '/' + f.file);
        EXPECT_EQ(translator.Translate("Language"), f.language) << f.file;
        EXPECT_EQ(translator.Translate(f.sampleKey), f.sample) << f.file;
        // "-Err in transl." is the text these tests treat as a failed lookup.
        EXPECT_FALSE(translator.Translate("FileVersion").contains("-Err in transl.")) << f.file;
        // The line ends are CR LF and the escapes become line breaks.
        EXPECT_EQ(translator.Translate("90_V3").count(u'\n'), 1) << f.file;
        // A carriage return left over from CR LF line ends would show here.
        EXPECT_FALSE(translator.Translate("90_V3").contains(u'\r')) << f.file;
    }
}

TEST(ShippedLanguageFiles, AllHoldTheSameKeysAndTheKeysTheProgramUses)
{
    const std::set<QString> english = KeysOf("English.lng");
    EXPECT_EQ(KeysOf("Polish.lng"), english);
    EXPECT_EQ(KeysOf("Russian.lng"), english); // the brand's default language
    // count on a set is 0 or 1, so each listed key must be present in English, and through the
    // equal sets in the other two files.
    for (const char* key : {"Language", "FileVersion", "1400", "1401", "1402", "1403", "804", "806", "90_V2",
                            "90_V3", "90_V4", "ParCustom1", "ParCustom2_No", "ParCustom3_Yes", "Par101_V8",
                            "Par102_V8", "Par120_V5", "Par160_V4", "Par170_V2", "Par173_V2", "Par223_V3",
                            "Par80_V0", "Par80_V18", "HelpForError_0_17", "HelpForError_6",
                            "HelpForError_13_14_16", "HelpForError_15", "HelpForError_18_19", "Par1500_V1",
                            "Par1511_V1", "Par1512_V1", "Par1519_V1", "HelpForError", "48", "301", "302",
                            "310", "311", "312", "313", "10", "410", "440", "470", "475", "480", "801", "1000_1",
                            // the oscilloscope's chart hint, button hints and channel-name pieces
                            "1500", "1510_H", "1515_H", "1520_H", "1525_H", "1530_H", "1535_H", "601", "602",
                            "603", "610", "611_V0", "612_V0", "625", "626", "627", "630", "631", "632", "633",
                            "640", "660", "1564", "62", "64", "1900", "1910", "1911", "1912", "1913", "1914",
                            "1915_1", "1916", "1925_1", "1930_1", "1812", "1823", "1835",
                            // the indicator column, switch replica, car state and controller dialogs
                            "602_H", "603_H", "602_H2", "603_H2", "611_H1", "611_H2", "612_H1", "612_H2",
                            "611_V8", "612_V8", "626_H", "627_H", "631_H", "632_H", "633_H", "641", "641_H",
                            "650", "650_H", "651", "652", "661_H", "720_1", "720_2", "720_3", "1100", "1110",
                            "1116", "1119", "1120", "1123", "1130", "1150", "1153", "1158", "1200", "1202",
                            "1204", "1205", "1600", "1600_H", "554",
                            // the auto-calibration panel and the messages of its run
                            "201", "202", "202_H", "203", "203_H", "210", "240", "202_1", "202_2", "202_3",
                            "202_4", "202_5", "202_6", "202_7", "202_8", "202_9", "202_10", "202_11", "202_13",
                            "202_15", "202_16", "202_17", "202_18", "202_19", "202_30", "202_40", "202_41",
                            "202_42",
                            // the gas level LED dialog
                            "80_V1", "80_V2", "81", "82", "82_H", "83", "83_H", "84", "85_H"})
        EXPECT_EQ(english.count(key), 1u) << key;
}

TEST(ShippedLanguageFiles, GiveEachKeyOnce)
{
    // A second line of a key is never read, so its text would be lost silently.
    for (const char* file : {"English.lng", "Polish.lng", "Russian.lng"}) {
        const std::multiset<QString> lines = KeyLinesOf(QString::fromLatin1(file));
        ASSERT_FALSE(lines.empty()) << file;
        // upper_bound skips to the next distinct key, so each key is counted once; any count above
        // 1 is a duplicate line.
        for (auto key = lines.begin(); key != lines.end(); key = lines.upper_bound(*key))
            EXPECT_EQ(lines.count(*key), 1u) << file << " " << key->toStdString();
    }
}

TEST(LanguageTable, EveryRowNamesACodePageAndANumberFormatTheSystemKnows)
{
    for (const zefo::LanguageFileRow& row : zefo::kLanguageFileRows) {
        EXPECT_TRUE(QString::fromLatin1(row.nameInFile).endsWith(".lng")) << row.nameInFile;
        // A code page name the decoder does not know leaves it invalid.
        EXPECT_TRUE(QStringDecoder(row.codePage).isValid()) << row.nameInFile << " " << row.codePage;
        // An unknown locale name yields the C locale, so this rejects it.
        EXPECT_NE(QLocale(QString::fromLatin1(row.locale)).language(), QLocale::C) << row.nameInFile;
        // The row is found by the file name at the end of a path and must be the table's own row;
        // a name not in the table gives nullptr.
        EXPECT_EQ(zefo::FindLanguageFileRow(QStringLiteral("/x/Lang/") + row.nameInFile), &row) << row.nameInFile;
    }
    EXPECT_EQ(zefo::FindLanguageFileRow(QStringLiteral("Klingon.lng")), nullptr);
}

TEST(ShippedLanguageFiles, TranslateTheMapChartsButtonsAxesAndQuestionsAndTheWindowsMessages)
{
    const char* const keys[] = {"5_1", "1800","411",   "412",   "413",   "414",   "415",   "416",   "416_1", "420",
                                "421_1", "425_V2", "430",   "430_H", "431",   "431_H", "432",   "432_H",
                                "433",   "433_H", "434",   "434_H", "443"};
    for (const char* file : {"English.lng", "Polish.lng", "Russian.lng"}) {
        TQMZefoLangTranslator translator;
        translator.SetLanguageFileName(kLangDir + '/' + file);
        for (const char* key : keys) {
            const QString text = translator.Translate(key);
            // A text of only spaces fails as an empty one.
            EXPECT_FALSE(text.contains("-Err in transl.") || text.trimmed().isEmpty()) << file << " " << key;
        }
    }
}

TEST(ShippedLanguageFiles, RussianTextsLeaveNoEnglishWordsOrLatinUnits)
{
    // Latin that stays in a Russian screen: the trade's abbreviations (as the
    // fitter's tools and the car's OBD port name them) and the operators of a
    // search condition. Placeholders, file patterns, a device path and the
    // names of system groups and folders are read by the program or the system
    // and are taken out first.
    const std::set<QString> staysLatin = {"OBD", "MAP", "LPG", "CNG", "VLM2", "STFT", "LTFT", "PID", "OK",
                                          "AND", "OR",  "B",   "D",   "C",    "x1000", "Renix"};
    // Placeholders such as %Name, patterns such as *.txt, device paths under /dev and the words
    // disk, dialout and Docs are removed before the Latin words are checked.
    const QRegularExpression takenOut(QStringLiteral(
        R"(%[A-Za-z]+|\*\.[A-Za-z]+|/dev/\S+|\b(?:disk|dialout|Docs)\b)"));
    // A Latin word starts with a letter and may hold digits, so x1000 and VLM2 each match as one
    // word.
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(kLangDir + QStringLiteral("/Russian.lng"));
    int texts = 0;
    for (const QString& key : KeysOf("Russian.lng")) {
        // The language name and version are skipped and not counted.
        if (key == QStringLiteral("Language") || key == QStringLiteral("FileVersion"))
            continue;
        ++texts;
        const QString text = translator.Translate(key);
        QString words = text;
        words.remove(takenOut);
        for (auto match = latinWord.globalMatch(words); match.hasNext();) {
            const QString word = match.next().captured();
            EXPECT_TRUE(staysLatin.count(word)) << key.toStdString() << ": \"" << word.toStdString() << "\" in \""
                                                << text.toStdString() << '"';
        }
    }
    // Guards against passing with nothing checked, as when the file could not be read and KeysOf
    // is empty.
    EXPECT_GT(texts, 500);
}

TEST(ShippedLanguageFiles, PolishSaysInItsOwnWordsWhatEnglishNamesInTradeJargon)
{
    // Texts of ours that a Polish screen showed in English.
    for (const char* key : {"Par223_V1"}) {
        TQMZefoLangTranslator english;
        english.SetLanguageFileName(kLangDir + QStringLiteral("/English.lng"));
        TQMZefoLangTranslator polish;
        polish.SetLanguageFileName(kLangDir + QStringLiteral("/Polish.lng"));
        // The Polish text must differ from the English one for each listed key.
        EXPECT_NE(polish.Translate(key), english.Translate(key)) << key;
    }
}
