#pragma once

#include "ApplicationSubscription.h"
#include "BrandViews.h"
#include "VCLControlWrapper.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <cstddef>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class TAVirtualZefo;
class TKontrolerAplikacji;

// The window shown while the port auto-search runs: a magnifier that circles,
// the port being probed and an Exit button. While it is shown the main window
// is disabled; closing it stops the search.
//
// Handlers stay subscribed to the application controller until the window
// ends, unless that controller has ended already; a window that outlives its
// controller touches it no more.
class TFormAutoSearch : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 502;
    static constexpr int kDesignHeight = 125;
    static constexpr int kAnimateInterval = 200;

    TFormAutoSearch(TKontrolerAplikacji& application, QWidget* owner);
    ~TFormAutoSearch() override = default;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    zefo::BrandView AsBrandView();

    void TimerAnimateTimer();
    void ButtonExitClick();
    void OnSearchProgress();

    // The magnifier's loop at the given screen scale (1.0 at the design size).
    static std::vector<QPoint> MagnifierPath(double scale);
    QPoint MagnifierPosition() const;
    QString PortNameShown() const;
    bool IsAnimating() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();

    TKontrolerAplikacji& application;
    QWidget* ImageLupka;
    QLabel* QMZefoLabel1;
    QLabel* LabelPortName;
    QPushButton* ButtonExit;
    QTimer* TimerAnimate;
    std::vector<int> pathX;
    std::vector<int> pathY;
    std::size_t pathIndex = 0;
    TVCLControlWrapper closer;
    zefo::ApplicationSubscription subscription;
};

// The one auto-search window; empty while there is none.
extern QPointer<TFormAutoSearch> FormAutoSearch;
