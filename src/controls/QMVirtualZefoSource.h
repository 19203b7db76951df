#pragma once

#include "QMZefoBoundControl.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <vector>

class TAVirtualZefo;

// The binding source of a form or frame: files the bound controls the form
// holds by kind and passes Initialize and Process on to them, kind by kind in
// EQMZefoKind order and, within a kind, in the form's object order.
//
// A form calls SetVirtualZefo when a controller is connected or replaced,
// then Initialize; and Process on every refresh tick. Process walks the lists
// only; a control redraws only when its parameter reports a change.
//
// The controls found are the objects under the owner, depth first in child
// order, that derive from TQMZefoBoundControl, except those inside a child
// that holds a binding source of its own (an embedded frame, which serves its
// controls itself). A control deleted while filed is skipped.
class TQMVirtualZefoSource : public QObject {
    Q_OBJECT

public:
    // The owner (the form or frame, or none) is the Qt parent. Without an
    // owner Initialize and Process serve nothing.
    explicit TQMVirtualZefoSource(QObject* owner = nullptr);
    ~TQMVirtualZefoSource() override;

    // Stores the controller (null allowed; not owned). Touches no control:
    // the caller follows it with Initialize.
    void SetVirtualZefo(TAVirtualZefo* controller);
    TAVirtualZefo* GetVirtualZefo() const { return controller_; }

    // Rebuilds the lists from the bound controls under `owner`.
    void FindKontrolkiQMIn(QObject* owner);

    // Rescans the owner (when there is one), then initialises every filed control.
    void Initialize();

    // Processes every filed control; no rescan. An error of a control leaves
    // this call and the controls after it are not served.
    void Process();

    // The controls filed under `kind`, in order.
    std::vector<TQMZefoBoundControl*> GetControls(EQMZefoKind kind) const;

private:
    struct TFiledControl {
        QPointer<QObject> object;
        TQMZefoBoundControl* control;
    };
    template <typename Step>
    void ForEachControl(Step step);
    void FileChildrenOf(const QObject& parent);

    QPointer<QObject> owner_;
    TAVirtualZefo* controller_ = nullptr;
    std::array<std::vector<TFiledControl>, QMZefoKindCount> lists_;
};
