#pragma once

#include "MessageBoxPresenter.h"
#include "TColor.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAVirtualZefo;
class TQMVirtualZefoSource;

// A developer's diagnostic button: a click writes one line for every
// parameter registered in the binding source's controller (numbers 0 to
// 9999) into a rich text edit: number, registry state, name and, for scalar
// parameters, the value. Parameters nothing has looked up by number are
// written in TakenParamColor. A right click switches the order of the next
// dump between number and name order. It is not one of the bound controls a
// binding source serves.
class TQMVirtualZefoInfo : public QPushButton {
    Q_OBJECT

public:
    enum class ESortType : std::uint8_t { sortNumber = 0, sortName = 1 };

    // One line of a dump.
    struct EParametr {
        std::int32_t number = 0;
        QString name;
        QString stateSuffix;
        QString valueText;
        bool taken = false;
    };

    // A form that assigns these replaces the dump or the order switch.
    std::function<void(QObject* Sender)> OnClick;
    std::function<void(QObject* Sender, Qt::MouseButton Button)> OnMouseDown;

    // Without a presenter the message box is shown on screen.
    explicit TQMVirtualZefoInfo(QWidget* parent = nullptr,
                                std::shared_ptr<zefo::MessageBoxPresenter> presenter = nullptr);

    void SetOutput(QTextEdit* output) { output_ = output; }
    QTextEdit* GetOutput() const { return output_.data(); }
    void SetVirtualZefoSource(TQMVirtualZefoSource* source);
    // The linked source; null when none is linked, it has been destroyed, or
    // it has no object name.
    TQMVirtualZefoSource* GetVirtualZefoSource() const;
    void SetClearMemoAtStart(bool clear) { clearMemoAtStart_ = clear; }
    bool GetClearMemoAtStart() const { return clearMemoAtStart_; }
    void SetSortType(ESortType sortType) { sortType_ = sortType; }
    ESortType GetSortType() const { return sortType_; }
    zefo::TColor TakenParamColor = 255;

    // The dump.
    void OnClickEvent();
    // A right button switches the order; others do nothing.
    void OnMouseDownEvent(Qt::MouseButton button);

    // The lines of the registered parameters of `controller`, in number order.
    static std::vector<EParametr> CollectParameters(TAVirtualZefo& controller);
    // By name, bytewise; a name before every longer one that begins with it.
    static void SortByName(std::vector<EParametr>& parameters);

    static constexpr const char* PortProblemText =
        "Problem z portem COM. Sprawdz czy inna aplikacja nie uzywa tego portu COM.";

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void WriteDump(QTextEdit& output, const std::vector<EParametr>& parameters) const;

    std::shared_ptr<zefo::MessageBoxPresenter> presenter_;
    QPointer<QTextEdit> output_;
    QPointer<TQMVirtualZefoSource> source_;
    bool clearMemoAtStart_ = false;
    ESortType sortType_ = ESortType::sortNumber;
};
