#pragma once

#include "QMZefoPresenceControl.h"

#include <QFrame>

#include <cstdint>

// A panel that can hide itself, and what it holds, when the connected
// controller lacks its parameter. Its caption is drawn in its middle.
class TQMZefoPanel : public QFrame, public TQMZefoPresenceControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(bool vzHideIfParamNotAvaible READ GetHideIfParamNotAvaible WRITE SetHideIfParamNotAvaible)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)

public:
    explicit TQMZefoPanel(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::Panel; }

    // Negative numbers are ignored; otherwise stores and re-runs Initialize.
    void SetParameterNumber(std::int32_t number);
    std::int32_t GetParameterNumber() const { return number_; }

    void SetCaption(const QString& caption);
    QString GetCaption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned LookedUpNumber() const override { return static_cast<unsigned>(number_); }
    void ShowCaption(const QString& caption) override { SetCaption(caption); }

    std::int32_t number_ = 0;
    QString caption_;
};
