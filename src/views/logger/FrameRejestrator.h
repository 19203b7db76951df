#pragma once

#include "FrameBuilder.h"
#include "LoggerPlayback.h"
#include "LoggerRecordings.h"
#include "LoggerStatusCycle.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTimer;
class QToolButton;
class TAVirtualZefo;
class TFormAktualizacjaRejestratora;

namespace zefo {
class IniFile;
}

// The data-logger tab: the logger's status and mode, its recordings with
// their markers, opening one in the oscilloscope, deleting one or all, and
// the way to the logger's firmware update. While the tab is shown it looks
// for the logger once a second.
class TFrameRejestrator : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStatusIntervalMs = 1000;
    static constexpr int kBlinkIntervalMs = 300;
    static constexpr int kPanelMinimumHeight = 170;
    static constexpr int kOscilloscopeMinimumHeight = 100;

    explicit TFrameRejestrator(zefo::logger::VolumeSource volumes = zefo::logger::MountedVolumes, QWidget* owner = nullptr);
    ~TFrameRejestrator() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process() {}
    void LoadSettings(zefo::IniFile& ini);
    void SaveSettings(zefo::IniFile& ini) const;

    void StartStatusRefresh();
    void StopStatusRefresh();
    // One status tick (the timer's handler).
    void TimerRefresStatusTimer();

    void SetPlayback(std::shared_ptr<zefo::LoggerPlayback> playback) { playback_ = std::move(playback); }
    // The oscilloscope reports a recording opened, or its playback ended.
    void HandleLoggerFileOpened();
    void HandlePlaybackEnded();
    // The folder dialog of the folder mode; tests answer it themselves.
    std::function<QString()> ChooseFolder;
    // Opens the logger firmware update window.
    std::function<void()> ShowUpdateForm;
    TFormAktualizacjaRejestratora& UpdateForm() { return *updateForm_; }

    void ButtonOtworzClick();
    void ButtonZamknijClick();
    void ButtonClearClick();
    void ButtonAutoClick();
    void ButtonFolderClick();
    void DeleteSelected();
    void SelectRow(int row);

    // The firmware hand-over of the update window.
    QString GetFirmwareVersionText() const { return cycle_.GetFirmwareVersionText(); }
    bool StartFirmwareUpdate(std::span<const std::uint8_t> image);
    bool IsFirmwareUpdateRunning() { return cycle_.IsFirmwareUpdateRunning(); }
    int GetFirmwareUpdateProgress() const { return cycle_.GetFirmwareUpdateProgress(); }
    TNotifyEventList& OnLoggerFound() { return cycle_.OnLoggerFound; }
    TNotifyEventList& OnLoggerLost() { return cycle_.OnLoggerLost; }

    TLoggerStatusCycle& Cycle() { return cycle_; }
    const zefo::logger::RecordingList& Recordings() const { return list_; }
    int SelectedRow() const { return selectedRow; }
    int OpenedRow() const { return openedRow; }
    QWidget* OscilloscopePanel() const { return PanelOscyloskop; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    // The upper panel's height as the fitter split the frame: shown while a
    // recording is open, kept while none is; and setting it.
    int SplitHeight() const;
    int KeptSplitHeight() const;
    void ApplySplit(int upper);
    void ShowStatus();
    void BuildRecordingList();
    void FillGrid();
    void PaintRows();
    void LeavePlayback();
    void OnBlink();
    // The event of a grid row (1 is the first data row); null outside the rows.
    const TZdarzenieRekordu* RowEvent(int row) const;
    bool IsMarkerRow(const TZdarzenieRekordu& event) const { return event.kind == zefo::logger::kMarkerKind && !event.isFirst; }

    TLoggerStatusCycle cycle_;
    zefo::logger::RecordingList list_;
    std::shared_ptr<zefo::LoggerPlayback> playback_;
    int selectedRow = -1;
    int openedRow = -1;
    bool openReady = true;
    // The upper panel's height while a recording is open, once loaded or set.
    std::optional<int> splitHeight_;
    bool shownOnce_ = false;
    QPixmap markerBitmap;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelFirmware = nullptr;
    QLabel* LabelData = nullptr;
    QLabel* Label6 = nullptr;
    QTableWidget* StringGrid = nullptr;
    QPushButton* ButtonOtworz = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonAktualizacja = nullptr;
    QToolButton* ButtonAuto = nullptr;
    QToolButton* ButtonFolder = nullptr;
    QWidget* PanelRejestrator = nullptr;
    QWidget* PanelOscyloskop = nullptr;
    QSplitter* SplitterMapyIOsc = nullptr;
    QTimer* TimerRefresStatus = nullptr;
    QTimer* blinkTimer_ = nullptr;
    // A window of its own; it listens to the cycle's events, so it goes first.
    std::unique_ptr<TFormAktualizacjaRejestratora> updateForm_;
};

namespace zefo {
// The logger tab's builder for the main window.
BuiltFrame BuildFrameRejestrator(const FrameHost& host);
} // namespace zefo
