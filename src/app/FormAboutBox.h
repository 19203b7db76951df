#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class TAVirtualZefo;
class TQMVirtualZefoSource;
class TQMZefoLabel;
class TQMZefoLangTranslator;

namespace zefo {
class BrandViews;

// A label that reports a left click.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
} // namespace zefo

// The about box: the brand's title, model and contact lines, the program's
// version and the links to the brand's web site and e-mail address.
class TFormAboutBox : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WebAddress = "https://www.quorvantel.example";
    static constexpr const char* EmailAddress = "service@quorvantel.example";

    explicit TFormAboutBox(QWidget* owner = nullptr);
    ~TFormAboutBox() override;

    // The brand controller's hooks for this window.
    void RegisterIn(zefo::BrandViews& views);

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process();
    void SetLanguageFile(const QString& fileName);
    QString GetWebAddress() const;

    void LabelWWWClick();
    void Label7Click();

    // Opens a link; the desktop's handler unless replaced (tests record instead).
    std::function<void(const QUrl&)> OpenUrl;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TQMZefoLabel* QMZefoLabel1 = nullptr;
    QLabel* LabelExeVersion = nullptr;
    zefo::ClickableLabel* LabelWWW = nullptr;
    zefo::ClickableLabel* Label7 = nullptr;
    QLabel* Image1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;

protected:
    // The box opens in the middle of the screen the main window stands on,
    // where Qt would place a dialog over its owner.
    void showEvent(QShowEvent* event) override;
};

// The about box while it exists; null otherwise.
extern QPointer<TFormAboutBox> FormAboutBox;
