#pragma once

#include "TColor.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Sets colour, caption and click handler on a control of one of several kinds
// through one interface, and closes a wrapped window from a timer so that the
// close happens outside the caller's own handler.
class TVCLControlWrapper {
public:
    using ClickHandler = std::function<void(QWidget* sender)>;

    explicit TVCLControlWrapper(QWidget* control = nullptr);
    virtual ~TVCLControlWrapper();
    TVCLControlWrapper(const TVCLControlWrapper&) = delete;
    TVCLControlWrapper& operator=(const TVCLControlWrapper&) = delete;

    void SetControl(QWidget* control);
    QWidget* GetControl() const { return control_; }

    // Buttons keep their own face: colour applies to the other kinds only.
    void SetColor(zefo::TColor color);
    zefo::TColor GetColor() const;
    // Captions of buttons, check boxes, panels, labels, group boxes and windows;
    // editable kinds keep their text.
    void SetText(const QString& text);
    void SetOnClick(ClickHandler handler);

    void CloseForm();
    void OnCloseTimer();
    bool IsCloseTimerActive() const { return closeTimer_ && closeTimer_->isActive(); }

    static constexpr int CloseRetryMs = 500;

private:
    bool IsButtonKind() const;
    bool IsCaptionKind() const;
    bool IsWindow() const;

    QPointer<QWidget> control_;
    std::unique_ptr<QTimer> closeTimer_;
    ClickHandler onClick_;
    std::unique_ptr<QObject> clickContext_; // owns the connections of the current click handler
};
