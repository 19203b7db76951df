// Started without a controller, the program reads a settings file it saved
// from a controller: the window shows the pages of that controller, the file
// saved under a new name, also after a change of language, is the same file,
// and a setting the fitter changes on screen changes that setting's bytes
// alone.

#include "FormMain.h"
#include "InputEvents.h"
#include "KontrolerAplikacjiMarkiOgolny.h"
#include "QMZefoCheckBox.h"
#include "SettingsFileChooser.h"
#include "WholeProgram.h"

#include <QAbstractButton>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Answers the program's file dialogs with the paths the test gives, in turn.
class ChosenFiles : public zefo::SettingsFileChooser {
public:
    explicit ChosenFiles(QStringList paths) : paths_(std::move(paths)) {}
    QString ChooseOpen(const Request&) override { return Next(); }
    QString ChooseSave(const Request&) override { return Next(); }

private:
    QString Next() { return paths_.isEmpty() ? QString() : paths_.takeFirst(); }
    QStringList paths_;
};

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page control that holds `page`.
QTabWidget* PageControlHolding(QWidget& window, const QWidget& page)
{
    for (QTabWidget* pages : window.findChildren<QTabWidget*>())
        if (pages->indexOf(const_cast<QWidget*>(&page)) >= 0)
            return pages;
    return nullptr;
}

// Every tab the window offers, by its tab bar and title; the map tab's side
// tabs by the kind of each.
QStringList OfferedPages(TFormMain& window)
{
    QStringList pages;
    for (const QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                pages << bar->parentWidget()->objectName() + QLatin1Char('/') + bar->tabText(i);
    }
    for (const TFormMain::ETabControlMapyType type : window.GetMapTabTypes())
        pages << QStringLiteral("map/%1").arg(static_cast<int>(type));
    return pages;
}

// What the fitter does with a button of the parameter tab: the tab is shown
// and the button clicked.
void ClickParameterButton(TFormMain& window, const char* name)
{
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
    whole::WholeProgram::Pump(50);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->objectName().startsWith(QLatin1String(name)) && button->isVisible()) {
            testinput::Click(*button);
            whole::WholeProgram::Pump(100);
            return;
        }
    }
    FAIL() << "no button " << name;
}

// The bit byte of parameter 220 (switch off at the first pressure error) in
// a file of the current format: the generation-2 blocks' 44th record, behind
// the header, the class tag, the generation byte and 13 identification
// records; the 9th record (the gas-level sensor kind) takes 10 bytes.
qsizetype SwitchOffAtFirstPressureErrorByte(const QByteArray& file)
{
    const auto count = [&file](qsizetype at) {
        std::int32_t value = 0;
        std::memcpy(&value, file.constData() + at, sizeof value);
        return static_cast<qsizetype>(value);
    };
    const auto pastRecord = [&count](qsizetype at) { return at + 8 + count(at) + count(at + 4); };
    qsizetype at = 11 + 51 + 1;
    for (int record = 0; record < 13; ++record)
        at = pastRecord(at);
    for (int row = 1; row < 44; ++row)
        at = row == 9 ? at + 10 : pastRecord(at);
    return at + 8;
}

// The program connected to the generation's simulated controller saves its
// settings with "Save settings"; the pages its window offers then.
void SaveFromController(int generation, const QString& path, QStringList& pages)
{
    whole::WholeProgram program(whole::InEnglish(generation));
    ASSERT_EQ(program.Failure(), QString());
    BrandController()->SetSettingsFileChooser(std::make_unique<ChosenFiles>(QStringList{path}));
    ASSERT_NO_FATAL_FAILURE(ClickParameterButton(program.MainWindow(), "ButtonZapisUstawien"));
    ASSERT_FALSE(Contents(path).isEmpty());
    pages = OfferedPages(program.MainWindow());
}

class OfflineSettingsFile : public ::testing::TestWithParam<int> {};

TEST_P(OfflineSettingsFile, ReadWithoutAControllerItShowsItsControllersPagesAndIsSavedAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString original = folder.filePath(QStringLiteral("car.ust"));
    const QString resaved = folder.filePath(QStringLiteral("car again.ust"));
    const QString changed = folder.filePath(QStringLiteral("car changed.ust"));
    QStringList connectedPages;
    ASSERT_NO_FATAL_FAILURE(SaveFromController(GetParam(), original, connectedPages));

    whole::WholeProgram program(whole::InEnglish());
    ASSERT_EQ(program.Failure(), QString());
    TFormMain& window = program.MainWindow();
    BrandController()->SetSettingsFileChooser(std::make_unique<ChosenFiles>(QStringList{original, resaved, changed}));
    ASSERT_NO_FATAL_FAILURE(ClickParameterButton(window, "ButtonOdczytUstawien"));
    whole::WholeProgram::ProcessTicks(5);
    EXPECT_EQ(OfferedPages(window).join(QLatin1Char('\n')).toStdString(),
              connectedPages.join(QLatin1Char('\n')).toStdString());

    // Another language names the settings anew and changes none of them.
    ASSERT_TRUE(program.SwitchLanguage(QStringLiteral("Polish")));
    EXPECT_EQ(OfferedPages(window).size(), connectedPages.size());
    ASSERT_NO_FATAL_FAILURE(ClickParameterButton(window, "ButtonZapisUstawien"));
    const QByteArray file = Contents(original);
    EXPECT_TRUE(Contents(resaved) == file);

    // The fitter switches "switch off at the first pressure error" over.
    TQMZefoCheckBox* box = nullptr;
    for (TQMZefoCheckBox* candidate : window.findChildren<TQMZefoCheckBox*>())
        if (candidate->GetParameterNumber() == 220)
            box = candidate;
    ASSERT_NE(box, nullptr);
    QWidget* page = box;
    while (page && !PageControlHolding(window, *page))
        page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    PageControlHolding(window, *page)->setCurrentWidget(page);
    whole::WholeProgram::Pump(50);
    ASSERT_TRUE(box->isVisible() && box->isEnabled());
    const bool wasChecked = box->isChecked();
    testinput::ClickBox(*box);
    whole::WholeProgram::ProcessTicks(5);
    ASSERT_NE(box->isChecked(), wasChecked);
    ASSERT_NO_FATAL_FAILURE(ClickParameterButton(window, "ButtonZapisUstawien"));

    QByteArray expected = file;
    const qsizetype bit = SwitchOffAtFirstPressureErrorByte(file);
    ASSERT_EQ(file[bit], wasChecked ? 1 : 0);
    expected[bit] = wasChecked ? 0 : 1;
    EXPECT_TRUE(Contents(changed) == expected);
}

INSTANTIATE_TEST_SUITE_P(Generations, OfflineSettingsFile, ::testing::Values(4, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Generation" + std::to_string(info.param);
                         });

} // namespace
