/*
 * Implements the port auto-search dialog. The controller's search-started event shows it, its
 * finished event closes it, and its probing, bootloader-found and connected events either update
 * the port label or close the dialog. Showing it centres it, computes the magnifier's loop scaled
 * to the label's width and starts the 200 ms timer that steps the magnifier round that loop.
 * Closing it stops the search while the controller still lives, stops the timer and enables the
 * main window again.
 */
#include "FormAutoSearch.h"

#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "OpeningFocus.h"
#include "WindowPlace.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

QPointer<TFormAutoSearch> FormAutoSearch;

namespace {

// The label's width at the design size; the shown label's width divided by this gives the scale of
// the magnifier's path.
constexpr double kLabelDesignWidth = 501.0;
constexpr QPoint kMagnifierDesignPlace {185, 50};
// The loop, in design pixels from the magnifier's place.
constexpr QPoint kLoop[] {{0, 0}, {3, 3}, {6, 6}, {3, 9}, {-3, 6}};

// A magnifying glass: a lens ring with a handle, drawn to fit the widget.
class Magnifier : public QWidget {
public:
    // Translucent and transparent to clicks, so it only decorates whatever lies beneath it.
    explicit Magnifier(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        // Every measure follows the widget's size, so the drawing scales when the widget is
        // resized; the lens is a square bounding box 80% of the width, so it stays circular.
        const double lens = w * 0.8;
        const QRectF ring(w * 0.08, h * 0.05, lens, lens);
        QPen handle(QColor(90, 60, 30), w * 0.2, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(handle);
        painter.drawLine(QPointF(ring.center().x() + lens * 0.3, ring.center().y() + lens * 0.4),
                         QPointF(w * 0.85, h * 0.92));
        painter.setPen(QPen(QColor(60, 60, 70), w * 0.1));
        painter.setBrush(QColor(200, 230, 255, 140));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Qt::white, w * 0.05));
        // QPainter arc angles are in sixteenths of a degree: this is a 60-degree highlight
        // starting at 100 degrees.
        painter.drawArc(ring.adjusted(lens * 0.2, lens * 0.2, -lens * 0.2, -lens * 0.2), 100 * 16, 60 * 16);
    }
};

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

TFormAutoSearch::TFormAutoSearch(TKontrolerAplikacji& application_, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      application(application_), ImageLupka(new Magnifier(this)), QMZefoLabel1(new QLabel(this)),
      LabelPortName(new QLabel(this)), ButtonExit(new QPushButton(this)), TimerAnimate(new QTimer(this)),
      subscription(application_.Lifetime())
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormAutoSearch"));
    ImageLupka->setObjectName(QStringLiteral("ImageLupka"));
    QMZefoLabel1->setObjectName(QStringLiteral("QMZefoLabel1"));
    LabelPortName->setObjectName(QStringLiteral("LabelPortName"));
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    TimerAnimate->setObjectName(QStringLiteral("TimerAnimate"));

    // The magnifier belongs to no layout, so it is sized and placed by hand and raised above the
    // laid-out labels.
    ImageLupka->resize(30, 45);
    QMZefoLabel1->setAlignment(Qt::AlignCenter);
    ButtonExit->setMinimumSize(90, 35);
    TimerAnimate->setInterval(kAnimateInterval);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 30, 0, 0);
    layout->addWidget(QMZefoLabel1);
    auto* const portRow = new QHBoxLayout;
    // The port name sits right of the magnifier's loop.
    portRow->addStretch(46);
    portRow->addWidget(LabelPortName, 54);
    layout->addLayout(portRow);
    layout->addStretch();
    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonExit);
    layout->addLayout(buttons);
    zefo::GiveFixedBorder(*this, QSize(kDesignWidth, kDesignHeight));
    ImageLupka->move(kMagnifierDesignPlace);
    ImageLupka->raise();

    connect(TimerAnimate, &QTimer::timeout, this, &TFormAutoSearch::TimerAnimateTimer);
    connect(ButtonExit, &QPushButton::clicked, this, &TFormAutoSearch::ButtonExitClick);

    subscription.Add(application.OnBootloaderFound, this, &TFormAutoSearch::OnSearchProgress);
    subscription.Add(application.OnConnected, this, &TFormAutoSearch::OnSearchProgress);
    subscription.Add(application.OnAutoSearchProbing, this, &TFormAutoSearch::OnSearchProgress);
    // A started search shows the window and a finished one closes it, so the controller drives the
    // window's whole visibility.
    subscription.Add(application.OnAutoSearchStarted, TPlainClosure(this, 1, [this] { show(); }));
    subscription.Add(application.OnAutoSearchFinished, TPlainClosure(this, 2, [this] { close(); }));
}

void TFormAutoSearch::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>&)
{
    QMZefoLabel1->setText(_LANG(QStringLiteral("2101")));
    ButtonExit->setText(_LANG(QStringLiteral("2110")));
    setWindowTitle(_LANG(QStringLiteral("2100")));
    // The closer gets this window only when a controller attaches; ButtonExitClick and
    // OnSearchProgress close the window through it.
    closer.SetControl(this);
}

zefo::BrandView TFormAutoSearch::AsBrandView()
{
    zefo::BrandView view;
    view.widget = this;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    return view;
}

std::vector<QPoint> TFormAutoSearch::MagnifierPath(double scale)
{
    // The start point is the design place scaled; each step's offset is scaled and added before
    // rounding. At scale 1.5, left is 278 and top is 75, and the step (3, 9) lands at (283, 89).
    const int left = Round(kMagnifierDesignPlace.x() * scale);
    const int top = Round(kMagnifierDesignPlace.y() * scale);
    std::vector<QPoint> path;
    for (const QPoint& step : kLoop)
        path.emplace_back(Round(left + step.x() * scale), Round(top + step.y() * scale));
    return path;
}

void TFormAutoSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormAutoSearch::FormShow()
{
    zefo::CentreOnScreen(*this);
    // A label 1002 pixels wide gives a scale of 2.0, which doubles every offset in the loop.
    const double scale = QMZefoLabel1->width() / kLabelDesignWidth;
    const std::vector<QPoint> path = MagnifierPath(scale);
    // The magnifier jumps to the loop's first point at once instead of waiting for the first tick.
    ImageLupka->move(path.front());
    pathX.clear();
    pathY.clear();
    for (const QPoint& point : path) {
        pathX.push_back(point.x());
        pathY.push_back(point.y());
    }
    // Any port name left from an earlier search is cleared before the new search reports one.
    LabelPortName->clear();
    TimerAnimate->start();
    // The main window stays disabled while this window shows; FormClose enables it again. Without
    // a brand controller the main window is left as it is.
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->SetMainWindowEnabled(false);
}

void TFormAutoSearch::TimerAnimateTimer()
{
    // There is nothing to step through before the first show has filled the path.
    if (pathX.empty() || pathY.empty())
        return;
    if (pathIndex >= pathX.size() || pathIndex >= pathY.size())
        pathIndex = 0;
    ImageLupka->move(pathX[pathIndex], pathY[pathIndex]);
    // The index wraps at the length of the shorter list: with five points the magnifier visits 0,
    // 1, 2, 3, 4 and then 0 again, one point per tick.
    pathIndex = (pathIndex + 1) % std::min(pathX.size(), pathY.size());
}

void TFormAutoSearch::OnSearchProgress()
{
    // A progress event that arrives after the search has stopped running ends the search and
    // closes the window instead of showing a port.
    if (!application.IsPortAutoSearchRunning()) {
        application.StopPortAutoSearch();
        closer.CloseForm();
        return;
    }
    LabelPortName->setText(application.GetAutoSearchPortName());
}

void TFormAutoSearch::ButtonExitClick()
{
    closer.CloseForm();
}

void TFormAutoSearch::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base class handles the close, so the search and the timer stop
    // first.
    FormClose();
    QDialog::closeEvent(event);
}

void TFormAutoSearch::FormClose()
{
    // The program ends the controller before its windows: a window closed
    // after that has no search left to stop.
    if (subscription.IsActive())
        application.StopPortAutoSearch();
    TimerAnimate->stop();
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->SetMainWindowEnabled(true);
    hide();
}

QPoint TFormAutoSearch::MagnifierPosition() const
{
    return ImageLupka->pos();
}

QString TFormAutoSearch::PortNameShown() const
{
    return LabelPortName->text();
}

bool TFormAutoSearch::IsAnimating() const
{
    return TimerAnimate->isActive();
}
