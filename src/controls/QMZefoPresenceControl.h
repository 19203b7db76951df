#pragma once

#include "QMZefoBoundControl.h"

class QWidget;

// What the two containers share that show or hide an option by whether the
// connected controller has a parameter: the present flag, the hide option
// and the form's two hooks. The container gives its widget and shows the
// translated caption itself.
class TQMZefoPresenceControl : public TQMZefoBoundControl {
public:
    // Called by Initialize when a controller was asked (sender = the control).
    TQMZefoNotifyEvent vzOnInitialize;
    // Called by every Process while the parameter is present.
    TQMZefoNotifyEvent vzOnProcess;

    // vzHideIfParamNotAvaible: only stored; takes effect on the next Initialize.
    void SetHideIfParamNotAvaible(bool hide) { hideIfAbsent_ = hide; }
    bool GetHideIfParamNotAvaible() const { return hideIfAbsent_; }
    // Whether the last Initialize found the parameter.
    bool IsParamPresent() const { return present_; }

    // Looks the parameter up (any kind), calls vzOnInitialize when a
    // controller was asked, shows or hides the widget by the result when so
    // set, then translates caption and hint.
    void Initialize() override;
    void Process() override;

    using TQMZefoBoundControl::GetCaptionTranslate;
    using TQMZefoBoundControl::SetCaptionTranslate;

protected:
    TQMZefoPresenceControl(QWidget& widget, QObject& sender);

    virtual unsigned LookedUpNumber() const = 0;
    virtual void ShowCaption(const QString& caption) = 0;

private:
    QWidget& widget_;
    QObject& sender_;
    bool hideIfAbsent_ = false;
    bool present_ = false;
};
