// Playback of recordings and the file commands of the oscilloscope view.
#include "GuiOscyloskop.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "KontrolerZefo_v2.h"
#include "KontrolerAplikacjiMarki.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"
#include "StrukturaPlikuOscyloskopu_v1.h"
#include "StrukturaPlikuRejestratora.h"
#include "Zefo_v2.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollBar>

#include <utility>

namespace {

using V2 = TStrukturaPlikuOscyloskopu_ZefoOscV2_v2;
using V1 = TStrukturaPlikuOscyloskopu_v1_10;

// Puts OpenAllowed and the mouse cursor back on every way out of OpenFile.
class OpeningGuard {
public:
    // Clearing the view's flag at once makes any nested OpenFile call return false at its first
    // check until this guard is destroyed; the guard holds a reference, so it must not outlive the
    // view.
    explicit OpeningGuard(bool& openAllowed) : openAllowed_(openAllowed) { openAllowed_ = false; }
    // The cursor is restored only if ShowBusy ran, which keeps Qt's override-cursor stack balanced
    // on the early return for a path that is not a file.
    ~OpeningGuard()
    {
        if (busyCursor_)
            QGuiApplication::restoreOverrideCursor();
        openAllowed_ = true;
    }
    OpeningGuard(const OpeningGuard&) = delete;
    OpeningGuard& operator=(const OpeningGuard&) = delete;

    // Each call pushes one override cursor and the destructor pops one, so one call per guard
    // keeps the stack balanced.
    void ShowBusy()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    }

private:
    bool& openAllowed_;
    bool busyCursor_ = false;
};

QString DialogFilter() { return _LANG(QStringLiteral("1550")); }

} // namespace

// Injected dialogs take the place of the Qt ones, which ButtonRecClick and ButtonEjectClick create
// only when none has been set.
void TGuiOscyloskop::SetFileDialogs(std::unique_ptr<zefo::OscilloscopeFileDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

// Returns true only when a recording is now shown. The logger format is tried first. Once the
// logger reader accepts the file, its result stands even if false, and only a file it rejects goes
// to the oscilloscope reader. Without loggerServices, every file is tried as an oscilloscope file.
bool TGuiOscyloskop::OpenFile(const QString& fileName)
{
    if (!OpenAllowed)
        return false;
    // The guard comes before every later return, so each of them restores OpenAllowed.
    OpeningGuard guard(OpenAllowed);
    if (!QFileInfo(fileName).isFile())
        return false;
    guard.ShowBusy();
    try {
        bool isLoggerRecording = false;
        const bool opened = OpenLoggerRecording(fileName, isLoggerRecording);
        return isLoggerRecording ? opened : OpenOscilloscopeFile(fileName);
    } catch (const std::exception& error) {
        // A recording applied half-way shows nothing dependable: back to live data.
        zefo::ReportException(error);
        // ExitPlayback returns at once when no playback is on, so a failure while live leaves live
        // data as it was.
        ExitPlayback();
        return false;
    }
}

// isLoggerRecording reports whether the reader accepted the file, apart from whether opening
// succeeded. The reader is held locally until it proves usable, so a rejected file leaves the
// current playback and LoggerReader as they were.
bool TGuiOscyloskop::OpenLoggerRecording(const QString& fileName, bool& isLoggerRecording)
{
    if (!Services.loggerServices)
        return false;
    auto reader = std::make_unique<TCzytnikPlikuRejestratora>(Services.loggerServices);
    isLoggerRecording = reader->Open(fileName);
    // An accepted file without a structure returns false with isLoggerRecording true, so OpenFile
    // does not retry it as an oscilloscope file.
    if (!isLoggerRecording || reader->GetStruktura() == nullptr)
        return false;
    // The new recording is open: only now does the previous playback end.
    if (Playback)
        OnPlaybackEnded.Fire(nullptr);
    // LoggerRecording was bound to the old reader's structure in ApplyRecording; it is cleared
    // before that reader is replaced on the next line.
    LoggerRecording = nullptr;
    LoggerReader = std::move(reader);
    Playback = true;
    ApplyRecording(*LoggerReader->GetStruktura());
    if (Services.leaveOscFileMode)
        Services.leaveOscFileMode();
    return true;
}

// The reader lives only for this call and LoggerReader is released, so no reader stays open during
// this playback.
bool TGuiOscyloskop::OpenOscilloscopeFile(const QString& fileName)
{
    TCzytnikPlikuOscyloskopu opener;
    if (!opener.Open(fileName))
        return false;
    // The previous playback ends only once the new file has opened; a file that fails to open
    // leaves it on screen.
    if (Playback)
        OnPlaybackEnded.Fire(nullptr);
    LoggerRecording = nullptr;
    LoggerReader.reset();
    Playback = true;
    ApplyRecording(*opener.GetStructure());
    if (Services.mapsFromOscFile)
        Services.mapsFromOscFile(*opener.GetStructure());
    return true;
}

// Old state goes first: live updates stop, the view resets, the chart empties, the keepers end
// their playback and the old playback Zefo is dropped. Then the channels are filled, HistorySize
// and the scroll range are set, the keepers begin playback with the new Zefo, the events fire and
// the opening cursor is placed.
void TGuiOscyloskop::ApplyRecording(TStrukturaPlikuOscyloskopu& recording)
{
    Running = false;
    ResetView();
    if (ChartOscyloskop)
        ChartOscyloskop->SetTitle(recording.Description);
    for (TQMZefoBitBtn* button : {ButtonZmniejsz.data(), ButtonZwieksz.data()})
        if (button != nullptr)
            button->setEnabled(true);
    if (ChartOscyloskop)
        ChartOscyloskop->SetCursorActive(false);
    // The results of a search go with the recording searched: the results list is emptied below.
    ClearChart();
    for (TOpiekunWykresu* keeper : Keepers)
        keeper->EndPlayback();
    PlaybackVirtualZefo.reset();

    // FillChannels sets HistorySize for the oscilloscope layouts; for a logger recording both
    // HistorySize and the OBD flag are replaced just below.
    bool carriesObdData = FillChannels(recording);
    LoggerRecording = dynamic_cast<TStrukturaPlikuRejestratora_v1_0*>(&recording);
    if (LoggerRecording != nullptr) {
        PlaybackVirtualZefo = LoggerRecording->GetDefinition();
        // Here the OBD flag follows the controller's hardware type rather than any channel.
        carriesObdData = PlaybackVirtualZefo->GetKontrolerZefo()->IsHardwareType6Or7();
        SetVirtualZefo(PlaybackVirtualZefo);
        // With LoggerRecording set, ScrollBarChange reads the first window of records through
        // ReadLoggerWindow.
        HistorySize = LoggerRecording->GetRecordCount();
        ScrollBarChange();
    } else if (Services.createPlaybackZefo) {
        PlaybackVirtualZefo = Services.createPlaybackZefo();
        if (PlaybackVirtualZefo)
            PlaybackVirtualZefo->GetKontrolerZefo()->EnterFileMode();
    }
    // FakeLine gets one zero per sample and serves as the time axis counted by
    // GetSearchSampleCount; HistorySize 1500 gives 1500 zeros. std::max keeps a negative
    // HistorySize from turning into a huge size_t.
    Keeper(EKanal::FakeLine).LoadValues(std::vector<double>(static_cast<std::size_t>(std::max(HistorySize, 0)), 0.0));
    if (ScrollBar) {
        ScrollBar->show();
        ScrollBar->setMinimum(0);
        // HistorySize 1500 and WindowSize 200 give a maximum of 1300; a recording shorter than the
        // window gives 0.
        UpdateScrollMaximum();
    }
    ScrollBarChange();
    for (TOpiekunWykresu* keeper : Keepers)
        keeper->BeginPlayback(PlaybackVirtualZefo);
    if (ChartOscyloskop)
        ChartOscyloskop->SetCursorActive(true);
    if (SearchForm)
        SearchForm(PlaybackVirtualZefo);
    OnPlaybackStarted.Fire(nullptr);
    // Search buttons appear only while the button bar is visible; otherwise ChartOscyloskopClick
    // shows them when it reveals the bar.
    if (ButtonPlay && !ButtonPlay->isHidden())
        ShowSearchButtons(true);
    if (carriesObdData)
        OnPlaybackObdData.Fire(nullptr);
    if (LoggerRecording != nullptr)
        OnLoggerPlaybackStarted.Fire(nullptr);
    // Last, so that every view that follows the playback is bound to it by now.
    PlaceOpeningCursor();
    RefreshChart();
}

// Loads each channel the structure carries into its keeper and returns whether OBD data should be
// announced. Every dynamic_cast is tested on its own, so a structure that matches several layouts
// fills the channels of each; where two of them set HistorySize, the later one stands.
bool TGuiOscyloskop::FillChannels(TStrukturaPlikuOscyloskopu& recording)
{
    using enum EKanal;
    using Doubles = std::vector<std::pair<EKanal, const zefo::recordings::ChannelSamples*>>;
    const auto plain = [this](const Doubles& rows) {
        for (const auto& [channel, values] : rows)
            Keeper(channel).LoadValues(values->ToVector());
    };
    // The validity bytes are converted once and paired with every row; these rows go to the OBD
    // keepers.
    const auto withValidity = [this](const Doubles& rows, const zefo::recordings::ChannelSamples& valid) {
        const std::vector<std::uint8_t> validity = valid.ToBytes();
        for (const auto& [channel, values] : rows)
            ObdKeeper(channel).LoadValuesWithValidity(values->ToVector(), validity);
    };
    // Both the values and their validity go to the OBD keeper as bytes.
    const auto bytesWithValidity = [this](EKanal channel, const zefo::recordings::ChannelSamples& values,
                                          const zefo::recordings::ChannelSamples& valid) {
        ObdKeeper(channel).LoadByteValuesWithValidity(values.ToBytes(), valid.ToBytes());
    };

    if (auto* r = dynamic_cast<V1*>(&recording)) {
        HistorySize = static_cast<std::int32_t>(r->PracaNaGazie.size());
        plain({{PracaNaGazie, &r->PracaNaGazie}, {RPM, &r->RPM}, {CisnGazu, &r->CisnGazu}, {CisnMAP, &r->CisnMAP},
               {Lambda1, &r->Lambda1}, {Zasilanie, &r->Zasilanie}, {CzasBenz1, &r->CzasBenz1},
               {CzasGaz1, &r->CzasGaz1}, {TempGazu, &r->TempGazu}, {TempReduktora, &r->TempReduktora}});
    }
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_v1_11*>(&recording))
        plain({{Lambda2, &r->Lambda2}});
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_v1_15*>(&recording))
        plain({{PodgrzewanieWlaczone, &r->PodgrzewanieWlaczone}});

    auto* current = dynamic_cast<V2*>(&recording);
    // A structure that is not V2 stops here, so none of the casts below are tried and no OBD data
    // is reported.
    if (current == nullptr)
        return false;
    HistorySize = static_cast<std::int32_t>(current->PracaNaGazie.size());
    plain({{PracaNaGazie, &current->PracaNaGazie}, {RPM, &current->RPM}, {CisnGazu, &current->CisnGazu},
           {CisnMAP, &current->CisnMAP}, {Lambda1, &current->Lambda1}, {Zasilanie, &current->Zasilanie},
           {CzasBenz1, &current->CzasBenz1}, {CzasBenz2, &current->CzasBenz2}, {CzasBenz3, &current->CzasBenz3},
           {CzasBenz4, &current->CzasBenz4}, {CzasBenz5, &current->CzasBenz5}, {CzasBenz6, &current->CzasBenz6},
           {CzasBenz7, &current->CzasBenz7}, {CzasBenz8, &current->CzasBenz8}, {CzasGaz1, &current->CzasGaz1},
           {CzasGaz2, &current->CzasGaz2}, {CzasGaz3, &current->CzasGaz3}, {CzasGaz4, &current->CzasGaz4},
           {CzasGaz5, &current->CzasGaz5}, {CzasGaz6, &current->CzasGaz6}, {CzasGaz7, &current->CzasGaz7},
           {CzasGaz8, &current->CzasGaz8}, {TempGazu, &current->TempGazu}, {TempReduktora, &current->TempReduktora},
           {Lambda2, &current->Lambda2}, {PodgrzewanieWlaczone, &current->PodgrzewanieWlaczone}});
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4*>(&recording))
        plain({{Obciazenie, &r->Obciazenie}});

    bool carriesObdData = false;
    auto* v5 = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5*>(&recording);
    auto* v6 = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6*>(&recording);
    // Without v6 the OBD channels load plainly and OBD data is always reported. With v6 they are
    // paired with OBD_Aktywnosc as validity, that channel is loaded as bytes too, and HasObdData
    // decides the flag.
    if (v5 != nullptr) {
        const Doubles firstObdChannels{{OBD_IloscBledow, &v5->OBD_IloscBledow}, {OBD_STFT_B1, &v5->OBD_STFT_B1},
                                       {OBD_LTFT_B1, &v5->OBD_LTFT_B1},         {OBD_Obroty, &v5->OBD_Obroty},
                                       {STFT_B1, &v5->STFT_B1},                 {LTFT_B1, &v5->LTFT_B1}};
        if (v6 == nullptr) {
            plain(firstObdChannels);
            carriesObdData = true;
        } else {
            withValidity(firstObdChannels, v6->OBD_Aktywnosc);
            Keeper(OBD_Aktywnosc).LoadByteValues(v6->OBD_Aktywnosc.ToBytes());
            carriesObdData = v6->HasObdData();
            withValidity({{OBD_STFT_B2, &v6->OBD_STFT_B2}, {OBD_LTFT_B2, &v6->OBD_LTFT_B2},
                          {STFT_B2, &v6->STFT_B2}, {LTFT_B2, &v6->LTFT_B2}},
                         v6->OBD_Aktywnosc);
        }
    }
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7*>(&recording))
        withValidity({{OBD_PetlaZamknieta, &r->OBD_PetlaZamknieta}}, r->OBD_Aktywnosc);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8*>(&recording))
        withValidity({{OBD_KorekcjaWypadkowa_B1, &r->OBD_KorekcjaWypadkowa_B1},
                      {OBD_KorekcjaWypadkowa_B2, &r->OBD_KorekcjaWypadkowa_B2}},
                     r->OBD_Aktywnosc);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9*>(&recording)) {
        withValidity({{VLM2_STFT, &r->VLM2_STFT}}, r->Adaptacja3D);
        Keeper(OproznianieWlaczone).LoadByteValues(r->OproznianieWlaczone.ToBytes());
    }
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10*>(&recording))
        withValidity({{VLM2_Odchylka, &r->VLM2_Odchylka}}, r->Adaptacja3D);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v11*>(&recording))
        bytesWithValidity(VLM2_WymuszonaPracaNaBenzynie, r->VLM2_WymuszonaPracaNaBenzynie, r->Adaptacja3D);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v12*>(&recording))
        bytesWithValidity(VLM2_OdchylkaPoprawna, r->VLM2_OdchylkaPoprawna, r->Adaptacja3D);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v13*>(&recording))
        bytesWithValidity(VLM2_wTrybieOpenLoop, r->VLM2_wTrybieOpenLoop, r->Adaptacja3D);
    if (auto* r = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14*>(&recording))
        bytesWithValidity(VLM2_OczekiwanieNaRozgrzanieSilnika, r->VLM2_OczekiwanieNaRozgrzanieSilnika,
                          r->Adaptacja3D);
    return carriesObdData;
}

// Does nothing outside playback; Playback is cleared before RestoreLive, so the events it fires
// see the live state.
void TGuiOscyloskop::ExitPlayback()
{
    if (!Playback)
        return;
    Playback = false;
    RestoreLive();
    if (Services.leaveOscFileMode)
        Services.leaveOscFileMode();
}

// Keepers end their playback and OnCursorMoved fires before the playback Zefo is dropped. The live
// Zefo is currentController's result when that service is set, else the view's own VirtualZefo.
void TGuiOscyloskop::RestoreLive()
{
    Running = true;
    if (ChartOscyloskop) {
        ChartOscyloskop->SetCursorActive(false);
        ChartOscyloskop->SetTitle({});
    }
    for (TQMZefoBitBtn* button : {ButtonZmniejsz.data(), ButtonZwieksz.data()})
        if (button != nullptr)
            button->setEnabled(false);
    if (ScrollBar)
        ScrollBar->hide();
    if (LoggerRecording != nullptr) {
        LoggerRecording = nullptr;
        LoggerReader.reset();
    }
    ResetView();
    for (TOpiekunWykresu* keeper : Keepers)
        keeper->EndPlayback();
    OnCursorMoved.Fire(nullptr);
    PlaybackVirtualZefo.reset();
    ClearChart();
    SetVirtualZefo(Services.currentController ? Services.currentController() : VirtualZefo);
    OnPlaybackEnded.Fire(nullptr);
    ShowSearchButtons(false);
    RefreshChart();
}

void TGuiOscyloskop::ShowSearchButtons(bool shown)
{
    for (TQMZefoBitBtn* button : {ButtonLupka.data(), ButtonSearchWTyl.data(), ButtonSearchWPrzod.data()})
        if (button != nullptr)
            button->setVisible(shown);
}

// Returns true without asking when nothing is unsaved or there is no dialog box; otherwise only a
// Yes answer allows it, and No is the default button.
bool TGuiOscyloskop::MayDropUnsavedSamples()
{
    if (UnsavedSamples == 0 || !DialogBox)
        return true;
    return DialogBox->Show(3, _LANG(QStringLiteral("1510_1")), zefo::mb::YesNo | zefo::mb::DefaultButton2) ==
           zefo::mb::IdYes;
}

void TGuiOscyloskop::RestartRecording()
{
    Recording.RestartRecording();
    UnsavedSamples = 0;
}

void TGuiOscyloskop::LeavePlaybackAndSearch()
{
    ExitPlayback();
    if (CloseSearchForm)
        CloseSearchForm();
}

void TGuiOscyloskop::PlayDuringPlayback()
{
    // The playback ends whatever the answer, so that the fitter can reach the unsaved drive (Rec
    // saves it in live data); the answer decides only whether that drive goes too. A kept drive
    // stays in the recording and the live samples follow it.
    if (MayDropUnsavedSamples())
        RestartRecording();
    LeavePlaybackAndSearch();
}

// During playback Play goes to PlayDuringPlayback. Live, it restarts recording only with consent;
// Running is set before ChartOscyloskopUndoZoom, so that call always takes its default-window
// branch.
void TGuiOscyloskop::ButtonPlayClick()
{
    if (Playback) {
        PlayDuringPlayback();
        return;
    }
    if (!MayDropUnsavedSamples())
        return;
    RestartRecording();
    Running = true;
    ChartOscyloskopUndoZoom();
    ClearChart();
    RefreshChart();
}

void TGuiOscyloskop::ButtonStopClick() { Running = false; }

// Does nothing during oscilloscope-file playback. Live, the chosen file receives the live
// recording; in logger playback the logger file is copied and the copy gets the original's
// modification time. QFile::setFileTime works only on an open file, hence the ReadWrite open.
void TGuiOscyloskop::ButtonRecClick()
{
    if (Playback && LoggerRecording == nullptr)
        return;
    if (!dialogs_)
        dialogs_ = zefo::MakeQtFileDialogs();
    const QString fileName = dialogs_->ChooseFileToSave(DialogFolder, DialogFilter());
    if (fileName.isEmpty())
        return;
    DialogFolder = QFileInfo(fileName).absolutePath();
    if (LoggerRecording == nullptr) {
        SaveLiveRecording(fileName);
        return;
    }
    if (LoggerRecording->SaveCopyAs(fileName)) {
        QFile copy(fileName);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(LoggerRecording->FileName).lastModified(), QFileDevice::FileModificationTime);
    }
}

// mapsToOscFile, when set, gets the recording before it is written.
void TGuiOscyloskop::SaveLiveRecording(const QString& fileName)
{
    if (Services.mapsToOscFile)
        Services.mapsToOscFile(Recording);
    TCzytnikPlikuOscyloskopu saver;
    // The chart and the recording are cleared only once the drive is safely on disk; a failed
    // save has told the user and keeps both for another try.
    try {
        if (!saver.Save(fileName, &Recording))
            return;
    } catch (const std::exception& error) {
        zefo::ReportException(error);
        return;
    }
    UnsavedSamples = 0;
    ClearSeries();
    RefreshChart();
}

void TGuiOscyloskop::ButtonEjectClick()
{
    if (!dialogs_)
        dialogs_ = zefo::MakeQtFileDialogs();
    const QString fileName = dialogs_->ChooseFileToOpen(DialogFolder, DialogFilter());
    if (fileName.isEmpty())
        return;
    DialogFolder = QFileInfo(fileName).absolutePath();
    OpenFile(fileName);
}

// Toggles the control buttons, using ButtonPlay's visibility as the current state; the search
// buttons come back only in playback.
void TGuiOscyloskop::ChartOscyloskopClick()
{
    if (!ButtonPlay)
        return;
    const bool shown = !ButtonPlay->isHidden();
    for (TQMZefoBitBtn* button : {ButtonPlay.data(), ButtonStop.data(), ButtonRec.data(), ButtonEject.data(),
                                  ButtonZmniejsz.data(), ButtonZwieksz.data()})
        if (button != nullptr)
            button->setVisible(!shown);
    ShowSearchButtons(!shown && Playback);
}

// For a logger recording the record is read and Process runs on the playback Zefo; otherwise each
// keeper takes its value at that sample. Unlike NotifyCursorMoved, no OnCursorMoved fires here.
void TGuiOscyloskop::SetSearchSample(int sample)
{
    if (LoggerRecording != nullptr) {
        LoggerRecording->ReadRecord(static_cast<std::uint32_t>(sample));
        if (PlaybackVirtualZefo)
            PlaybackVirtualZefo->Process();
        return;
    }
    for (TOpiekunWykresu* keeper : Keepers)
        keeper->ApplyCursorValue(sample);
}

// Returns the logger record count, or the length of the FakeLine series that ApplyRecording filled
// with HistorySize zeros; 0 when that series is missing.
int TGuiOscyloskop::GetSearchSampleCount()
{
    if (LoggerRecording != nullptr)
        return LoggerRecording->GetRecordCount();
    const zefo::ChartSeries* timeAxis = Keeper(EKanal::FakeLine).Series;
    return timeAxis != nullptr ? timeAxis->Count() : 0;
}

void TGuiOscyloskop::MarkFoundRanges(const std::vector<zefo::FoundRun>& runs)
{
    if (ChartOscyloskop)
        ChartOscyloskop->SetHighlights(runs);
}

void TGuiOscyloskop::ClearFoundRanges()
{
    if (ChartOscyloskop)
        ChartOscyloskop->ClearHighlights();
}
