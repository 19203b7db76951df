#pragma once

#include "NotifyEventList.h"

#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TVZPar_template1OffsetByteWithDisable;
class TVZPar_templateListaBledow;

// View logic of the error page: the current errors, the recorded errors and
// the messages of the connected controller in three trees, the help of the
// selected entry in a memo, and the button that clears the errors. A tree is
// rebuilt only when a parameter behind it reports a change.
class TGuiFrameBledy {
public:
    struct TNodeData {
        QColor Colour;
        QString Help; // lines separated by ';'
        QString Text;
    };

    static constexpr QRgb CurrentErrorColour = 0xFF0000;
    static constexpr QRgb RecordedErrorColour = 0x800000;
    static constexpr QRgb MessageColour = 0x808000;
    static constexpr QRgb SelectedNodeColour = 0xE0E0E0;

    TGuiFrameBledy() = default;
    TGuiFrameBledy(const TGuiFrameBledy&) = delete;
    TGuiFrameBledy& operator=(const TGuiFrameBledy&) = delete;
    ~TGuiFrameBledy();

    // Must come once, before SetVirtualZefo; the controls outlive this object.
    void SetControls(QTreeWidget* currentErrors, QTreeWidget* recordedErrors, QPlainTextEdit* help,
        QAbstractButton* clearButton, QTreeWidget* messages);
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller);
    void Process();

    bool HasCurrentErrors() const;
    bool HasMessages() const;
    // The errors tab's colour: red with current errors, olive with messages
    // only, none without either.
    std::optional<QColor> TabColour() const;

    // The name and colour of the oscilloscope channel of a live parameter;
    // nothing for a parameter without a channel.
    using ChannelLookup = std::function<std::optional<std::pair<QString, QColor>>(unsigned number)>;
    void SetChannelLookup(ChannelLookup lookup) { channelLookup_ = std::move(lookup); }

    // Fired with a null sender after a tree was rebuilt.
    TNotifyEventList OnListsChanged;

private:
    using NodeList = std::vector<std::shared_ptr<TNodeData>>;
    static constexpr std::size_t InjectorCount = 8;
    // The leading error, then injectors 1 to 8.
    using InjectorGroup = std::array<TAVirtualZefoScalarParam*, InjectorCount + 1>;

    void AttachCurrentErrors();
    void AttachRecordedErrors();
    void AttachMessages();
    void RefreshCurrentErrors();
    void RefreshRecordedErrors();
    void RefreshMessages();
    void AttachFreezeFrame();
    void RefreshFreezeFrame();
    void AddFreezeFrameValue(unsigned liveNumber, unsigned frozenNumber, const QString& format, double scale);
    void AddRecordedErrorDetail(const QColor& colour, const QString& text);
    void AddDistanceLine(unsigned nowNumber, unsigned atErrorNumber, const QString& key, QRgb colour);
    void ClearErrorsClick();
    void TreeChange(QTreeWidgetItem* item);

    bool AnyCurrentErrorChanged() const;
    bool EmergencyStartLimitReached() const;
    void AddInjectorGroupNode(const InjectorGroup& group);
    QTreeWidgetItem* AddNode(QTreeWidget* tree, NodeList& nodes, TNodeData data, QTreeWidgetItem* parent = nullptr);
    void Empty(QTreeWidget* tree, NodeList& nodes);
    void ClearHelpIfFocused(const QTreeWidget* tree);
    TAVirtualZefoScalarParam* Scalar(unsigned number) const;

    std::shared_ptr<TAVirtualZefo> controller_;
    QTreeWidget* currentTree_ = nullptr;
    QTreeWidget* recordedTree_ = nullptr;
    QTreeWidget* messagesTree_ = nullptr;
    QPlainTextEdit* help_ = nullptr;
    QAbstractButton* clearButton_ = nullptr;
    NodeList currentNodes_;
    NodeList recordedNodes_;
    NodeList messageNodes_;

    std::array<TAVirtualZefoScalarParam*, 15> singleErrors_{};
    InjectorGroup gasInjectors_{};
    InjectorGroup petrolInjectors_{};
    // Each message with the key of its text.
    std::vector<std::pair<TAVirtualZefoScalarParam*, QString>> messages_;
    TVZPar_template1OffsetByteWithDisable* emergencyStartLimit_ = nullptr;
    TAVirtualZefoScalarParam* emergencyStartCount_ = nullptr;
    TVZPar_templateListaBledow* recordedErrors_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
    // Owned by their trees; removed with this object, which they call.
    std::vector<QPointer<QObject>> focusWatchers_;
    ChannelLookup channelLookup_;
    std::map<unsigned, TAVirtualZefoScalarParam*> freezeFrame_;
};
