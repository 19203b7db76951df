#pragma once

#include "FrameBuilder.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QTreeWidget;
class TAVirtualZefo;
class TGuiFrameBledy;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoCheckBox;
class TQMZefoGroupBox;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TQMZefoPanel;

// The error page: the current and the recorded errors side by side, the
// messages and the help of the selected entry below them, and the button
// that clears the errors at the bottom. Its view logic (GuiFrameBledy) fills
// the trees.
class TFrameBledy : public QWidget {
    Q_OBJECT

public:
    static constexpr int DesignWidth = 699;
    static constexpr int DesignHeight = 504;

    explicit TFrameBledy(QWidget* owner = nullptr);
    ~TFrameBledy() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    // Shares the frame's height between the trees, the messages and the help.
    void FrameResize();

    TGuiFrameBledy& Gui() const { return *gui_; }

    TQMZefoGroupBox* GroupBoxUstBledow = nullptr;
    TQMZefoLabel* LabelSygnalCiagly = nullptr;
    TQMZefoCheckBox* CheckBoxSygnalCiagly = nullptr;
    QWidget* PanelTop = nullptr;
    QWidget* PanelBledyAktualne = nullptr;
    TQMZefoPanel* LabelBledyAktualne = nullptr;
    QTreeWidget* BledyAktualne = nullptr;
    QWidget* PanelBledyZarejestrowane = nullptr;
    TQMZefoPanel* LabelBledyZarejestrowane = nullptr;
    QTreeWidget* BledyZarejestrowane = nullptr;
    QWidget* PanelBottom = nullptr;
    TQMZefoPanel* LabelKomunikaty = nullptr;
    QTreeWidget* Komunikaty = nullptr;
    QPlainTextEdit* MemoPodpowiedz = nullptr;
    QWidget* PanelKasujBledy = nullptr;
    TQMZefoBitBtn* ButtonKasuj = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSettingsBox();
    // One of the two error trees under its caption.
    struct ErrorPanel {
        const char* panel;
        const char* caption;
        const char* tree;
        const char* captionKey;
        QRgb colour;
    };
    QWidget* BuildErrorPanel(const ErrorPanel& names, TQMZefoPanel*& caption, QTreeWidget*& tree);
    void BuildBottom();
    void BuildClearButton();
    TQMZefoPanel* CaptionPanel(QWidget* parent, const char* name, const char* key, QRgb colour);

    std::shared_ptr<TAVirtualZefo> controller_;
    std::shared_ptr<TGuiFrameBledy> gui_;
};

// The error page's view logic while its frame exists; the main window asks it
// for the errors tab's colour.
extern std::shared_ptr<TGuiFrameBledy> GuiFrameBledy;

namespace zefo {
BuiltFrame BuildFrameBledy(const FrameHost& host);
} // namespace zefo
