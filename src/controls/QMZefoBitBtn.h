#pragma once

#include "QMZefoBoundControl.h"

#include <QPushButton>

#include <cstdint>

// A button that runs a controller command of a given number when clicked.
// A form that assigns OnClick replaces the command execution.
class TQMZefoBitBtn : public QPushButton, public TQMZefoBoundControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(bool vzSendCommandOnClick READ GetSendCommandOnClick WRITE SetSendCommandOnClick)
    Q_PROPERTY(uint vzSendCommandNumber READ GetSendCommandNumber WRITE SetSendCommandNumber)

public:
    TQMZefoNotifyEvent OnClick;

    explicit TQMZefoBitBtn(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::BitBtn; }
    // Translates caption and hint, then fetches the command.
    void Initialize() override;
    void Process() override {}
    // Executes the command when bound and vzSendCommandOnClick is set.
    void OnClickEvent();

    void SetSendCommandOnClick(bool send) { sendCommandOnClick_ = send; }
    bool GetSendCommandOnClick() const { return sendCommandOnClick_; }
    // Stores the number and re-runs Initialize.
    void SetSendCommandNumber(std::uint32_t number);
    std::uint32_t GetSendCommandNumber() const { return commandNumber_; }

    // The bound command; null while unbound.
    TAVirtualZefoCommandHandler* GetHandler() const { return handler_; }

    using TQMZefoBoundControl::GetCaptionTranslate;
    using TQMZefoBoundControl::SetCaptionTranslate;

private:
    TAVirtualZefoCommandHandler* handler_ = nullptr;
    bool sendCommandOnClick_ = true;
    std::uint32_t commandNumber_ = 0;
};
