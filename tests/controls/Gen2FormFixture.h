#pragma once

#include "InputEvents.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoLangTranslator.h"
#include "ValueUnits.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

// A form bound to a generation-2 definition without a port, with the
// language files the program ships. Controller data arrive as a reply would
// leave them: raw bytes and bits stored into the parameter, decoded by the
// definition's next step.
namespace gen2form {

inline QString LanguageFile(const char* language) { return QString(ZEFO_LANG_DIR) + "/" + language + ".lng"; }

// A small picture of one colour, and what a shown picture is.
inline QPixmap Picture(Qt::GlobalColor color)
{
    QPixmap picture(2, 2);
    picture.fill(color);
    return picture;
}
inline QString ColourOf(const QPixmap& picture)
{
    return picture.isNull() ? QString("none") : QColor(picture.toImage().pixel(0, 0)).name();
}
inline QString Colour(Qt::GlobalColor color) { return QColor(color).name(); }

// Sets the units the user interface shows for the test's lifetime.
class UnitSystemGuard {
public:
    explicit UnitSystemGuard(bool imperial)
    {
        if (imperial)
            TValueUnits::SetGuiUnitSystemImperial();
        else
            TValueUnits::SetGuiUnitSystemMetric();
    }
    ~UnitSystemGuard() { TValueUnits::SetGuiUnitSystemMetric(); }
    UnitSystemGuard(const UnitSystemGuard&) = delete;
    UnitSystemGuard& operator=(const UnitSystemGuard&) = delete;
};

class Gen2Form : public ::testing::Test {
protected:
    Gen2Form()
        : zefo(std::make_unique<TZefo_v2>(nullptr, LanguageFile("English"))),
          source(new TQMVirtualZefoSource(&form)), translator(new TQMZefoLangTranslator(&form))
    {
        zefo->Setup(nullptr);
        translator->SetLanguageFileName(LanguageFile("English"));
        form.resize(300, 400);
    }

    // A control on the form, below the ones before it, linked to the source
    // and the translator.
    template <typename Control>
    Control* Add()
    {
        auto* control = new Control(&form);
        control->SetVirtualZefoSource(source);
        control->SetLangTranslator(translator);
        column->addWidget(control);
        return control;
    }

    // The form on the screen and active, for the mouse and the keys.
    void ShowForm() { ASSERT_TRUE(testinput::ShowActive(form)); }

    // Connects the definition and runs until nothing is new.
    void Connect()
    {
        source->SetVirtualZefo(zefo.get());
        source->Initialize();
        Cycle();
        Cycle();
    }

    // One refresh tick: the definition's step, then the form's.
    void Cycle()
    {
        zefo->Process();
        source->Process();
    }

    TVirtualZefoHardParameter& Hard(unsigned number) const
    {
        auto* parameter = zefo->FindParameter<TVirtualZefoHardParameter>(number);
        if (parameter == nullptr)
            throw std::logic_error("no hard parameter " + std::to_string(number));
        return *parameter;
    }
    void ReceiveByte(unsigned number, std::uint8_t byte) const { Hard(number).SetRawByte(0, byte); }
    void ReceiveBit(unsigned number, std::uint8_t bit) const { Hard(number).SetRawBitValue(0, bit); }

    double Value(unsigned number) const
    {
        TAVirtualZefoScalarParam* scalar = nullptr;
        if (!zefo->GetScalarParam(number, scalar))
            throw std::logic_error("no scalar parameter " + std::to_string(number));
        return scalar->GetValueAt(0);
    }

    // Counts the local writes of a parameter from now on (its value-set event).
    const int& CountWrites(unsigned number)
    {
        int& count = writes_[number];
        auto* handler = zefo->FindParameter<TAVirtualZefoParamHandler>(number);
        if (handler == nullptr)
            throw std::logic_error("no parameter " + std::to_string(number));
        handler->ValueSetEvent.Add(TVirtualZefoClosure(this, static_cast<int>(number), [&count] { ++count; }));
        return count;
    }

    std::unique_ptr<TZefo_v2> zefo;
    QWidget form;
    QVBoxLayout* column = new QVBoxLayout(&form);
    TQMVirtualZefoSource* source;
    TQMZefoLangTranslator* translator;

private:
    std::map<unsigned, int> writes_;
};

} // namespace gen2form
