#pragma once

#include "FrameBuilder.h"

#include <QWidget>

#include <memory>
#include <optional>

class QScrollBar;
class TAVirtualZefo;
class TFormOscyloskopSearch;
class TGuiOscyloskop;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLangTranslator;
class TZefo_v2;

namespace zefo {
class OscilloscopeChart;
}

// The oscilloscope frame: the chart with its channel graphs, the row of command buttons over its
// bottom-left corner and the scroll bar under it. Owns its view logic, which dies with the frame.
class TFrameOscyloskop : public QWidget {
    Q_OBJECT

public:
    explicit TFrameOscyloskop(QWidget* owner = nullptr);
    ~TFrameOscyloskop() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    TGuiOscyloskop& Gui() const { return *gui_; }
    // The recording search window, built on first use and then bound as the
    // view bound it last.
    TFormOscyloskopSearch& SearchForm();

    zefo::OscilloscopeChart* ChartOscyloskop = nullptr;
    TQMZefoBitBtn* ButtonPlay = nullptr;
    TQMZefoBitBtn* ButtonStop = nullptr;
    TQMZefoBitBtn* ButtonRec = nullptr;
    TQMZefoBitBtn* ButtonEject = nullptr;
    TQMZefoBitBtn* ButtonZmniejsz = nullptr;
    TQMZefoBitBtn* ButtonZwieksz = nullptr;
    TQMZefoBitBtn* ButtonLupka = nullptr;
    TQMZefoBitBtn* ButtonSearchWTyl = nullptr;
    TQMZefoBitBtn* ButtonSearchWPrzod = nullptr;
    QScrollBar* ScrollBar = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void BuildChannels();
    void BuildButtons();
    void HandControlsToView();
    // Lets the view show, close and step the search window, and bind it when a recording is applied.
    void ConnectSearchForm();

    std::unique_ptr<TGuiOscyloskop> gui_;
    // What the view bound the search window to last (the replayed recording's
    // definition or none), for a window built after that.
    std::optional<std::shared_ptr<TZefo_v2>> searchBinding_;
    // A window of its own, shown beside the main window; goes before the view it searches.
    std::unique_ptr<TFormOscyloskopSearch> searchForm_;
};

namespace zefo {
// The oscilloscope frame as the main window builds it, with its registrations.
BuiltFrame BuildFrameOscyloskop(const FrameHost& host);
} // namespace zefo
