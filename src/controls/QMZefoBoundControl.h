#pragma once

#include "VirtualZefoInterfaces.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;
class TQMVirtualZefoSource;
class TQMZefoLangTranslator;

// The kinds of bound controls, in the order in which a binding source files
// and serves them.
enum class EQMZefoKind : int {
    BitBtn,
    CheckBox,
    ComboBox_2wer,
    GroupBox,
    Image,
    Label,
    LabelValue,
    LabelStringValue,
    Panel,
    RadioButton,
    RXSpinEdit,
    ImageSetSwitch,
    ImageSwitch,
};
inline constexpr int QMZefoKindCount = 13;

// A notify event of the library; the sender is always the control itself.
using TQMZefoNotifyEvent = std::function<void(QObject* Sender)>;

// Asked before a user's action writes a value: clearing AllowChange vetoes the
// write, changing NewValue writes that value instead.
using TQMZefoValueSetEvent = std::function<void(bool& AllowChange, double& NewValue)>;

// What every bound control has: the binding source and the translator it
// points to, the hint and caption keys, and the two steps a binding source
// calls. A bound control is a Qt widget that also derives from this class;
// the binding source finds it among the form's objects by that base and files
// it under GetKind().
//
// The protocol a kind implements:
// - Initialize(): drop the old handler, fetch the parameter of the kind from
//   BoundController() (none without a source or controller, or when the
//   number is not registered or lacks the kind's interface), then translate
//   the caption and hint keys (TranslateKey). Never redraws.
// - Process(): redraw only when bound and the parameter reports IsChanged();
//   it runs on every refresh tick over every control, so nothing else.
// - a user's value goes through TQMZefoScalarBinding::Offer: a veto redraws
//   at once from the parameter; an accepted value is written and shows after
//   the parameter reports the change.
//
// Errors of the parameters (an index out of range, a unit without a
// conversion rule) are not caught here: they leave Initialize or Process.
class TQMZefoBoundControl {
public:
    TQMZefoBoundControl() = default;
    TQMZefoBoundControl(const TQMZefoBoundControl&) = delete;
    TQMZefoBoundControl& operator=(const TQMZefoBoundControl&) = delete;
    virtual ~TQMZefoBoundControl();

    virtual EQMZefoKind GetKind() const = 0;
    // Binds and translates.
    virtual void Initialize() = 0;
    // Redraws when the bound parameter changed.
    virtual void Process() = 0;

    TQMVirtualZefoSource* GetVirtualZefoSource() const;
    TQMZefoLangTranslator* GetLang() const;

    // vzVirtualZefoSource: only stores the pointer.
    void SetVirtualZefoSource(TQMVirtualZefoSource* source);
    // vzLangTranslator: stores it and re-runs Initialize; a kind that also
    // redraws overrides this.
    virtual void SetLangTranslator(TQMZefoLangTranslator* translator);

    // vzHintTranslate: stores the key and re-runs Initialize when it is not empty.
    void SetHintTranslate(const QString& key);
    QString GetHintTranslate() const { return hintKey_; }

protected:
    // vzCaptionTranslate, for the kinds that have one (they make these public
    // with a using-declaration): stores the key and re-runs Initialize when it
    // is not empty.
    void SetCaptionTranslate(const QString& key);
    QString GetCaptionTranslate() const { return captionKey_; }

    // The controller of the binding source; null without either.
    TAVirtualZefo* BoundController() const;

    // The text of `key` when a translator is set and the key is not empty.
    std::optional<QString> TranslateKey(const QString& key) const;

private:
    QPointer<TQMVirtualZefoSource> source_;
    QPointer<TQMZefoLangTranslator> translator_;
    QString captionKey_;
    QString hintKey_;
};

// The parameter side of the kinds bound to one element of a scalar parameter:
// number, scalar index, handler and the value-set event, with the fetch, the
// changed test, the read and the vetoable write.
class TQMZefoScalarBinding {
public:
    // vzParameterNumber and vzParameterScalarIndex; the control decides
    // whether it takes negative values (no parameter has a negative number,
    // so such a number binds nothing).
    std::int32_t ParameterNumber = 0;
    std::int32_t ScalarIndex = 0;
    TQMZefoValueSetEvent vzOnValueSet;

    // Drops the handler, then fetches the scalar parameter ParameterNumber
    // from `controller` (may be null). Returns whether it is bound.
    bool Bind(TAVirtualZefo* controller);
    void Unbind() { handler_ = nullptr; }
    bool IsBound() const { return handler_ != nullptr; }
    TAVirtualZefoScalarParam* Handler() const { return handler_; }

    // Bound and the parameter reports a change since the last cycle.
    bool IsChanged() const { return handler_ != nullptr && handler_->IsChanged(); }

    // Element ScalarIndex of the bound parameter; throws std::logic_error
    // when unbound, and whatever the parameter raises for the index.
    double Read() const;

    // Writes the element ScalarIndex when bound; nothing otherwise.
    void Write(double value) const;

    // A user's new value: asks vzOnValueSet (AllowChange true, the value),
    // then writes the possibly changed value unless vetoed. Returns false on
    // a veto: the control then redraws from the parameter at once.
    bool Offer(double value) const;

private:
    TAVirtualZefoScalarParam* handler_ = nullptr;
};
