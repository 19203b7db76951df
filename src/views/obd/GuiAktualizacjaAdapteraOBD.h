#pragma once

#include "AdapterImageReader.h"
#include "ImprovedVCLTimer.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QDialog;
class QPushButton;
class QTableWidget;
class QWidget;
class TAVirtualZefo;
class TAVirtualZefoParamWithString;
class TAVirtualZefoScalarParam;
class TKontrolerZefo_v4;
class TZefo_v2;
class TZefo_v4;

// The logic of the OBD adapter update window: the adapter's identification
// and version, the adapter images of the update archives, the search for the
// adapter that opens the window and the notice when the controller reports
// that the adapter needs new firmware.
class TGuiAktualizacjaAdapteraOBD {
public:
    static constexpr int kColumns = 4;
    static constexpr int kMaxImages = 99;

    struct Controls {
        QDialog* form = nullptr;
        QTableWidget* adapterGrid = nullptr;
        QTableWidget* imageGrid = nullptr;
        QPushButton* updateButton = nullptr;
        QWidget* adapterGroup = nullptr;
        QWidget* imageGroup = nullptr;
        QWidget* waitPanel = nullptr;
        QWidget* waitLabel = nullptr;
    };

    TGuiAktualizacjaAdapteraOBD();
    ~TGuiAktualizacjaAdapteraOBD();
    TGuiAktualizacjaAdapteraOBD(const TGuiAktualizacjaAdapteraOBD&) = delete;
    TGuiAktualizacjaAdapteraOBD& operator=(const TGuiAktualizacjaAdapteraOBD&) = delete;

    // Binds the controls; the grids' width and row height now are their design size.
    void SetControls(const Controls& controls);
    // The reader of the adapter images; none lists no image.
    void SetReader(std::unique_ptr<TAAdapterImageReader> reader);
    // The folder of the update archives (default: "Firmware/" beside the program).
    void SetFirmwareFolder(const QString& folder) { firmwareFolder_ = folder; }

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process();
    // Switches the adapter's update mode on and shows the wait panel until
    // the adapter answers or the mode ends.
    void StartAdapterSearch();
    void EndAdapterSearch(bool silent);
    void FillLists();

    bool IsSearchRunning() const { return searchRunning_; }
    bool IsStopped() const { return stopped_; }
    TZefo_v4* GetZefoV4() const { return zefoV4_; }
    QTimer& SearchTimer() { return searchTimer_; }
    TImprovedVCLTimer& UpdateNoticeTimer() { return noticeTimer_; }

private:
    TKontrolerZefo_v4* KontrolerV4() const;
    // Ends the search once the adapter has left its update mode.
    void EndSearchIfModeLeft();
    void BindDisconnection(TZefo_v2* definition);
    void OnDisconnected();
    void ScaleGrid(QTableWidget& grid) const;
    void SetHeaders(QTableWidget& grid, const std::array<const char*, kColumns>& keys) const;
    void FillAdapterRow();
    void FillImageRows();
    void ShowLists(bool lists);
    void CloseForm();
    void OnUpdateNoticeTimer();

    std::shared_ptr<TAVirtualZefo> zefo_;
    TZefo_v4* zefoV4_ = nullptr;
    TZefo_v2* subscribed_ = nullptr;
    TAVirtualZefoScalarParam* updateRequired_ = nullptr;
    TAVirtualZefoScalarParam* deviceType_ = nullptr;
    TAVirtualZefoScalarParam* boardVersion_ = nullptr;
    TAVirtualZefoScalarParam* majorVersion_ = nullptr;
    TAVirtualZefoScalarParam* minorVersion_ = nullptr;
    TAVirtualZefoParamWithString* deviceTypeNames_ = nullptr;
    std::unique_ptr<TAAdapterImageReader> reader_;
    QString firmwareFolder_;

    QPointer<QDialog> form_;
    QPointer<QTableWidget> adapterGrid_;
    QPointer<QTableWidget> imageGrid_;
    QPointer<QPushButton> updateButton_;
    std::array<QPointer<QWidget>, 2> groups_;
    std::array<QPointer<QWidget>, 2> waitWidgets_;
    int designWidth_ = 0;
    int designRowHeight_ = 0;

    QTimer searchTimer_;
    TImprovedVCLTimer noticeTimer_;
    bool searchRunning_ = false;
    bool stopped_ = false;
};
