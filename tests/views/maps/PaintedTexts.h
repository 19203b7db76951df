/*
 * Collects the texts a widget paints: TextsOf renders the widget onto a TextRecorder, whose engine
 * ignores every drawing call but drawTextItem. Each text is recorded with its font and its
 * baseline mapped through the painter's transform into widget pixels, and Ink derives the tight
 * box of its letters from that font's metrics.
 */
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace maptest {

// A text a widget painted: what it reads, where its baseline starts and the
// box its letters cover, in the widget's pixels.
struct PaintedText {
    QString text;
    QPointF baseline;
    QFont font;

    // The tight box is measured from the baseline origin, so moving it by the baseline places it
    // in widget pixels.
    QRectF Ink() const { return QFontMetricsF(font).tightBoundingRect(text).translated(baseline); }
};

// Paints a widget as it shows itself and keeps the texts it drew; everything
// else it draws goes nowhere.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size) {}

    static std::vector<PaintedText> TextsOf(QWidget& widget)
    {
        TextRecorder recorder(widget.size());
        // Empty render flags paint only the widget itself, without its window background or its
        // child widgets.
        widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        return recorder.engine_.texts;
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // Fixed 96 dpi, 32-bit depth and a pixel ratio of 1 make the layout independent of the screen
    // the tests run on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature makes the painter call these methods directly instead of
        // emulating what the engine lacks.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The point is in the painter's logical coordinates; the current transform turns it
            // into device pixels.
            texts.push_back({item.text(), painter()->transform().map(at), item.font()});
        }
        Type type() const override { return User; }

        std::vector<PaintedText> texts;
    };

    QSize size_;
    // Mutable because paintEngine() is const yet must hand out the engine that collects texts.
    mutable Engine engine_;
};

} // namespace maptest
