#pragma once

#include "QMZefoPresenceControl.h"

#include <QGroupBox>

#include <cstdint>

// A group box that can hide itself, and what it holds, when the connected
// controller lacks its parameter. The caption is the box's title.
class TQMZefoGroupBox : public QGroupBox, public TQMZefoPresenceControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(bool vzHideIfParamNotAvaible READ GetHideIfParamNotAvaible WRITE SetHideIfParamNotAvaible)
    Q_PROPERTY(uint vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)

public:
    explicit TQMZefoGroupBox(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::GroupBox; }

    // Stores the number and re-runs Initialize.
    void SetParameterNumber(std::uint32_t number);
    std::uint32_t GetParameterNumber() const { return number_; }

private:
    unsigned LookedUpNumber() const override { return number_; }
    void ShowCaption(const QString& caption) override { setTitle(caption); }

    std::uint32_t number_ = 0;
};
