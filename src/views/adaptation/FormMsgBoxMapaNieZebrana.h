#pragma once

#include "BrandViews.h"
#include "MainWindowLockingDialog.h"
#include "TColor.h"

#include <functional>
#include <memory>
#include <vector>

class QTextEdit;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TVZPar_template3DMap;

// Tells the fitter in two colours that the 3D petrol map the VLM2 adaptation
// needs is not (fully) collected yet, with a link to the map chart's state
// view. On top, not modal; the main window is disabled while it shows. It
// shows itself once per connection when the map's fifth live block arrives
// with the adaptation and its assistant on.
class TFormMsgBoxMapaNieZebrana : public MainWindowLockingDialog {
    Q_OBJECT

public:
    static constexpr zefo::TColor kBlue = 16711680;
    static constexpr zefo::TColor kRed = 255;

    explicit TFormMsgBoxMapaNieZebrana(QWidget* owner = nullptr);
    ~TFormMsgBoxMapaNieZebrana() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    zefo::BrandView AsBrandView();

    // Shows the map's state unless the map is collected (or absent).
    void ShowMapState();
    // Shows a text in blue.
    void ShowText(const QString& text);
    void OnMapBlocksReceived();
    // The application's connected event.
    void OnConnected() { shown_ = false; }
    void LabelLinkClick();

    // Opens the map chart's state view.
    std::function<void()> ShowMapStateView;

    QWidget* Panel1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    TQMZefoLabel* LabelLink = nullptr;
    TQMZefoBitBtn* ButtonOK = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    struct Part {
        QString text;
        zefo::TColor colour;
    };
    void ShowParts(const std::vector<Part>& parts);
    void Unsubscribe();

    std::shared_ptr<TAVirtualZefo> controller_;
    TVZPar_template3DMap* petrolMap_ = nullptr;
    TAVirtualZefoScalarParam* adaptation3d_ = nullptr;
    TAVirtualZefoScalarParam* assistant_ = nullptr;
    bool shown_ = false;
};
