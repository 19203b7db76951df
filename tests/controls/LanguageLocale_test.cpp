// The language's decimal separator in the data-bound controls: applied to the
// controls already made at a language change, and taken when typed.

#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"

#include "LanguageLocale.h"
#include "NumberSpinBox.h"
#include "QMZefoLabelValue.h"
#include "QMZefoRXSpinEdit.h"

#include <QLineEdit>

namespace {

using gen2form::kReducerTemp;

// The number formats the language table gives the shipped languages.
struct Language {
    const char* locale;
    const char* point;
};
constexpr Language kLanguages[] = {{"en_GB", "."}, {"pl_PL", ","}, {"ru_RU", ","}, {"en_GB", "."}};

class LanguageNumbers : public gen2form::Gen2Form {
protected:
    ~LanguageNumbers() override { zefo::ApplyLanguageLocale(QLocale::c()); }
};

TEST_F(LanguageNumbers, ALanguageChangeRewritesTheNumbersOfControlsAlreadyMade)
{
    // Made before any language is chosen, as the program's windows are.
    auto* label = Add<TQMZefoLabelValue>();
    label->SetParameterNumber(kReducerTemp);
    auto* spin = Add<TQMZefoRXSpinEdit>();
    spin->SetValueType(TQMZefoRXSpinEdit::EValueType::Float);
    spin->SetDecimal(1);
    spin->SetParameterNumber(kReducerTemp);
    auto* plain = new TNumberSpinBox(&form);
    plain->setDecimals(2);
    plain->setValue(0.8);
    Connect();
    ReceiveByte(kReducerTemp, 50);
    Cycle();

    for (const Language& language : kLanguages) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(language.locale)));
        const QString point = QString::fromLatin1(language.point);
        EXPECT_EQ(label->text(), "50" + point + "00") << language.locale;
        EXPECT_EQ(spin->text(), "50" + point + "0") << language.locale;
        EXPECT_EQ(plain->text(), "0" + point + "80") << language.locale;
    }
}

// A label value bound to no parameter is the code's to write: what the code
// set stays through a language change, and only a value the label wrote
// itself takes the new separator.
TEST_F(LanguageNumbers, ALanguageChangeKeepsTheTextTheCodeSetOnAnUnboundLabel)
{
    auto* emptied = Add<TQMZefoLabelValue>();
    emptied->SetFloatFormat(QStringLiteral("0;-0;0"));
    auto* filled = Add<TQMZefoLabelValue>();
    filled->SetFloatFormat(QStringLiteral("0;-0;0"));
    auto* untouched = Add<TQMZefoLabelValue>();
    Connect();
    emptied->setText(QString());
    filled->setText(QStringLiteral("12"));

    for (const Language& language : kLanguages) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(language.locale)));
        EXPECT_EQ(emptied->text(), "") << language.locale;
        EXPECT_EQ(filled->text(), "12") << language.locale;
        EXPECT_EQ(untouched->text(), "0" + QString::fromLatin1(language.point) + "00") << language.locale;
    }
}

TEST_F(LanguageNumbers, ATypedNumberIsTakenAsTypedInEveryLanguage)
{
    TNumberSpinBox spin(&form);
    spin.setObjectName(QStringLiteral("spin"));
    spin.setRange(-10000.0, 10000.0);
    spin.setDecimals(2);
    column->addWidget(&spin);
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    testinput::Click(spin);
    for (const Language& language : kLanguages) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(language.locale)));
        for (const char* typed : {"0,5", "0.5"}) {
            spin.setValue(30.0);
            spin.selectAll();
            testinput::TypeText(spin, QString::fromLatin1(typed));
            spin.interpretText();
            EXPECT_DOUBLE_EQ(spin.value(), 0.5) << language.locale << " " << typed;
            EXPECT_TRUE(spin.text().startsWith("0" + QString::fromLatin1(language.point) + "5"))
                << language.locale << " " << typed << " shows " << spin.text().toStdString();
        }
    }
}

} // namespace
