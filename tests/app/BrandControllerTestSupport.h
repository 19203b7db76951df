#pragma once

#include "ApplicationServices.h"
#include "DialogBox.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerAplikacjiMarkiQuorvantel.h"
#include "RecordingPresenter.h"
#include "ValueUnits.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace brandtest {

// A registration of a form or frame with no hooks yet.
inline zefo::BrandView FormView(QWidget* widget)
{
    zefo::BrandView view;
    view.widget = widget;
    return view;
}

// The served brand with the program folder in a temporary folder.
class Brand : public TKontrolerAplikacjiMarkiQuorvantel {
public:
    explicit Brand(QString programFolder) : programFolder_(std::move(programFolder)) {}
    QString GetProgramFolder() override { return programFolder_; }

private:
    QString programFolder_;
};

// The application controller's side, with a definition the test chooses.
class Services : public zefo::ApplicationServices {
public:
    void FireApplicationClosing() override { ++closing; }
    std::shared_ptr<TZefo_v2> GetVirtualZefo() const override { return zefo; }
    void AttachVirtualZefo() override
    {
        ++attaches;
        if (zefo && KontrolerAplikacjiMarki)
            KontrolerAplikacjiMarki->SetVirtualZefo(zefo);
    }
    void RefreshViews() override { ++refreshes; }
    std::shared_ptr<TZefo_v2> CreateFileZefo(const zefo::file::SettingsFileIdentity& identity) override
    {
        recogniser.SetLanguageFileName(GetLanguageFileName());
        return recogniser.CreateFileZefo(identity);
    }
    void ReplaceVirtualZefo(std::shared_ptr<TZefo_v2> replacing) override { zefo = std::move(replacing); }
    std::uint32_t GetMaxGeneration() const override { return 11; }
    using zefo::ApplicationServices::ParseProgramVersion;

    // Makes the definitions of the files opened offline; it goes after them.
    TInicjalizatorWersji recogniser;
    std::shared_ptr<TZefo_v2> zefo;
    int closing = 0;
    int attaches = 0;
    int refreshes = 0;
};

// A program folder with language files in their code pages, a private
// application-data folder and the brand installed as the program's one.
class BrandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        programFolder = folder_.path() + QStringLiteral("/program/");
        ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("Lang")));
        // "ł" is 0xB3 in Windows-1250, "Да" 0xC4 0xE0 in Windows-1251.
        WriteLanguage("Polish.lng", "1=Tak\xB3\r\n10=Parametry\r\n90_V1=Pliki|*.ust\r\n91_V1=Zapis|*.ust\r\n"
                                    "1401=Blad\r\n1402=Informacja\r\n"
                                    "1403=Pytanie\r\n806=Nie mozna odczytac %s\r\n804=Zapis nieudany\r\n"
                                    "90_V2=Nie ten plik\r\n90_V3=Model %s\r\n90_V4=Nowsza generacja\r\n92_V1=Fabryczne?\r\n");
        WriteLanguage("Russian.lng", "1=\xC4\xE0\r\n");
        WriteLanguage("USA.lng", "1=Yes US\r\n");
        WriteLanguage("English.lng", "1=Yes\r\n");
        qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/appdata")).toLocal8Bit());
        savedLocale_ = QLocale();
    }

    void TearDown() override
    {
        KontrolerAplikacjiMarki.reset();
        DialogBox.reset();
        QLocale::setDefault(savedLocale_);
        TValueUnits::SetGuiUnitSystemMetric();
        qunsetenv("XDG_DATA_HOME");
    }

    void WriteLanguage(const char* name, const QByteArray& bytes)
    {
        QFile file(programFolder + QStringLiteral("Lang/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString Lang(const char* name) const { return programFolder + QStringLiteral("Lang/") + QLatin1String(name); }

    // A new brand as the program's one, with a presenter that records.
    template <class B = Brand>
    B& MakeBrand()
    {
        auto brand = std::make_unique<B>(programFolder);
        B& made = *brand;
        KontrolerAplikacjiMarki = std::move(brand);
        RecordBoxes();
        return made;
    }

    // Message boxes recorded and answered from `presenter->answers`, with the
    // cautious answer once that is used up.
    void RecordBoxes()
    {
        presenter = std::make_shared<apptest::RecordingPresenter>(QStringLiteral("Test"), zefo::mb::CautiousAnswer);
        DialogBox->SetPresenter(presenter);
    }

    // A generation-2 definition without a port, as the program makes at start.
    std::shared_ptr<TZefo_v2> MakeDefinition() { return std::shared_ptr<TZefo_v2>(recogniser_.CreatePlaceholderZefo()); }

    QString TempPath(const QString& name) const { return folder_.path() + QLatin1Char('/') + name; }

    QString programFolder;
    std::shared_ptr<apptest::RecordingPresenter> presenter;

private:
    QTemporaryDir folder_;
    QLocale savedLocale_;
    TInicjalizatorWersji recogniser_;
};

} // namespace brandtest
