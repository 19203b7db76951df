#pragma once

#include "../model/ModelTestSupport.h"

#include "QMVirtualZefoSource.h"
#include "QMZefoBoundControl.h"
#include "QMZefoLangTranslator.h"
#include "VZCmdSimple.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoBase.h"

#include <QFile>
#include <QLabel>
#include <QString>

#include <memory>
#include <vector>

namespace controls_test {

// The folder of the language files the program ships.
inline const QString kLangDir = QStringLiteral(ZEFO_LANG_DIR);

// A port-less definition made of real parameter kinds:
//  110 one byte 0..200 (step 1), 101 a code table with value names
//  (codes 4/6/8 -> values 1/2/3, names "Par101_V1".."Par101_V3"),
//  170 one bit with the shared names "ParCustom2_No"/"ParCustom3_Yes",
//  200 a command. Parameter 999 does not exist.
class SmallDefinition : public TVirtualZefoBase {
public:
    explicit SmallDefinition(const QString& languageFile) : TVirtualZefoBase(nullptr, languageFile) {}

    void CreateParameters() override
    {
        byte = std::make_shared<TVZPar_template1ByteParam>(&packet, 0.0, 200.0, 1.0);
        Add(*byte, 110, "byte");
        codes = std::make_shared<TVZPar_template1ByteCustomStringParam>(&packet, GetTranslator());
        for (int i = 1; i <= 3; ++i) {
            codes->AddValue(static_cast<std::uint8_t>(2 + 2 * i), i);
            codes->AddValueNameKey(i, QString("Par101_V%1").arg(i));
        }
        Add(*codes, 101, "codes");
        bit = std::make_shared<TVZPar_templateMultiBitStringParam>(&packet, 1, GetTranslator());
        bit->AddValueNameKey(0, "ParCustom2_No");
        bit->AddValueNameKey(1, "ParCustom3_Yes");
        Add(*bit, 170, "bit");
        command = std::make_shared<TVZCmd_templateSimple>(&packet);
        Add(*command, 200, "command");
    }

    // One refresh cycle, as the application's timer runs it.
    void Cycle() { Process(); }

    RecordingPacket packet;
    std::shared_ptr<TVZPar_template1ByteParam> byte;
    std::shared_ptr<TVZPar_template1ByteCustomStringParam> codes;
    std::shared_ptr<TVZPar_templateMultiBitStringParam> bit;
    std::shared_ptr<TVZCmd_templateSimple> command;

private:
    void Add(TVirtualZefoInternalParam& parameter, unsigned number, const char* name)
    {
        GetRegistry().RegisterParameter(&parameter, number, name);
    }
};

// The smallest bound control: a label that shows one element of a scalar
// parameter, redrawn on change, and takes a user's value through Offer.
// Counts its steps so tests see what the binding source did.
class ProbeLabel : public QLabel, public TQMZefoBoundControl {
public:
    explicit ProbeLabel(QWidget* parent = nullptr, EQMZefoKind kind = EQMZefoKind::LabelValue)
        : QLabel(parent), kind_(kind)
    {
    }

    EQMZefoKind GetKind() const override { return kind_; }
    void Initialize() override
    {
        ++initializations;
        binding.Bind(BoundController());
        if (auto hint = TranslateKey(GetHintTranslate()))
            setToolTip(*hint);
        if (auto caption = TranslateKey(GetCaptionTranslate()))
            setText(*caption);
    }
    void Process() override
    {
        ++processes;
        if (log != nullptr)
            log->push_back(this);
        if (binding.IsChanged())
            Przerysuj();
    }
    void Przerysuj()
    {
        ++redraws;
        if (binding.IsBound())
            shown = binding.Read();
        setText(QString::number(shown));
    }
    // A user's edit: a veto redraws at once.
    void UserSets(double value)
    {
        if (!binding.Offer(value))
            Przerysuj();
    }

    using TQMZefoBoundControl::SetCaptionTranslate;

    TQMZefoScalarBinding binding;
    double shown = 0.0;
    int initializations = 0;
    int processes = 0;
    int redraws = 0;
    std::vector<const TQMZefoBoundControl*>* log = nullptr;

private:
    EQMZefoKind kind_;
};

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace controls_test
