#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QFont;

// The application's hints (tool tips): wrapped at the width of a fixed
// sample text and left on screen for 8 s. Installed once on the application
// object; with hints switched off no control shows one.
class TMyHintWindow : public QObject {
    Q_OBJECT

public:
    static constexpr int HintHidePauseMs = 8000;
    static constexpr const char* WidthSample = "1234567890 1234567890 1234567890 1234567890 1234567890";

    explicit TMyHintWindow(QObject* owner = nullptr);
    ~TMyHintWindow() override;

    void SetShowHint(bool show) { showHint_ = show; }
    bool GetShowHint() const { return showHint_; }

    // The rectangle of `hint` at most `maxWidth` wide and never wider than the
    // sample text: longer hints wrap.
    static QRect CalcHintRect(int maxWidth, const QString& hint, const QFont& font);
    // `hint` broken into the lines CalcHintRect lays out.
    static QString WrapHint(int maxWidth, const QString& hint, const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showHint_ = true;
};
